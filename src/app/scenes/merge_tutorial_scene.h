#pragma once
// The merge tutorial's scene ("MergeTutorial"): the merge screen as the main scene builds
// it (merge_view_scene.h, merge_board_scene.h, merge_tasks_scene.h), with the tutorial's
// board, input and task system in place of the standard ones, set up from tutorial.json,
// over which each phase's overlay (a line of instruction and a hand pointing at where to
// act) and, in the last phase, the home button ("HomeButton") are shown. There is no
// navigation hub here, so the builder joins the screen's widgets to the merge parts
// itself: the energy pill, the info panel and its recycle button, the stat panel, the
// warning.

#include <array>

#include "catalogue/merge_tutorial_content.h"
#include "content/game_content.h"
#include "platform/core/scene.h"

class AudioManager;
class EnergyManager;
class MergeBoardTutorial;
class MergeInputTutorial;
class MergeSystem;
class MergeTaskSystemTutorial;

struct MergeTutorialSceneObjects {
  GameObject* canvas = nullptr;
  MergeBoardTutorial* board = nullptr;
  MergeInputTutorial* input = nullptr;
  MergeTaskSystemTutorial* taskSystem = nullptr;
  MergeSystem* mergeSystem = nullptr;
  EnergyManager* energy = nullptr;
  AudioManager* audio = nullptr;
  /// Each phase's overlay, in chain order.
  std::array<GameObject*, MergeTutorialContent::kPhaseNames.size()> overlays{};
  GameObject* homeButton = nullptr;
};

class MergeTutorialScene {
 public:
  static constexpr int kBuildIndex = 3;
  static constexpr const char* kName = "MergeTutorial";
};

/// Builds the tutorial scene into `scene` from `content`.
MergeTutorialSceneObjects BuildMergeTutorialScene(Scene& scene, const GameContent& content);
