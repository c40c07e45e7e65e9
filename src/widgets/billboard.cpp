/*
 * Copies the camera's rotation in LateUpdate, holding the camera's object through a Ref so that a
 * destroyed camera reads as null.
 */
#include "widgets/billboard.h"

void Billboard::SetMainCamera(Transform* camera) { mainCamera_ = camera ? &camera->gameObject() : nullptr; }

Transform* Billboard::mainCameraTransform() const {
  GameObject* camera = mainCamera_.Get();
  return camera ? &camera->transform() : nullptr;
}

void Billboard::LateUpdate() {
  if (Transform* camera = mainCameraTransform()) transform().SetRotation(camera->rotation());
}
