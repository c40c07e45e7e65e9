#pragma once
// The loading scene (build index 0), where the game starts: the sky, the game's badge and
// name, and the bar that fills while LoadingScene waits before it opens the main scene or
// the consent scene.

#include "platform/core/scene.h"

class LoadingScene;

class LoadingScreen {
 public:
  static constexpr int kBuildIndex = 0;
  static constexpr const char* kName = "Loading";
};

/// Builds the loading scene into `scene`; returns its timer.
LoadingScene* BuildLoadingScreen(Scene& scene);
