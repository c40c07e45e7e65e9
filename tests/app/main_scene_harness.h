#pragma once
// The main game scene over the shipped content, started and run for one frame.

#include <utility>

#include "app/scenes/main_scene.h"
#include "content/shipped_content.h"
#include "harness.h"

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
