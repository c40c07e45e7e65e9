#pragma once
// The game's main scene built over a small content folder written by the test, played by
// the autoplayer on a clock that follows the simulation. The player has finished the merge
// tutorial and won a level, so the main menu it opens on has the gear to the board.
//
// Catalogue: "Gem" 1-4 (recycles for 1 energy per level), "Rock" 1 (recycles for 2),
// "Stone" 1 (cannot be recycled), "Spring" 1 (a generator of Gem 1: kSpringCycle items per
// cycle, kSpringCooldown s, kSpringCost energy each) and "Battery" 1 (kBatteryEnergy energy).
// Tasks come with each game setup; by default three that want Gem 4 and Stone 1, which nothing
// on the test boards can satisfy.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/play/autoplayer.h"
#include "app/scenes/main_scene.h"
#include "battle/level_manager.h"
#include "content/battle_content.h"
#include "content/tutorial_json.h"
#include "content/game_content.h"
#include "harness.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/core/log.h"
#include "platform/io/save_obj.h"
#include "tasks/merge_system.h"
#include "tasks/merge_task_system.h"

namespace autoplay_test {

inline constexpr int kSpringCycle = 3;
inline constexpr int kSpringCooldown = 60;
inline constexpr int kSpringCost = 2;
inline constexpr int kBatteryEnergy = 5;

struct Placed {
  int row = 0, col = 0;
  std::string chain;
  int level = 1;
};

struct Cell {
  int row = 0, col = 0;
};

/// One task: the items it asks for, as chain and level.
using TaskAsk = std::vector<std::pair<std::string, int>>;

struct GameSetup {
  int rows = 3, cols = 3;
  /// Every other cell starts unlocked.
  std::vector<Cell> halfLocked = {};
  std::vector<Cell> locked = {};
  std::vector<Placed> items = {};
  /// Pushed in order: the last ends on top.
  std::vector<std::string> stack = {};
  std::vector<TaskAsk> tasks = {{{"Gem", 4}, {"Stone", 1}}, {{"Gem", 4}, {"Stone", 1}}, {{"Gem", 4}, {"Stone", 1}}};
  int maxEnergy = 10;
  int restoreDuration = 10;
};

inline Json CatalogueJson(const std::vector<TaskAsk>& asks) {
  Json gems = Json::array();
  for (int level = 1; level <= 4; ++level)
    gems.push_back({{"level", level}, {"icon", "💎"}, {"isRecyclable", true}, {"recycleAmount", level}});
  Json tasks = Json::array();
  for (size_t i = 0; i < asks.size(); ++i) {
    Json requirements = Json::array();
    for (const auto& [chain, level] : asks[i]) requirements.push_back({{"chain", chain}, {"level", level}});
    tasks.push_back({{"id", static_cast<int>(i) + 1},
                     {"requirements", requirements},
                     {"reward",
                      {{"text", "+10 Health"},
                       {"icon", "❤️"},
                       {"statModifier", {{"statName", "Health"}, {"operationName", "Add"}, {"value", 10}}}}}});
  }
  const Json spring = {{"table", Json::array({{{"chain", "Gem"}, {"level", 1}, {"weight", 1}}})},
                       {"maxGenerated", kSpringCycle},
                       {"cooldownTime", kSpringCooldown},
                       {"reqEnergy", kSpringCost}};
  return {{"chains",
           Json::array({{{"name", "Gem"}, {"type", "Resource"}, {"entries", gems}},
                        {{"name", "Rock"},
                         {"type", "Resource"},
                         {"entries", Json::array({{{"level", 1}, {"icon", "🪨"}, {"isRecyclable", true},
                                                   {"recycleAmount", 2}}})}},
                        {{"name", "Stone"},
                         {"type", "Resource"},
                         {"entries", Json::array({{{"level", 1}, {"icon", "🗿"}}})}},
                        {{"name", "Spring"},
                         {"type", "Generator"},
                         {"entries", Json::array({{{"level", 1}, {"icon", "⛲"}, {"generator", spring}}})}},
                        {{"name", "Battery"},
                         {"type", "Energy"},
                         {"entries", Json::array({{{"level", 1},
                                                   {"icon", "🔋"},
                                                   {"consumable", {{"amount", kBatteryEnergy}}}}})}}})},
          {"tasks", tasks}};
}

inline Json BoardJson(const GameSetup& setup) {
  auto listed = [](const std::vector<Cell>& cells, int row, int col) {
    for (const Cell& cell : cells)
      if (cell.row == row && cell.col == col) return true;
    return false;
  };
  Json unlocked = Json::array(), halfLocked = Json::array(), items = Json::array(), stack = Json::array();
  for (int row = 0; row < setup.rows; ++row)
    for (int col = 0; col < setup.cols; ++col)
      if (!listed(setup.halfLocked, row, col) && !listed(setup.locked, row, col))
        unlocked.push_back({{"row", row}, {"col", col}});
  for (const Cell& cell : setup.halfLocked) halfLocked.push_back({{"row", cell.row}, {"col", cell.col}});
  for (const Placed& item : setup.items)
    items.push_back({{"row", item.row}, {"col", item.col}, {"chain", item.chain}, {"level", item.level}});
  for (const std::string& chain : setup.stack) stack.push_back({{"chain", chain}, {"level", 1}});
  return {{"rowSize", setup.rows},
          {"colSize", setup.cols},
          {"unlockedTiles", unlocked},
          {"halfLockedTiles", halfLocked},
          {"boardItems", items},
          {"stackItems", stack},
          {"baseStats",
           {{"maxHealth", 100}, {"movementSpeed", 5}, {"blasterCapacity", 6},
            {"meleeDamage", 10}, {"blasterDamage", 5}, {"attackSpeed", 1}}},
          {"energy", {{"maxEnergy", setup.maxEnergy},
                      {"restoreDuration", setup.restoreDuration},
                      {"energyUsagePerLevel", 1}}}};
}

/// A whole content folder for `setup`, as the game binary reads it too.
inline void WriteContent(const std::filesystem::path& folder, const GameSetup& setup) {
  const std::filesystem::path shipped = MERGE_ARENA_SOURCE_CONTENT_DIR;
  Json catalogue = CatalogueJson(setup.tasks);
  tutorial_test::AddTutorialChains(catalogue);
  std::ofstream(folder / "catalogue.json") << catalogue.dump();
  std::ofstream(folder / "tutorial.json") << tutorial_test::kTestTutorial;
  std::ofstream(folder / "board.json") << BoardJson(setup).dump();
  std::ofstream(folder / "audio.json") << "{}";  // the autoplayer plays silently
  for (const char* file : {"animations.json", "services.json", "character.json"})
    std::filesystem::copy_file(shipped / file, folder / file, std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "enemies.json") << kTestEnemies;
  std::ofstream(folder / "levels.json") << kTestLevels;
}

struct AutoplayGame : Harness {
  TempDir contentDir;
  LogCapture log;
  GameContent content;
  MainSceneObjects made;
  Autoplayer player;

