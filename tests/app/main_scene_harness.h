#pragma once
// The main game scene over the shipped content, started and run for one frame.

#include <utility>

#include "content/game_content.h"
#include "app/scenes/main_scene.h"
#include "content/content_loader.h"
#include "harness.h"

inline GameContent ShippedContent() {
  GameContent content;
  content.folder = MERGE_ARENA_SOURCE_CONTENT_DIR;
  ContentLoadResult loaded = ContentLoader::Load(content.folder);
  EXPECT_TRUE(loaded.Ok());
  content.merge = std::move(loaded.content);
  return content;
}

struct MainSceneHarness : Harness {
  GameContent content = ShippedContent();
  MainSceneObjects made;

  MainSceneHarness() {
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    engine.scenes().LoadNow(MainScene::kName);
    Step();
  }
};
