#pragma once
// Camera: a perspective view from its object's transform (looking along forward, up
// along up) with a vertical field of view and near and far planes. The game's camera
// component places it; the world renderer projects through it. ScreenProjection freezes
// one camera onto one screen for a frame, so many points project cheaply.

#include "platform/core/component.h"
#include "platform/core/math.h"

class Scene;

/// A camera's projection onto a screen of a given size, x right and y down from the top left.
struct ScreenProjection {
  Vec3 eye;
  Quat worldToView;
  /// Screen units per world unit at depth 1.
  float focalLength = 1;
  Vec2 centre;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  /// (x, y) on the screen and, as z, the depth along the view axis in world units; the
  /// point is in view only when that depth lies between the clip planes (InDepthRange).
  Vec3 WorldToScreen(Vec3 world) const;
  bool InDepthRange(float depth) const { return depth >= nearClipPlane && depth <= farClipPlane; }
  /// How many screen units a world length spans at `depth`, to size billboards.
  float ScreenLength(float worldLength, float depth) const { return worldLength * focalLength / depth; }
};

class Camera : public Component {
 public:
  /// Vertical, in degrees; kept above 0 and below 180 when projecting.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  /// The projection onto a screen `screenSize` units wide and high.
  ScreenProjection ProjectionFor(Vec2 screenSize) const;
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const { return ProjectionFor(screenSize).WorldToScreen(world); }

  /// The camera the world is drawn with: the first enabled one on an active object, in
  /// hierarchy order; nullptr when the scene has none.
  static Camera* Main(const Scene& scene);
};
