#pragma once
// GameMergeScreen: the main scene as the game opens it on a fresh data folder, a second
// into play, for the benchmarks of its frames.

#include <filesystem>

#include "app/scenes/main_scene.h"
#include "bench_engine.h"
#include "shipped_content.h"

struct GameMergeScreen {
  BenchEngine b;

  GameMergeScreen() {
    std::filesystem::remove(b.dir / "Board.data");
    std::filesystem::remove(b.dir / "MergeSystem.data");
    const GameContent& content = ShippedContent();
    b.engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                               [&content](Scene& scene) { BuildMainScene(scene, content); });
    b.engine.scenes().LoadNow(MainScene::kBuildIndex);
    for (int frame = 0; frame < 60; ++frame) b.engine.Frame(1.0 / 60);
  }
  Scene& scene() { return b.engine.scene(); }
};
