#pragma once
// The main game scene over the shipped content, started and run for one frame, for a player
// who has finished the merge tutorial: it opens on the main menu, and then shows the merge
// view as the gear does.

#include <functional>
#include <utility>

#include "app/scenes/main_scene.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "tasks/merge_system.h"
#include "ui/view_manager.h"

struct MainSceneHarness : Harness {
  GameContent content = ShippedContent();
  MainSceneObjects made;

  /// `before` runs first, on the empty data folder: it may leave what an earlier session saved.
  explicit MainSceneHarness(const std::function<void(Storage&)>& before = {}) {
    if (before) before(storage);
    settings.SetInt(MergeSystem::kMergeTutorialKey, 1);
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    engine.scenes().LoadNow(MainScene::kName);
    Step();
    made.viewManager->GoToMergeView();
  }
};
