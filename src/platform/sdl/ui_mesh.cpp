/*
 * Builds shapes as a flat list of triangles, cuts that list with straight lines and hands it to
 * SDL. Outlines are plain point lists; the fill methods move them in and out along mitres to get a
 * solid core and a fading rim. Clipping rewrites whatever the mesh holds at that moment, so shapes
 * must be added before the cut that should apply to them. Coordinates have y pointing down, which
 * decides the winding and the angles.
 */
#include "platform/sdl/ui_mesh.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Colour and texture position are interpolated with the point, so a cut triangle looks the same as
// before up to the cut.
UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

UiVertex Plain(Vec2 position, Color color) { return {position, color, {}}; }

// For each point, the outward direction scaled so that moving by it keeps the edges
// parallel (a mitre), whichever way round the outline runs. Repeated points (corners
// of radius 0) take their neighbours' edges.
std::vector<Vec2> OutwardMitres(const std::vector<Vec2>& points) {
  const size_t n = points.size();
  float doubleArea = 0;
  // Sums twice the signed area; with y down it is positive for outlines that run clockwise on
  // screen, and its sign turns the normals outwards.
  for (size_t i = 0; i < n; ++i) doubleArea += Cross(points[i], points[(i + 1) % n]);
  const float side = doubleArea >= 0 ? 1.0f : -1.0f;
  const auto normal = [&](Vec2 from, Vec2 to) {
    const Vec2 edge = to - from;
    const float length = edge.Length();
    return length > 0 ? Vec2{edge.y, -edge.x} * (side / length) : Vec2{};
  };
  // Points closer than this count as repeated. A corner of radius 0 yields several at one spot,
  // and an edge between them would have no usable direction.
  constexpr float kSame = 1e-4f;
  std::vector<Vec2> mitres(n);
  for (size_t i = 0; i < n; ++i) {
    size_t before = (i + n - 1) % n, after = (i + 1) % n;
    // The step limit ends the walk even when all points coincide.
    for (size_t steps = 0; steps < n && (points[before] - points[i]).Length() < kSame; ++steps)
      before = (before + n - 1) % n;
    for (size_t steps = 0; steps < n && (points[after] - points[i]).Length() < kSame; ++steps)
      after = (after + 1) % n;
    const Vec2 n0 = normal(points[before], points[i]), n1 = normal(points[i], points[after]);
    const Vec2 sum = n0 + n1;
    const float length = sum.Length();
    // Opposite normals cancel out, as at the tip of a spike, and leave no direction to normalise;
    // the first normal is used instead.
    const Vec2 direction = length > 1e-6f ? sum * (1 / length) : n0;
    // At a right angle the dot product is about 0.707, so the point moves 1.414 times as far and
    // both edges shift by exactly the distance. The floor of 0.25 limits sharp corners to four
    // times the distance.
    mitres[i] = direction * (1 / std::max(Dot(direction, n0), 0.25f));
  }
  return mitres;
}

std::vector<Vec2> Offset(const std::vector<Vec2>& points, const std::vector<Vec2>& by, float distance) {
  std::vector<Vec2> moved(points.size());
  for (size_t i = 0; i < points.size(); ++i) moved[i] = points[i] + by[i] * distance;
  return moved;
}

}  // namespace

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

void UiMesh::AddFeather(const std::vector<Vec2>& edge, const std::vector<Vec2>& faded, Color color) {
  // Only the alpha drops to zero; keeping the same colour stops the rim from shifting in hue as it
  // fades.
  const Color clear = color.WithAlpha(0);
  const size_t n = edge.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    // Each edge becomes a quadrilateral of two triangles, and the last point joins back to the
    // first.
    AddTriangle(Plain(edge[i], color), Plain(edge[j], color), Plain(faded[j], clear));
    AddTriangle(Plain(edge[i], color), Plain(faded[j], clear), Plain(faded[i], clear));
  }
}

