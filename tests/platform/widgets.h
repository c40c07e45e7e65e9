#pragma once
// Builds interface objects for tests: a rectangle with an image at a position relative
// to its parent, pivot in the centre; nested canvas groups over the canvas.

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"

inline GameObject* MakeWidget(Scene& scene, const std::string& name, Vec2 position, Vec2 size,
                              GameObject* parent = nullptr) {
  GameObject* object = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  object->transform().localPosition = {position.x, position.y, 0};
  object->AddComponent<RectTransform>()->size = size;
  object->AddComponent<Image>();
  return object;
}

/// Canvas groups of `alphas` (outermost first), each over the whole canvas and inside the
/// one before, the innermost disabled unless `innermostEnabled`; returns the innermost
/// group's object, to build under, or nullptr for none.
inline GameObject* MakeNestedGroups(Scene& scene, const std::vector<float>& alphas, bool innermostEnabled = true) {
  GameObject* parent = nullptr;
  for (size_t i = 0; i < alphas.size(); ++i) {
    parent = MakeWidget(scene, "Group", i == 0 ? ReferenceCanvas::kCentre : Vec2{}, ReferenceCanvas::kSize, parent);
    parent->GetComponent<Image>()->SetEnabled(false);
    CanvasGroup* group = parent->AddComponent<CanvasGroup>();
    group->alpha = alphas[i];
    group->SetEnabled(innermostEnabled || i + 1 < alphas.size());
  }
  return parent;
}
