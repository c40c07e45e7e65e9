#pragma once
// GameMergeScreen: the main scene as the game opens it on a fresh data folder of a player
// who has finished the merge tutorial, with the merge view shown from the main menu, a
// second into play, for the benchmarks of its frames.

#include <filesystem>

#include "app/scenes/main_scene.h"
#include "tasks/merge_system.h"
#include "ui/view_manager.h"
#include "bench_engine.h"
#include "shipped_content.h"

struct GameMergeScreen {
  BenchEngine b;

  GameMergeScreen() {
    std::filesystem::remove(b.dir / "Board.data");
    std::filesystem::remove(b.dir / "MergeSystem.data");
    b.settings.SetInt(MergeSystem::kMergeTutorialKey, 1);
    const GameContent& content = ShippedContent();
    b.engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                               [&content](Scene& scene) { BuildMainScene(scene, content); });
    b.engine.scenes().LoadNow(MainScene::kBuildIndex);
    b.engine.Frame(1.0 / 60);
    ViewManager::instance()->GoToMergeView();
    for (int frame = 0; frame < 60; ++frame) b.engine.Frame(1.0 / 60);
  }
  Scene& scene() { return b.engine.scene(); }
};