void UiMesh::AddConvex(const std::vector<Vec2>& outline, Color color, float feather) {
  if (outline.size() < 3) return;
  std::vector<Vec2> core = outline;
  // Half of the feather lies inside the outline and half outside: 1.25 gives 0.625 each way, so
  // the shape keeps its apparent size.
  if (feather > 0) {
    const std::vector<Vec2> mitres = OutwardMitres(outline);
    core = Offset(outline, mitres, -feather / 2);
    AddFeather(core, Offset(outline, mitres, feather / 2), color);
  }
  // Horizontal slices from the top down both sides: a software rasteriser pays for
  // each triangle's bounding box, which a fan from the centre would make many times
  // larger than the shape.
  const size_t n = core.size();
  // The slicing starts at the highest point and walks down both sides, which relies on the outline
  // being convex.
  size_t top = 0;
  for (size_t i = 1; i < n; ++i)
    if (core[i].y < core[top].y) top = i;
  const auto next = [n](size_t i) { return (i + 1) % n; };
  const auto previous = [n](size_t i) { return (i + n - 1) % n; };
  size_t forward = next(top), backward = previous(top);
  AddTriangle(Plain(core[top], color), Plain(core[forward], color), Plain(core[backward], color));
  // Ends when the two sides meet, after n - 2 triangles in total. A square with its top at point 0
  // gives 0,1,3 and then 1,3,2.
  while (next(forward) != backward) {
    const size_t ahead = next(forward), behind = previous(backward);
    // Advancing the side whose next point is higher keeps the two ends level and the triangles
    // flat.
    const bool takeForward = core[ahead].y <= core[behind].y;
    const size_t taken = takeForward ? ahead : behind;
    AddTriangle(Plain(core[forward], color), Plain(core[backward], color), Plain(core[taken], color));
    (takeForward ? forward : backward) = taken;
  }
}

void UiMesh::AddBand(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color, float feather) {
  // Points are paired by index below, so outlines of different lengths cannot be joined and add
  // nothing.
  if (outer.size() < 3 || outer.size() != inner.size()) return;
  std::vector<Vec2> coreOuter = outer, coreInner = inner;
  if (feather > 0) {
    // Both sets of mitres point away from the centre. For the inner outline that is into the band,
    // so its signs are the reverse of the outer one's: the core moves out and the fade runs into
    // the hole.
    const std::vector<Vec2> outerMitres = OutwardMitres(outer), innerMitres = OutwardMitres(inner);
    coreOuter = Offset(outer, outerMitres, -feather / 2);
    coreInner = Offset(inner, innerMitres, feather / 2);
    AddFeather(coreOuter, Offset(outer, outerMitres, feather / 2), color);
    AddFeather(coreInner, Offset(inner, innerMitres, -feather / 2), color);
  }
  const size_t n = outer.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    AddTriangle(Plain(coreOuter[i], color), Plain(coreOuter[j], color), Plain(coreInner[j], color));
    AddTriangle(Plain(coreOuter[i], color), Plain(coreInner[j], color), Plain(coreInner[i], color));
  }
}

void UiMesh::AddQuad(const Rect& rect, Color color, Vec2 uvMin, Vec2 uvMax) {
  const UiVertex topLeft{rect.Min(), color, uvMin}, bottomRight{rect.Max(), color, uvMax};
  const UiVertex topRight{{rect.x + rect.width, rect.y}, color, {uvMax.x, uvMin.y}};
  const UiVertex bottomLeft{{rect.x, rect.y + rect.height}, color, {uvMin.x, uvMax.y}};
  AddTriangle(topLeft, topRight, bottomRight);
  AddTriangle(topLeft, bottomRight, bottomLeft);
}

// Handles each triangle separately: it is kept whole, dropped, or replaced by the part on the
// inner side.
void UiMesh::ClipHalfPlane(Vec2 origin, Vec2 inward) {
  std::vector<UiVertex> kept;
  kept.reserve(vertices_.size());
  for (size_t t = 0; t + 2 < vertices_.size(); t += 3) {
    const UiVertex* corner = &vertices_[t];
    float distance[3];
    int inside = 0;
    for (int i = 0; i < 3; ++i) {
      // The distance is scaled by the length of inward, but only its sign and a ratio are used, so
      // inward need not be a unit vector.
      distance[i] = Dot(corner[i].position - origin, inward);
      // A corner exactly on the line counts as inside.
      inside += distance[i] >= 0;
    }
    if (inside == 3) {
      kept.insert(kept.end(), corner, corner + 3);
      continue;
    }
    if (inside == 0) continue;
    // A triangle cut by a line leaves a triangle or a quadrilateral.
    UiVertex polygon[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      if (distance[i] >= 0) polygon[count++] = corner[i];
      // An edge is cut only when its ends lie on different sides, so the divisor is never zero.
      // Distances 3 and -1 put the cut at 3 / 4 of the way.
      if ((distance[i] >= 0) != (distance[j] >= 0))
        polygon[count++] = Lerp(corner[i], corner[j], distance[i] / (distance[i] - distance[j]));
    }
    // One corner inside gives three points and one triangle; two inside give four points and two
    // triangles.
    for (int i = 1; i + 1 < count; ++i) {
      kept.push_back(polygon[0]);
      kept.push_back(polygon[i]);
      kept.push_back(polygon[i + 1]);
    }
  }
  vertices_.swap(kept);
}

