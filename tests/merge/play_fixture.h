#pragma once
// The test board of board_fixture.h with what playing it needs beside it: an energy store,
// an audio service without entries (so every sound played shows in the log as
// "the sound <name> doesnot exist!") and the coordinator's one link used here, the board's
// energyAddEvent feeding the energy store.
//
// Catalogue: "Gem" 1-3 and "Rock" 1 to produce; "Spring" 1, a generator of Gem 1 and Rock 1
// at 0.5 each, 3 productions, 60 s cooldown, 2 energy each; "Well" 1, a generator with an
// empty table; "Chest" 1; "Battery" 1 and 2, consumables of 3 and 7 energy.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "platform/crash_points.h"
#include "merge/energy_manager.h"
#include "merge/merge_item_consumable.h"
#include "merge/merge_item_generator.h"
#include "merge/merge_item_limited_generator.h"
#include "widgets/audio_manager.h"

namespace play_test {

using namespace board_test;

inline constexpr int kPlaySceneIndex = 3;
inline constexpr int kMaxEnergy = 10;
inline constexpr int kSpringCost = 2;
inline constexpr int kSpringCycle = 3;
inline constexpr float kSpringCooldown = 60;

inline std::shared_ptr<MergeItemBase> WithComponent(std::shared_ptr<MergeItemBase> entry,
                                                    std::shared_ptr<const MergeItemComponent> data) {
  entry->components.push_back(std::move(data));
  return entry;
}

inline std::shared_ptr<const MergeDatabase> PlayDatabase() {
  MergeItemDatabase items;
  items.unitList.push_back(Chain("Gem", {Entry("Gem", 1, "Resource", "🔹"), Entry("Gem", 2, "Resource", "🔷"),
                                         Entry("Gem", 3, "Resource", "💎")}));
  items.unitList.push_back(Chain("Rock", {Entry("Rock", 1, "Resource", "🪨")}));
  const std::vector<ItemProbPair> springTable = {{"Gem", 1, 0.5f}, {"Rock", 1, 0.5f}};
  items.unitList.push_back(
      Chain("Spring", {WithComponent(Entry("Spring", 1, "Generator", "⛲"),
                                     std::make_shared<MergeItemGeneratorBase>(springTable, kSpringCycle,
                                                                              kSpringCooldown, kSpringCost))}));
  items.unitList.push_back(Chain(
      "Well", {WithComponent(Entry("Well", 1, "Generator", "🕳"),
                             std::make_shared<MergeItemGeneratorBase>(std::vector<ItemProbPair>{}, 3, 60.0f))}));
  items.unitList.push_back(Chain(
      "Chest", {WithComponent(Entry("Chest", 1, "Chest", "🎁"), std::make_shared<MergeItemLimitedGeneratorBase>())}));
  items.unitList.push_back(
      Chain("Battery", {WithComponent(Entry("Battery", 1, "Energy", "🔋"), std::make_shared<MergeItemConsumableBase>(3)),
                        WithComponent(Entry("Battery", 2, "Energy", "🔋"), std::make_shared<MergeItemConsumableBase>(7))}));
  return std::make_shared<MergeDatabase>(std::move(items), MergeTaskDatabase{});
}

/// What the message shows when a sound is played on the entry-less audio service.
inline std::string Played(const std::string& sound) { return "the sound " + sound + " doesnot exist!"; }

/// A board harness whose Launch() builds the board with an energy store and an audio service.
/// The counters add up over every launch.
struct PlayHarness : BoardHarness {
  EnergyManager* energy = nullptr;
  int boardFullCount = 0;
  int cooldownCount = 0;
  int notEnoughCount = 0;

  explicit PlayHarness(BoardContent boardContent) : BoardHarness(std::move(boardContent)) {
    db = PlayDatabase();
    engine.scenes().Register(kPlaySceneIndex, "Play", [this](Scene& scene) { Build(scene); });
  }

  void Build(Scene& scene) {
    built = BuildBoard(scene, content, db);
    energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
    energy->maxEnergy = kMaxEnergy;
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    MergeBoard* board = built.board;
    board->energyAddEvent.Subscribe([](int amount) { EnergyManager::Instance()->AddEnergy(amount); });
    board->boardFullEvent.Subscribe([this] { ++boardFullCount; });
    board->generatorCooldownEvent.Subscribe([this] { ++cooldownCount; });
    energy->notEnoughEnergyEvent.Subscribe([this] { ++notEnoughCount; });
  }

  /// Starts the game afresh over the same data folder and runs its first two frames: the
  /// board loads in the first, and the items it made start in the second.
  BuiltBoard& Launch() {
    engine.scenes().LoadNow(kPlaySceneIndex);
    Step(2);
    return built;
  }

  MergeItem* ItemAt(int row, int col) { return At(row, col)->GetItemInTile(); }
  template <class T>
  T* BehaviourAt(int row, int col) {
    MergeItem* item = ItemAt(row, col);
    return item ? item->GetComponent<T>() : nullptr;
  }

  /// What the input does on the second tap of an item.
  void Activate(int row, int col) {
    Tile* tile = At(row, col);
    MergeItem* item = tile->GetItemInTile();
    ASSERT_NE(item, nullptr) << "no item at " << row << " " << col;
    tile->SetTileAvailability(false);
    item->ActivateItem();
    tile->SetTileAvailability(true);
  }

  /// Board.data with `edit` applied, written back for the next launch.
  template <class Edit>
  void EditSave(Edit edit) {
    Json saved = SavedJson();
    ASSERT_TRUE(saved.is_object());
    edit(saved);
    ASSERT_TRUE(storage.WriteAll(MergeBoard::saveFileName, saved.dump()));
  }
};

/// The items on the board, as "chain level", and the stored energy.
struct SavedPlay {
  std::vector<std::string> items;
  int energy = 0;
  friend bool operator==(const SavedPlay&, const SavedPlay&) = default;
  friend void PrintTo(const SavedPlay& saved, std::ostream* out) {
    *out << ::testing::PrintToString(saved.items) << " with energy " << saved.energy;
  }
};

/// What `storage` holds for a start: the board's items and the stored energy, read as the
/// energy store reads it (a fresh game has stored nothing yet and is full).
inline SavedPlay Saved(Storage& storage) {
  return {SavedItems(storage), Settings(storage).GetInt(EnergyManager::kTotalEnergyKey, kMaxEnergy)};
}

/// A fresh game on `content`, launched.
inline std::unique_ptr<PlayHarness> Launched(const BoardContent& content) {
  auto game = std::make_unique<PlayHarness>(content);
  game->Launch();
  return game;
}

/// An open board with `items` on its first cells.
inline BoardContent OpenBoardWith(int rows, int cols, std::vector<ItemToAddToBoard> items) {
  BoardContent content = OpenBoard(rows, cols);
  content.boardItems = std::move(items);
  return content;
}

}  // namespace play_test
