/*
 * Runs the merge board and its tasks on whatever saves lie in the scratch folder, for a few frames
 * and a quit, then checks that the two save files can still be read. The scene builder is
 * registered first and called through the scene load. The database is shared by all runs in the
 * process, while the engine, clock and settings are new for each.
 */
#include "merge_side.h"

#include <memory>

#include "app/scenes/merge_board_scene.h"
#include "app/scenes/merge_tasks_scene.h"
#include "fuzz_input.h"
#include "merge/merge_board.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/clock.h"
#include "platform/io/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "saved_files.h"
#include "tasks/merge_task_system.h"

namespace fuzz {

namespace {

// The first frame loads and saves; the next ones run what the loads started.
constexpr int kFrames = 3;

void BuildMergeSide(Scene& scene) {
  const GameContent& content = ShippedContent();
  static const auto database =
      std::make_shared<const MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);
  Scene::BuildScope build(scene);
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>()->size = ReferenceCanvas::kSize;
  const MergeBoardObjects board =
      BuildMergeBoard(scene, {.view = canvas, .content = &content.merge.board, .database = database});
  // The tasks take the board, input and energy that building the board returned, so the board has
  // to come first.
  BuildMergeTasks(scene, {.canvas = canvas,
                          .board = board.board,
                          .input = board.input,
                          .energy = board.energy,
                          .database = database,
                          .baseStats = content.merge.board.baseStats});
}

}  // namespace

void StartMergeSide() {
  Storage storage(ScratchFolder());
  {
    // This block destroys the engine, clock and settings before the checks below, while the
    // storage they use outlives them.
    Settings settings(storage);
    Clock clock(DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0);
    clock.SetFollowsSimulation(true);
    Engine engine(clock, storage, settings, 1);
    engine.scenes().Register(0, "MergeSide", BuildMergeSide);
    engine.scenes().LoadNow(0);
    for (int i = 0; i < kFrames; ++i) engine.Frame(1.0 / 60);
    engine.Quit();
  }
  ExpectReadable<MergeBoardSaveObj>(storage, MergeBoard::saveFileName);
  ExpectReadable<MergeSystemSaveObj>(storage, MergeTaskSystem::saveFileName);
}

}  // namespace fuzz
