/*
 * Shows and hides the saber's parts, keeping isActive and the "Closing" flag in step; an unwired
 * part or animator is skipped.
 */
#include "character/light_saber.h"

#include "platform/core/game_object.h"

void LightSaber::Awake() {
  Close();
  // Close leaves the trail alone, so it is hidden separately.
  DisableTrail();
}

void LightSaber::Open() {
  isActive = true;
  SetShown(lightObj, true);
  SetShown(bottomPart, true);
  if (Animator* a = animator.Get()) a->SetBool("Closing", false);
}

void LightSaber::Close() {
  isActive = false;
  if (Animator* a = animator.Get()) a->SetBool("Closing", true);
  SetShown(bottomPart, false);
  SetShown(lightObj, false);
}

void LightSaber::SetShown(const Ref<GameObject>& part, bool shown) {
  if (GameObject* go = part.Get()) go->SetActive(shown);
}
