// MergeSystem.data read where the game reads it: the first frame of the task side as the
// scene builder makes it (cards, task system, coordinator, stats) over the shipped
// catalogue, beside a board, then a quit. Every completed task is replayed into the stats.
// A scene per input is slow; merge_system_data_fuzz takes the record reader alone through
// many more.

#include <memory>
#include <string_view>

#include "app/scenes/main_scene.h"
#include "app/scenes/merge_tasks_scene.h"
#include "fuzz_input.h"
#include "merge/board_fixture.h"
#include "saved_files.h"
#include "tasks/merge_task_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const GameContent& content = fuzz::ShippedContent();
  static const auto database =
      std::make_shared<const MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);
  Harness game;
  game.engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName, [&](Scene& scene) {
    board_test::BuiltBoard board = board_test::BuildBoard(scene, content.merge.board, database);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>()->size = {MainScene::kCanvasWidth, MainScene::kCanvasHeight};
    BuildMergeTasks(scene, {.canvas = canvas,
                            .board = board.board,
                            .database = database,
                            .baseStats = content.merge.board.baseStats,
                            .cardsCentre = MergeScreenStyle::CardsCentre(),
                            .statsCentre = MergeScreenStyle::StatPanelCentre()});
  });
  game.storage.WriteAll(MergeTaskSystem::saveFileName, std::string_view(reinterpret_cast<const char*>(data), size));
  game.engine.scenes().LoadNow(MainScene::kBuildIndex);
  game.Step(3);
  game.engine.Quit();
  fuzz::ExpectReadable<MergeSystemSaveObj>(game.storage, MergeTaskSystem::saveFileName);
  fuzz::ExpectReadable<MergeBoardSaveObj>(game.storage, MergeBoard::saveFileName);
  return 0;
}
