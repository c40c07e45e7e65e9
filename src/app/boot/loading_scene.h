#pragma once
// LoadingScene: the loading screen's timer. On its first frame it waits `timer` seconds of
// game time, then opens the main scene when the privacy policy has been accepted (stored
// "PP" is 1), otherwise the consent scene. Any other stored value is no consent. Its bar,
// when it has one, fills as the wait runs out.

#include "platform/core/component.h"
#include "platform/core/object.h"

class Image;

class LoadingScene : public Component {
 public:
  static constexpr const char* kConsentKey = "PP";

  /// Seconds the loading screen shows.
  float timer = 4;
  /// Filled by the share of the wait that has passed.
  Ref<Image> progressBar;

  void Start() override;
  void Update() override;
  /// Waits `timer`, then loads the scene the stored consent leads to.
  Routine FakeLoadingScreen(float timer);

 private:
  int PP = 0;
  float waited_ = 0;
};
