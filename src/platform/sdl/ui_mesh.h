#pragma once
// UiMesh: a list of coloured, optionally textured triangles in output pixels, built
// from interface shapes and cut to what a fill amount leaves visible. Edges fade over
// a feather of about a pixel, which the renderer's triangles need to look
// anti-aliased. Cutting works on any triangles, so one code path covers bars, pies
// and rings, plain or textured.

#include <vector>

#include "platform/ui/color.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

struct SDL_Renderer;
struct SDL_Texture;

struct UiVertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

class UiMesh {
 public:
  /// A convex polygon, points in order around it, filled with `color`; its edge fades
  /// out over `feather` pixels centred on the outline (0: a hard edge).
  void AddConvex(const std::vector<Vec2>& outline, Color color, float feather);
  /// The band between two outlines with the same number of points, point i of one
  /// facing point i of the other (rings, frames); both edges fade over `feather`.
  void AddBand(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color, float feather);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  /// A rectangle, textured from `uvMin` to `uvMax`.
  void AddQuad(const Rect& rect, Color color, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});

  /// Keeps only what lies inside `rect`.
  void ClipToRect(const Rect& rect);
  /// Keeps only the sector swept around `centre` from straight up by `degrees`,
  /// clockwise on screen or against it; 360 or more keeps everything.
  void ClipToSector(Vec2 centre, float degrees, bool clockwise);

  /// Three vertices per triangle.
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  bool empty() const { return vertices_.empty(); }
  void Clear() { vertices_.clear(); }
  /// Sends the triangles to `renderer` with its current blend mode; `texture` may be
  /// nullptr. The vertex colours multiply the texture.
  void Draw(SDL_Renderer* renderer, SDL_Texture* texture) const;

  /// `segments` points around an ellipse filling `rect`, clockwise on screen from the
  /// left, so two outlines with the same count face each other.
  static std::vector<Vec2> EllipseOutline(const Rect& rect, int segments);
  /// Enough segments for a smooth outline of an ellipse filling `rect` (pixels).
  static int EllipseSegments(const Rect& rect);
  /// Points around a rectangle with corners rounded by `radius`, clockwise on screen;
  /// the count depends only on `segmentsPerCorner`, so two outlines can face each other.
  static std::vector<Vec2> RoundedRectOutline(const Rect& rect, float radius, int segmentsPerCorner);
  /// Enough segments for a smooth corner of `radius` pixels.
  static int CornerSegments(float radius);

 private:
  /// Keeps the side of the line through `origin` that `inward` points to.
  void ClipHalfPlane(Vec2 origin, Vec2 inward);
  /// Adds the faded strip from `edge` (full colour) to `faded` (transparent).
  void AddFeather(const std::vector<Vec2>& edge, const std::vector<Vec2>& faded, Color color);

  std::vector<UiVertex> vertices_;
};
