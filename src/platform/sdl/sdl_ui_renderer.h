#pragma once
// SdlUiRenderer: draws a scene's interface objects with an SDL renderer, letterboxed
// to the reference canvas. Objects are drawn depth-first in hierarchy order, later on
// top; inactive objects, disabled graphics and objects without a RectTransform are
// skipped. It draws only what the core has computed: colours and alphas (canvas
// groups included), fill amounts, tween results, and the scale punch and shake of
// feedback players, which apply around the object's rectangle centre to it and
// everything below it.
//
// Images: plain rectangles, rounded rectangles with soft edges, glyphs (emoji or text)
// scaled to fit their rectangle keeping their aspect, and these named glyphs:
//   "Circle"  an ellipse filling the rectangle;
//   "Ring"    its outline, an eighth of the smaller side thick;
//   "Frame"   the outline of a rounded rectangle (the sprite's corner radius), a
//             sixteenth of the smaller side thick.
// Linear fills cut the picture; radial fills sweep it from the top as a pie. Shapes
// and glyphs are drawn from cached textures (ShapeCache, GlyphCache).
//
// Texts: wrapped at spaces within their rectangle, shrunk when they still do not fit,
// aligned, and never drawn outside the rectangle. Emoji keep their colours; the rest
// takes the text colour.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/sdl/glyph_cache.h"
#include "platform/sdl/shape_cache.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/ui_mesh.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;

class SdlUiRenderer {
 public:
  /// Outside the canvas.
  static constexpr Color kBarColor{18 / 255.0f, 20 / 255.0f, 32 / 255.0f, 1};
  /// The canvas where no object covers it.
  static constexpr Color kCanvasColor{64 / 255.0f, 120 / 255.0f, 200 / 255.0f, 1};

  /// `renderer` must outlive this.
  explicit SdlUiRenderer(SDL_Renderer* renderer);

  /// Draws a whole frame into the renderer's current target of `width` x `height`
  /// pixels: the letterbox bars, the canvas and the scene's interface on it.
  void DrawFrame(const Scene& scene, int width, int height);

  GlyphCache& glyphs() { return glyphs_; }
  ShapeCache& shapes() { return shapes_; }

 private:
  /// Reference units to output pixels: a uniform scale, then an offset. Feedback
  /// effects compose into it on the way down the hierarchy.
  struct Placement {
    float scale = 1;
    Vec2 offset;
    Vec2 Apply(Vec2 point) const { return offset + point * scale; }
    Rect Apply(const Rect& rect) const;
  };
  struct CachedLayout {
    std::string text;
    bool bold = false;
    float fontSize = 0, width = 0, height = 0;
    TextLayout layout;
    uint64_t frame = 0;
  };

  void DrawTree(const Transform& node, Placement placement);
  static Placement WithFeedback(const GameObject& object, Placement placement);
  void DrawImage(const Image& image, const Rect& pixels, float pixelsPerUnit);
  /// The shape an image's sprite names; empty (with a warning, once) for an unknown name.
  std::optional<ShapeSpec> ShapeFor(const Image& image, const Rect& pixels, float pixelsPerUnit, Color color);
  void DrawShape(const Image& image, const Rect& pixels, const ShapeSpec& shape);
  void DrawGlyphImage(const Image& image, const Rect& pixels, Color color);
  /// Draws the part of a texture at `target` that the image's fill leaves visible;
  /// the fill is measured on the image's rectangle `pixels`.
  void DrawPicture(const Image& image, const Rect& pixels, const GlyphTexture& picture, const Rect& target,
                   float alpha);
  /// Cuts `mesh_` to the image's fill and draws it.
  void DrawFilledMesh(const Image& image, const Rect& pixels, SDL_Texture* texture);
  void DrawText(const Text& text, const Rect& world, const Placement& placement);
  const TextLayout& LayoutFor(const Text& text, float fontSize, const Rect& world);
  void CopyTexture(const GlyphTexture& picture, const SDL_Rect* source, const Rect& target, float alpha);
  void FillRect(const Rect& pixels, Color color);
  /// Clips drawing to `pixels` within the canvas, false when nothing is left of it;
  /// ClipToCanvas undoes it.
  bool ClipTo(const Rect& pixels);
  void ClipToCanvas();

  SDL_Renderer* renderer_;
  GlyphCache glyphs_;
  ShapeCache shapes_;
  std::unordered_map<const Text*, CachedLayout> layouts_;
  UiMesh mesh_;
  Rect canvas_;
  uint64_t frame_ = 0;
  std::set<std::string> unknownNames_;
};
