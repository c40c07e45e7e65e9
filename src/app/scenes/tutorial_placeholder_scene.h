#pragma once
// A plain stand-in for the merge tutorial's scene until the tutorial is built: the scene
// the main menu's gear opens while the tutorial is not finished. It says what it is and has
// one button, "HomeButton", that goes back to the main scene.

#include "platform/core/scene.h"

class TutorialPlaceholderScene {
 public:
  static constexpr int kBuildIndex = 3;
  static constexpr const char* kName = "MergeTutorial";
};

/// Builds the stand-in into `scene`.
void BuildTutorialPlaceholderScene(Scene& scene);