  explicit AutoplayGame(const GameSetup& setup) {
    WriteContent(contentDir.path, setup);
    GameContentLoad loaded = LoadGameContent(contentDir.path);
    for (const ContentError& error : loaded.errors) ADD_FAILURE() << FormatContentError(error);
    if (loaded.content) content = std::move(*loaded.content);
    clock.SetFollowsSimulation(true);
    settings.SetInt(MergeSystem::kMergeTutorialKey, 1);
    settings.SetFloat(LevelManager::kCurrentLevelKey, 1);
    engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [this](Scene& scene) { made = BuildMainScene(scene, content); });
    engine.scenes().LoadNow(MainScene::kBuildIndex);
  }

  /// The autoplayer plays `seconds` of frames.
  void Play(double seconds) {
    const double end = engine.time().unscaledTime + seconds - 1e-9;
    while (engine.time().unscaledTime < end) {
      QueueDueInput(player, engine);
      Step();
    }
  }

  /// The autoplayer's log lines, without the "Autoplay: " in front, from the first after
  /// it opened the board.
  std::vector<std::string> Moves() const {
    std::vector<std::string> moves;
    for (const std::string& line : log.Infos())
      if (line.rfind("Autoplay: ", 0) == 0 && line != kOpenBoardLine) moves.push_back(line.substr(10));
    return moves;
  }
  static constexpr const char* kOpenBoardLine = "Autoplay: open the merge board";

  /// "Gem 2" for the item on a cell, "" for none.
  std::string ItemAt(int row, int col) const {
    const MergeItem* item = made.board->GetTileAt(row, col)->GetItemInTile();
    return item ? item->GetItemName() + " " + std::to_string(item->GetItemLevel()) : "";
  }
  int ItemCount() const {
    int count = 0;
    for (int row = 0; row < made.board->GetRowSize(); ++row)
      for (int col = 0; col < made.board->GetColSize(); ++col) count += !ItemAt(row, col).empty();
    return count;
  }
  int Energy() const { return made.energy->totalEnergy(); }
  const std::vector<int>& Completed() const { return made.tasks.taskSystem->completedTaskIDs; }
};

}  // namespace autoplay_test