// Each pass works on what the previous one left, so the four half-planes together leave the
// rectangle.
void UiMesh::ClipToRect(const Rect& rect) {
  ClipHalfPlane(rect.Min(), {1, 0});
  ClipHalfPlane(rect.Max(), {-1, 0});
  ClipHalfPlane(rect.Min(), {0, 1});
  ClipHalfPlane(rect.Max(), {0, -1});
}

void UiMesh::ClipToSector(Vec2 centre, float degrees, bool clockwise) {
  if (degrees >= 360) return;
  // Written as a negation so that NaN also empties the mesh.
  if (!(degrees > 0)) {
    Clear();
    return;
  }
  const float turn = clockwise ? 1.0f : -1.0f;
  const auto direction = [&](float angle) {
    // Angle 0 is straight up, and 90 points right when clockwise, left otherwise.
    return Vec2{turn * std::sin(angle * kDegrees), -std::cos(angle * kDegrees)};
  };
  // A sector up to half a turn is where two half-planes meet; a wider one is two such.
  const auto keepWedge = [&](UiMesh& mesh, float from, float to) {
    // The first cut keeps what comes after the starting angle, the second what comes before the
    // end. From 0 to 90 clockwise they keep the right and the upper half, which is the top right
    // quarter.
    mesh.ClipHalfPlane(centre, direction(from + 90));
    mesh.ClipHalfPlane(centre, direction(to - 90));
  };
  if (degrees <= 180) {
    keepWedge(*this, 0, degrees);
    return;
  }
  // The copy must be taken before the first cut, which removes the triangles the second wedge
  // needs. For 270 degrees, this mesh keeps the first 180 and the copy the remaining 90.
  UiMesh rest = *this;
  keepWedge(*this, 0, 180);
  keepWedge(rest, 180, degrees);
  vertices_.insert(vertices_.end(), rest.vertices_.begin(), rest.vertices_.end());
}

int UiMesh::EllipseSegments(const Rect& rect) {
  // About one segment per three pixels of circumference.
  const float circumference = std::numbers::pi_v<float> * (rect.width + rect.height) / 2;
  // A circle 100 pixels across has a circumference of about 314 and gets 105 segments; the limits
  // hold for tiny and huge shapes.
  return std::clamp(static_cast<int>(std::ceil(circumference / 3)), 16, 256);
}

std::vector<Vec2> UiMesh::EllipseOutline(const Rect& rect, int segments) {
  const Vec2 centre = rect.Centre();
  const float a = rect.width / 2, b = rect.height / 2;
  std::vector<Vec2> points(segments);
  for (int i = 0; i < segments; ++i) {
    // Starts at half a turn, the leftmost point; with y down, growing angles then pass the top,
    // the right and the bottom.
    const float angle = std::numbers::pi_v<float> * (1 + 2.0f * i / segments);
    points[i] = centre + Vec2{a * std::cos(angle), b * std::sin(angle)};
  }
  return points;
}

std::vector<Vec2> UiMesh::RoundedRectOutline(const Rect& rect, float radius, int segmentsPerCorner) {
  // A radius above half the smaller side would make corners overlap, so it is cut to that, which
  // turns the short sides into half circles.
  const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  const Vec2 centres[4] = {{rect.x + r, rect.y + r},
                           {rect.x + rect.width - r, rect.y + r},
                           {rect.x + rect.width - r, rect.y + rect.height - r},
                           {rect.x + r, rect.y + rect.height - r}};
  std::vector<Vec2> points;
  points.reserve(4 * (segmentsPerCorner + 1));
  for (int corner = 0; corner < 4; ++corner) {
    const float start = 180 + 90 * corner;  // y is down: 270 degrees points up
    // Both ends of each arc are included, and the straight sides arise between one arc's end and
    // the next one's start. Three segments per corner give 16 points, even at radius 0.
    for (int i = 0; i <= segmentsPerCorner; ++i) {
      const float angle = (start + 90.0f * i / segmentsPerCorner) * kDegrees;
      points.push_back(centres[corner] + Vec2{r * std::cos(angle), r * std::sin(angle)});
    }
  }
  return points;
}

void UiMesh::Draw(SDL_Renderer* renderer, SDL_Texture* texture) const {
  if (vertices_.empty()) return;
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::vector<SDL_Vertex> out;
  out.reserve(vertices_.size());
  for (const UiVertex& v : vertices_)
    out.push_back({{v.position.x, v.position.y},
                   {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                   {v.uv.x, v.uv.y}});
  // Without an index list SDL takes each three consecutive vertices as one triangle, which is how
  // the mesh stores them.
  SDL_RenderGeometry(renderer, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

// One segment per three pixels of radius: 20 gives 7, and anything above 45 stays at 16.
int UiMesh::CornerSegments(float radius) {
  return std::clamp(static_cast<int>(std::ceil(radius / 3)), 3, 16);
}
