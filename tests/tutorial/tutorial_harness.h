#pragma once
// The merge tutorial's scene over the shipped content, loaded by name as the gear button
// loads it, with a stand-in for the main scene that the home button leads to, recording
// outside services and the log. Pointer helpers act on the scene's named objects.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/recording_services.h"
#include "app/scenes/merge_tutorial_scene.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/ui/event_system.h"
#include "tutorial/merge_board_tutorial.h"
#include "tutorial/merge_input_tutorial.h"
#include "tutorial/tutorial_phases.h"

struct TutorialHarness : Harness {
  /// The stand-in main scene's one object.
  static constexpr const char* kMainMarker = "MainSceneMarker";

  RecordingServices services;
  LogCapture log;
  MergeTutorialSceneObjects made;

  explicit TutorialHarness(const GameContent& content = ShippedContent()) : content_(content) {
    services.Install(engine.services());
    engine.scenes().Register(2, "Main", [](Scene& scene) { scene.CreateObject(kMainMarker); });
    engine.scenes().Register(MergeTutorialScene::kBuildIndex, MergeTutorialScene::kName,
                             [this](Scene& scene) { made = BuildMergeTutorialScene(scene, content_); });
    Reload();
  }

  /// Loads the tutorial scene afresh and runs its first frame.
  void Reload() {
    engine.scenes().LoadNow(MergeTutorialScene::kName);
    Step();
  }

  MergeInputTutorial& input() { return *made.input; }
  /// The running phase, if it is a `T`.
  template <class T>
  T* PhaseIs() {
    return dynamic_cast<T*>(input().currPhase.get());
  }

  Vec2 At(const std::string& name) {
    std::optional<Vec2> centre = CentreOfNamedObject(scene(), name);
    EXPECT_TRUE(centre) << name;
    return centre.value_or(Vec2{-1, -1});
  }
  static std::string TileName(int row, int col) { return "Tile_" + std::to_string(row) + "_" + std::to_string(col); }
  Tile* TileAt(int row, int col) { return made.board->GetTileAt(row, col); }
  MergeItem* ItemAt(int row, int col) { return TileAt(row, col)->GetItemInTile(); }

  /// Press and release on the object, one frame each.
  void TapOn(const std::string& name) { Tap(At(name)); }
  void TapTile(int row, int col) { TapOn(TileName(row, col)); }
  /// Press on one tile, move over a few frames to the other, release there, and let the
  /// item settle.
  void Drag(int fromRow, int fromCol, int toRow, int toCol) {
    const Vec2 from = At(TileName(fromRow, fromCol)), to = At(TileName(toRow, toCol));
    Press(from);
    Step();
    for (int i = 1; i <= 4; ++i) {
      Move(from + (to - from) * (i / 4.0f));
      Step();
    }
    Release(to);
    Step();
    StepSeconds(0.5);
  }

  /// The "progression_2" values of the tutorial's reports, in order.
  std::vector<std::string> TutorialReports() const {
    std::vector<std::string> steps;
    for (const RecordedEvent& event : services.events) {
      const std::vector<AnalyticsParameter> extras = event.Extras();
      if (extras.size() == 2 && extras[0] == AnalyticsParameter("progression_1", "Tutorial"))
        steps.push_back(std::get<std::string>(extras[1].value));
    }
    return steps;
  }

  // The chain's steps, each from the phase before it, with the shipped layout: the stack
  // gives the generator onto (3, 0), the saber waits at (3, 1), the crystals at (3, 3) and
  // (3, 4), a level-2 crystal on the half-locked (2, 4).
  void TakeReward() { TapOn("ItemStack"); }
  void GenerateFirst() {
    TapTile(3, 0);
    TapTile(3, 0);
  }
  void SelectSaber() { TapTile(3, 1); }
  void Recycle() { TapOn("RecycleButton"); }
  void GenerateSecond() { TapTile(3, 0); }
  void MergeCrystals() { Drag(3, 3, 3, 4); }
  void Unlock() { Drag(3, 4, 2, 4); }
  /// Hands the task in and waits for its items to fly into the card.
  void CompleteTask() {
    Step();
    TapOn("TaskCard_0/Complete");
    StepSeconds(3);
  }
  /// Runs the chain up to (not into) the phase `T`.
  template <class T>
  void RunTo() {
    using Step = void (TutorialHarness::*)();
    const Step steps[] = {&TutorialHarness::TakeReward,     &TutorialHarness::GenerateFirst,
                          &TutorialHarness::SelectSaber,    &TutorialHarness::Recycle,
                          &TutorialHarness::GenerateSecond, &TutorialHarness::MergeCrystals,
                          &TutorialHarness::Unlock,         &TutorialHarness::CompleteTask};
    for (Step step : steps) {
      if (PhaseIs<T>()) return;
      (this->*step)();
    }
    ASSERT_TRUE(PhaseIs<T>());
  }

 private:
  const GameContent& content_;
};
