/*
 * Works out the combined effect of the canvas groups on an object and its ancestors by walking the
 * parent chain on every call, with nothing cached. Alphas multiply, while each flag is joined with
 * a logical and, so a single enabled group that says no decides for everything below it.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace {

// Calls `visit` with every enabled group from `object` up to its top-level ancestor.
template <class Visit>
void ForEachGroupAbove(const GameObject& object, Visit visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
      if (group->enabled()) visit(*group);
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float product = 1;
  // Two nested groups at 0.5 give 0.25; a disabled one contributes 1 and changes nothing.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) product *= group->EffectiveAlpha();
  return product;
}

// Clamping each group before multiplying keeps a parent at alpha 3 from brightening a child group
// at 0.5.
float CanvasGroup::EffectiveAlpha() const { return enabled() ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f; }


bool CanvasGroup::ReceivesRaycasts(const GameObject& object) {
  bool receives = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& g) { receives = receives && g.blocksRaycasts; });
  return receives;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool interactable = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
  return interactable;
}
