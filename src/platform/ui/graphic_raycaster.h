#pragma once
// GraphicRaycaster: which interface objects lie under a point. An object is hit when it
// is active and one of its enabled graphics with `raycastTarget` has a rectangle that
// contains the point, and no canvas group above it lets raycasts through. Graphics of
// world-space widgets (bars above characters) should clear `raycastTarget`.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

class GameObject;
class Scene;

struct RaycastHit {
  GameObject* gameObject = nullptr;
  int layer = 0;
};

class GraphicRaycaster {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  /// The hit objects, topmost (last drawn) first, each once; only objects whose layer
  /// bit is set in `layerMask` are listed, the others neither listed nor blocking.
  static std::vector<RaycastHit> Raycast(const Scene& scene, Vec2 point, uint32_t layerMask = kAllLayers);
};
