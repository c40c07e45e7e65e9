#pragma once
// SdlUiRenderer: draws a frame's DrawList with an SDL renderer: the letterbox bars, the
// canvas, the world seen through the battle camera, and the interface's commands over it
// in order, all clipped to the canvas. It only draws what the core has worked out; the
// list holds no scene objects.
//
// The world is pictures and labels like the interface's, some turned (a fall) or added
// onto what lies below (glows, flashes), and flat-coloured meshes: triangles for box
// faces, arcs and trails, lines for the ground's tile edges. It is drawn whole every
// frame it changes, and not at all where an opaque interface picture covers the canvas.
//
// Quads: plain rectangles, rounded rectangles, circles, rings and frames with soft edges,
// and glyphs (emoji or text) scaled to fit their rectangle keeping their aspect, each
// scaled once to its exact pixel size and then copied. Linear
// fills cut the picture; radial fills sweep it from the top as a pie. Shapes and glyphs
// are drawn from cached textures (ShapeCache, GlyphCache).
//
// Nothing is drawn under an opaque picture that covers it, and opaque rounded rectangles
// blend only their edges.
//
// Texts: wrapped at spaces within their rectangle, shrunk when they still do not fit,
// aligned, and never drawn outside the rectangle. Emoji keep their colours; the rest
// takes the text colour.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/occlusion_culler.h"
#include "platform/sdl/glyph_cache.h"
#include "platform/sdl/shape_cache.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/ui_mesh.h"
#include "platform/ui/color.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

class SdlUiRenderer {
 public:
  /// Outside the canvas.
  static constexpr Color kBarColor{18 / 255.0f, 20 / 255.0f, 32 / 255.0f, 1};
  /// The canvas where no object covers it.
  static constexpr Color kCanvasColor{64 / 255.0f, 120 / 255.0f, 200 / 255.0f, 1};

  /// `renderer` must outlive this.
  explicit SdlUiRenderer(SDL_Renderer* renderer);

  /// Draws `list` into the renderer's current target, which is `list.output` in size.
  void DrawFrame(const DrawList& list);
  /// Draws only the pixels where `list` differs from the last list given here, into a
  /// target that still holds that frame; returns the regions drawn, in output pixels
  /// (none when nothing changed). A command under an opaque picture in both lists
  /// changes no pixel and is not drawn.
  std::vector<Rect> DrawChanges(const DrawList& list);

  GlyphCache& glyphs() { return glyphs_; }
  ShapeCache& shapes() { return shapes_; }

 private:
  /// Labels laid out in the last frames, by what their layout depends on.
  struct LayoutKey {
    std::string text;
    bool bold = false;
    float fontSize = 0, width = 0, height = 0;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  struct LayoutKeyHash {
    size_t operator()(const LayoutKey& key) const;
  };
  struct CachedLayout {
    TextLayout layout;
    uint64_t frame = 0;
  };

  /// Draws the parts of `list` within `regions`, rectangles of whole output pixels.
  void DrawRegions(const DrawList& list, const std::vector<Rect>& regions);
  /// Draws an interface command where a later opaque picture does not cover it: all of
  /// it, or around `covered` when that is not empty.
  void DrawUncovered(const DrawCommand& command, const Rect& covered);
  /// The world's commands within the current region.
  void DrawWorld(const DrawList& list);
  void Draw(const DrawQuad& quad);
  void Draw(const DrawText& text);
  void Draw(const DrawMesh& mesh);
  void DrawShape(const DrawQuad& quad, const ShapeSpec& shape);
  /// An opaque rounded rectangle: its corners and edges from `picture`, the rest filled.
  void DrawOpaqueRoundedRectangle(const GlyphTexture& picture, const Rect& target, const ShapeSpec& shape);
  void DrawGlyph(const DrawQuad& quad);
  /// Draws the part of a texture at `target` that the quad's fill leaves visible; the
  /// fill is measured on the quad's rectangle.
  void DrawPicture(const DrawQuad& quad, const GlyphTexture& picture, const Rect& target, float alpha);
  /// Cuts `mesh_` to the quad's fill and draws it.
  void DrawFilledMesh(const DrawQuad& quad, SDL_Texture* texture);
  const TextLayout& LayoutFor(const DrawText& text);
  /// Copies a glyph run to `target` from a texture of exactly its size in pixels.
  /// `quad`, when given, turns or adds the copy as it says.
  void CopyGlyph(const GlyphRun& run, float pixelHeight, Color tint, const Rect& target, float alpha,
                 const DrawQuad* quad = nullptr);
  void CopyTexture(const GlyphTexture& picture, const SDL_Rect* source, const Rect& target, float alpha,
                   const DrawQuad* quad = nullptr);
  void FillRect(const Rect& pixels, Color color);
  /// Clips drawing to `pixels` within the canvas and the region, false when nothing is left of it;
  /// ClipToCanvas undoes it.
  bool ClipTo(const Rect& pixels);
  void ClipToCanvas();

  SDL_Renderer* renderer_;
  GlyphCache glyphs_;
  ShapeCache shapes_;
  std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> layouts_;
  UiMesh mesh_;
  OcclusionCuller culler_;
  Rect canvas_;
  Rect region_;     // being drawn
  DrawList shown_;  // what the target holds since DrawChanges
  std::vector<size_t> differing_;  // commands of the new list unlike the shown ones
  bool shownValid_ = false;
  uint64_t frame_ = 0;
};
