#pragma once
// Billboard: turns its object to the camera's rotation after everything has moved, so
// a world-space bar or label always faces the screen.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class Billboard : public Component {
 public:
  /// The camera to face, given by whoever builds the billboard (the battle scene).
  void SetMainCamera(Transform* camera);
  /// The camera's transform; nullptr when none was given or its object is gone, and
  /// then the billboard keeps its rotation.
  Transform* mainCameraTransform() const;

  void LateUpdate() override;

 private:
  Ref<GameObject> mainCamera_;
};
