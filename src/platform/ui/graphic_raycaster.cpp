/*
 * Tests the scene's objects against a point in hierarchy order and returns those that catch it,
 * reversed so that the topmost comes first.
 */
#include "platform/ui/graphic_raycaster.h"

#include <algorithm>

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"

namespace {

bool CatchesPointer(const GameObject& object, Vec2 point) {
  if (!object.activeInHierarchy() || object.IsDestroyRequested()) return false;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return false;
  bool hasTarget = false;
  // Reduced to one flag, so an object with several graphics is still hit only once.
  for (const Graphic* g : object.GetComponents<Graphic>()) hasTarget = hasTarget || (g->raycastTarget && g->enabled());
  // The walk over the ancestors' groups comes last, so it runs only for objects that contain the
  // point.
  return hasTarget && rect->Contains(point) && CanvasGroup::ReceivesRaycasts(object);
}

}  // namespace

std::vector<RaycastHit> GraphicRaycaster::Raycast(const Scene& scene, Vec2 point, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  scene.ForEachInHierarchy([&](GameObject& object) {
    // The range is checked first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined. Layer 5 needs bit 0x20.
    const bool inMask = object.layer >= 0 && object.layer < 32 && (layerMask >> object.layer & 1u);
    if (inMask && CatchesPointer(object, point)) hits.push_back({&object, object.layer});
  });
  // Hierarchy order is drawing order: the last drawn lies on top.
  std::reverse(hits.begin(), hits.end());
  return hits;
}
