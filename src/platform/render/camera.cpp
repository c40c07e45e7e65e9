/*
 * Turns a camera's transform and lens settings into a fixed projection, then maps world points
 * through it: into view space, divided by depth, and scaled about the screen's centre.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// A field of view of 0 or 180 degrees has no finite projection.
constexpr float kMinFieldOfView = 1, kMaxFieldOfView = 179;
}  // namespace

Vec3 ScreenProjection::WorldToScreen(Vec3 world) const {
  const Vec3 view = worldToView.Rotate(world - eye);
  // Points on the camera's own plane have no screen position; keep them finite.
  const float depth = std::abs(view.z) > 1e-6f ? view.z : 1e-6f;
  const float scale = focalLength / depth;
  // Screen y grows downward, hence the minus. The true depth is returned, negative behind the
  // camera, for the range test.
  return {centre.x + view.x * scale, centre.y - view.y * scale, view.z};
}

ScreenProjection Camera::ProjectionFor(Vec2 screenSize) const {
  const float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  ScreenProjection projection;
  projection.eye = transform().position();
  projection.worldToView = transform().rotation().Inverse();
  // At 90 degrees and height 1000 this is 500, so a point one unit up at depth 1 lands on the top
  // edge.
  projection.focalLength = screenSize.y * 0.5f / std::tan(fov * 0.5f * kRadiansPerDegree);
  projection.centre = screenSize * 0.5f;
  projection.nearClipPlane = nearClipPlane;
  projection.farClipPlane = farClipPlane;
  return projection;
}

Camera* Camera::Main(const Scene& scene) {
  for (Camera* camera : scene.FindObjectsOfType<Camera>())
    if (camera->enabled()) return camera;
  return nullptr;
}
