#pragma once
// DrawList: what one frame shows, worked out by the core (DrawListBuilder) and drawn by a
// front end that never sees the scene. Everything is in output pixels of the size the list
// was made for, with colours and alphas, fills, feedback effects and canvas groups already
// applied: the letterboxed canvas, then the interface's commands in hierarchy order, each
// drawn over the ones before it and clipped to the canvas. Two lists can be compared
// command by command, so a front end can tell what changed since the last frame.
// The world seen through the scene's camera has a list of its own, `world`, already in
// drawing order (back to front) and drawn on the canvas under the interface.

#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

/// The size of an output in pixels.
struct PixelSize {
  int width = 0, height = 0;
  friend bool operator==(PixelSize, PixelSize) = default;
};

/// A picture filling a rectangle: an image of the interface.
struct DrawQuad {
  /// Shapes have soft edges inside their rectangle; a ring is an eighth of the smaller
  /// side thick, a frame (the outline of a rounded rectangle) a sixteenth.
  enum class Picture { Rectangle, RoundedRectangle, Circle, Ring, Frame, Glyph };
  static constexpr float kRingThickness = 1.0f / 8;
  static constexpr float kFrameThickness = 1.0f / 16;
  Picture picture = Picture::Rectangle;
  Rect pixels;
  /// The tint; its alpha is the one drawn, canvas groups included.
  Color color;
  /// Rounded rectangles and frames, in output pixels.
  float cornerRadius = 0;
  /// Rings: the colour within the ring (a shadow it stands on); clear leaves it empty. One
  /// picture costs half what a ring over a disc does.
  Color ringFill = Color::Clear();
  /// Glyph pictures: the text drawn (an emoji), as large as fits keeping its aspect, centred.
  std::string glyph;
  /// Below 1 only that share shows: linear fills cut the picture, radial fills sweep it from
  /// the top.
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::LeftToRight;
  bool fillClockwise = true;
  /// Turned clockwise about the rectangle's centre, in degrees (a character falling over).
  float angle = 0;
  /// Added to the pixels below rather than blended over them, so it lights them (glows,
  /// hit flashes).
  bool additive = false;

  bool IsRadial() const { return fillMethod == FillMethod::Radial360; }
  /// What a linear fill leaves visible of `pixels`.
  Rect FilledPixels() const { return FilledPart(pixels, fillMethod, fillAmount); }
  friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

/// A label: its text wrapped within its rectangle, shrunk when it still does not fit, and
/// never drawn outside the rectangle.
struct DrawText {
  std::string text;
  Rect pixels;
  /// Lines are broken in the label's reference size, so a label wraps the same way at
  /// every output size; `scale` is output pixels per reference unit.
  Vec2 layoutSize;
  float scale = 1;
  /// The line height in reference units.
  float fontSize = 0;
  bool bold = false;
  /// The text's colour (emoji keep their own); its alpha is the one drawn.
  Color color;
  TextAlignment alignment = TextAlignment::Centre;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

using DrawCommand = std::variant<DrawQuad, DrawText>;

/// A corner of a mesh: where it lands on the output, and its colour, which blends across
/// the triangle.
struct DrawVertex {
  Vec2 pixel;
  Color color;
  friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

/// Flat-coloured geometry of the world: a convex polygon (its corners in order, in the first
/// one's colour) for a box face or a shot's diamond; triangles (three vertices each, colours
/// blending across) for arcs; or lines (two vertices each, in the first one's colour)
/// `lineWidth` pixels wide, for the ground's tile edges, which as triangles would cost their
/// whole bounding box in a software renderer.
struct DrawMesh {
  enum class Kind { Polygon, Triangles, Lines };
  Kind kind = Kind::Polygon;
  std::vector<DrawVertex> vertices;
  int lineWidth = 1;
  friend bool operator==(const DrawMesh&, const DrawMesh&) = default;
};

using WorldCommand = std::variant<DrawQuad, DrawText, DrawMesh>;

/// The pixels a command may touch: a text its rectangle, a picture one pixel more (its
/// soft edge).
inline Rect DrawBounds(const DrawCommand& command) {
  if (const auto* text = std::get_if<DrawText>(&command)) return text->pixels;
  const Rect& r = std::get<DrawQuad>(command).pixels;
  return {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
}

struct DrawList {
  PixelSize output;
  /// The whole pixels the reference canvas covers; the rest of the output is bars.
  Rect canvas;
  /// The world, back to front, drawn on the canvas before the interface; empty when the
  /// scene has no camera.
  std::vector<WorldCommand> world;
  /// The interface, in drawing order.
  std::vector<DrawCommand> ui;
  friend bool operator==(const DrawList&, const DrawList&) = default;
};
