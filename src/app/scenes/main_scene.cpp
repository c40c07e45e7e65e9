#include "app/scenes/main_scene.h"

#include <vector>

#include "app/scenes/character_scene.h"
#include "app/scenes/merge_board_scene.h"
#include "app/scenes/merge_view_scene.h"
#include "app/scenes/ui_builder.h"
#include "merge/merge_input.h"
#include "platform/ui/reference_canvas.h"
#include "ui/merge_view.h"
#include "ui/view_controller.h"
#include "ui/view_manager.h"
#include "widgets/audio_manager.h"

MainSceneObjects BuildMainScene(Scene& scene, const GameContent& content) {
  Scene::BuildScope build(scene);
  UiBuilder ui(scene);
  const BoardContent& boardContent = content.merge.board;
  MainSceneObjects made;
  made.database = std::make_shared<MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);

  made.canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  made.view = BuildMergeViewObject(scene, made.canvas);

  const MergeBoardObjects board =
      BuildMergeBoard(scene, {.view = made.view, .content = &boardContent, .database = made.database});
  made.boardArea = board.area;
  made.board = board.board;
  made.stack = board.stack;
  made.energy = board.energy;
  made.input = board.input;

  made.tasks = BuildMergeTasks(scene, {.canvas = made.view,
                                       .board = made.board,
                                       .input = made.input,
                                       .energy = made.energy,
                                       .database = made.database,
                                       .baseStats = boardContent.baseStats});
  made.mergeView = BuildMergeView(scene, made.view, made.tasks.statPanel, made.database);
  made.board->stackBlockedEvent.Subscribe([view = Ref<MergeView>(made.mergeView)] {
    if (MergeView* shown = view.Get()) shown->DisplayWarningMessage(MergeView::kStackBlockedText);
  });

  // Dragged items ride on a layer above everything else of the screen.
  made.input->heldItemHolder = ui.Panel("HeldItems", made.view, {0, 0}, {0, 0}, UiBuilder::kTopLeft);

  made.viewController = scene.CreateObject("ViewController")
                            ->AddComponent<ViewController>(Ref<View>(made.mergeView),
                                                           std::vector<Ref<View>>{made.mergeView});
  // The board is on screen from the start, so its music starts with the first frame.
  made.audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(content.sounds);
  made.audio->Invoke([audio = made.audio] { audio->Play("MergeBackground"); }, 0);
  // After the merge side, so that the first level's character already has the replayed stats.
  made.battle = BuildBattleScene(scene, content.battle, content.animations);
  made.battleCamera = BuildCharacterScene(scene, content, *made.battle.levelManager);

  // Made last, the hub has its first frame after everyone else's: the board is loaded, the
  // energy caught up and the completed tasks replayed, so the stats it shows first are final.
  made.viewManager = scene.CreateObject("ViewManager")->AddComponent<ViewManager>();
  ViewManager& hub = *made.viewManager;
  hub.viewController = made.viewController;
  hub.characterSetup = made.tasks.characterSetup;
  hub.mergeInput = made.input;
  hub.mergeSystem = made.tasks.mergeSystem;
  hub.mergeBoard = made.board;
  return made;
}
