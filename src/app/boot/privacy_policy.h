#pragma once
// PrivacyPolicy: the consent screen's logic. Accepting stores "PP" = 1 and goes back to the
// loading scene, which then finds the consent and opens the game. A scene opened while the
// consent is already stored goes back at once.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Button;

class PrivacyPolicy : public Component {
 public:
  Ref<Button> accept_button;

  void Awake() override;
  /// The accept button's click: stores the consent and restarts the boot.
  void AcceptPP();
  /// Loads the loading scene.
  void LoadGame();

 private:
  int PP = 0;
};
