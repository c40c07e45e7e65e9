/*
 * Turns one image or text component into a draw command, or into nothing when no trace of it would
 * show. Both functions settle the alpha first and return early, then copy the component's fields
 * beside the placement the caller worked out. The only state that outlives a call is the caller's
 * set of unknown names.
 */
#include "platform/render/graphic_commands.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

std::optional<DrawQuad> ImageQuad(const Image& image, const Rect& pixels, float pixelsPerUnit, float groupAlpha,
                                  std::set<std::string>& unknownNames) {
  const float alpha = std::clamp(image.DrawnAlpha(groupAlpha), 0.0f, 1.0f);
  // Tested before the sprite, so an invisible image with an unknown name causes no warning.
  if (alpha <= 0 || image.fillAmount() <= 0) return std::nullopt;
  DrawQuad quad;
  switch (image.sprite.kind) {
    case Sprite::Kind::Rectangle:
      quad.picture = DrawQuad::Picture::Rectangle;
      break;
    case Sprite::Kind::RoundedRectangle:
      quad.picture = DrawQuad::Picture::RoundedRectangle;
      break;
    case Sprite::Kind::Glyph:
      if (image.sprite.glyph.empty()) return std::nullopt;
      quad.picture = DrawQuad::Picture::Glyph;
      quad.glyph = image.sprite.glyph;
      break;
    case Sprite::Kind::NamedGlyph: {
      const std::string& name = image.sprite.glyph;
      if (name == "Circle") {
        quad.picture = DrawQuad::Picture::Circle;
      } else if (name == "Ring") {
        quad.picture = DrawQuad::Picture::Ring;
      } else if (name == "Frame") {
        quad.picture = DrawQuad::Picture::Frame;
      } else {
        if (unknownNames.insert(name).second) Log::Warning("Unknown named glyph \"" + name + "\" is not drawn");
        return std::nullopt;
      }
      break;
    }
  }
  quad.pixels = pixels;
  quad.color = image.color.WithAlpha(alpha);
  // A radius of 8 units at 1.5 pixels per unit becomes 12 pixels; it is not capped here to half
  // the rectangle's side.
  quad.cornerRadius = image.sprite.cornerRadius * pixelsPerUnit;
  quad.fillAmount = image.fillAmount();
  quad.fillMethod = image.fillMethod;
  quad.fillClockwise = image.fillClockwise;
  return quad;
}

std::optional<DrawText> TextLabel(const Text& text, const Rect& pixels, Vec2 layoutSize, float scale,
                                  float groupAlpha) {
  const float alpha = std::clamp(text.DrawnAlpha(groupAlpha), 0.0f, 1.0f);
  if (alpha <= 0 || text.text.empty()) return std::nullopt;
  // fontSize takes the object's vertical scale without its sign, and leaves `scale` out because
  // that travels beside it: size 20 under -1.5 gives 30.
  return DrawText{.text = text.text,
                  .pixels = pixels,
                  .layoutSize = layoutSize,
                  .scale = scale,
                  .fontSize = text.fontSize * std::abs(text.transform().lossyScale().y),
                  .bold = text.bold,
                  .color = text.color.WithAlpha(alpha),
                  .alignment = text.alignment,
                  .verticalAlignment = text.verticalAlignment};
}
