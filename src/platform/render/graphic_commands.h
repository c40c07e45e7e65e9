#pragma once
// The draw commands of single interface graphics, shared by the interface pass and the
// bars standing in the world: an image's picture and a label, placed at given pixels.
// Nothing comes back for what would not show (alpha 0, empty fill, empty glyph or text).
// Named glyphs are "Circle", "Ring" and "Frame"; any other name is not drawn, with a
// warning once per name.

#include <optional>
#include <set>
#include <string>

#include "platform/render/draw_list.h"

class Image;
class Text;

/// `pixelsPerUnit` turns the sprite's corner radius into pixels; `groupAlpha` is the
/// canvas groups' alpha over the image; `unknownNames` holds the names already warned of.
std::optional<DrawQuad> ImageQuad(const Image& image, const Rect& pixels, float pixelsPerUnit, float groupAlpha,
                                  std::set<std::string>& unknownNames);
/// `layoutSize` is the label's size in its own units, in which lines are broken; `scale`
/// turns those units into pixels.
std::optional<DrawText> TextLabel(const Text& text, const Rect& pixels, Vec2 layoutSize, float scale,
                                  float groupAlpha);
