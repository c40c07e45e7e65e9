#include "app/scenes/main_scene.h"

#include <vector>

#include "app/scenes/away_note_builder.h"
#include "app/scenes/character_scene.h"
#include "app/scenes/merge_board_scene.h"
#include "app/scenes/merge_screen_layout.h"
#include "app/scenes/merge_screen_style.h"
#include "app/scenes/merge_view_scene.h"
#include "app/scenes/screens_scene.h"
#include "app/scenes/ui_builder.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "character/camera_manager.h"
#include "merge/idle_merge_hint.h"
#include "merge/merge_input.h"
#include "merge/merge_target_light.h"
#include "platform/core/game_object.h"
#include "platform/ui/joystick.h"
#include "platform/ui/reference_canvas.h"
#include "tasks/merge_task_board.h"
#include "ui/fail_screen.h"
#include "ui/game_manager.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/merge_view.h"
#include "ui/settings_view.h"
#include "ui/success_screen.h"
#include "ui/view_controller.h"
#include "ui/view_manager.h"
#include "widgets/audio_manager.h"

namespace {
// The stick at the bottom of the battle view: a faint base the thumb rests in and the knob
// that follows it.
constexpr Vec2 kJoystickCentre{ReferenceCanvas::kWidth / 2, ReferenceCanvas::kHeight - 330};
constexpr float kJoystickSide = 340;
constexpr float kKnobSide = 150;
constexpr Color kJoystickBase{1, 1, 1, 0.22f};
constexpr Color kJoystickKnob{1, 1, 1, 0.75f};

Joystick* BuildJoystick(Scene& scene, GameObject* battleView) {
  UiBuilder ui(scene);
  Image* base = ui.Picture("Joystick", battleView, kJoystickCentre, {kJoystickSide, kJoystickSide},
                           Sprite::Named("Circle"), kJoystickBase);
  base->raycastTarget = true;
  Joystick* joystick = base->gameObject().AddComponent<Joystick>();
  Image* knob = ui.Picture("Knob", &base->gameObject(), {0, 0}, {kKnobSide, kKnobSide}, Sprite::Named("Circle"),
                           kJoystickKnob);
  joystick->SetHandle(&knob->gameObject());
  return joystick;
}
}  // namespace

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
  made.mergeView = BuildMergeView(scene, made.view, made.tasks.statPanel, made.database, made.tasks.mergeSystem);
  BuildTaskCelebration(scene, made.view, made.tasks);
  made.input->lockedTileTappedEvent.Subscribe([view = Ref<MergeView>(made.mergeView)](Tile* tile) {
    InfoPanel* panel = view ? view->infoPanel.Get() : nullptr;
    if (panel && tile) panel->DescribeLock(*tile);
  });
  made.tasks.taskBoard->RequirementTappedEvent.Subscribe(
      [view = Ref<MergeView>(made.mergeView)](const MergeItemBase& entry) {
        if (InfoPanel* panel = view ? view->infoPanel.Get() : nullptr) panel->DescribeRequirement(entry);
      });
  // Gains come from a tap (a recycle, a consumable), so the "+N" starts under the finger.
  made.energy->energyAddedEvent.Subscribe(
      [view = Ref<MergeView>(made.mergeView), input = Ref<MergeInput>(made.input)](int amount) {
        if (MergeView* shown = view.Get(); shown && input) shown->ShowEnergyGain(amount, input->PointerPosition());
      });
  made.board->stackBlockedEvent.Subscribe([view = Ref<MergeView>(made.mergeView)] {
    if (MergeView* shown = view.Get()) shown->DisplayWarningMessage(MergeView::kStackBlockedText);
  });

  made.awayNote = BuildAwayNote(scene, made.view, made.board, made.energy);

  // Only here: the tutorial's own drag takes one merge alone, which its pointing hand
  // shows. The hint rests under the view while another view is shown.
  made.input->heldItemLift = MergeScreenStyle::Item::kHeldLift;
  MergeTargetLight* light = scene.CreateObject("MergeTargetLight")->AddComponent<MergeTargetLight>();
  light->input = made.input;
  light->board = made.board;
  IdleMergeHint* hint = scene.CreateObject("IdleMergeHint", &made.view->transform())->AddComponent<IdleMergeHint>();
  hint->input = made.input;
  hint->board = made.board;

  // Dragged items ride on a layer above everything else of the screen.
  made.input->heldItemHolder = ui.Panel("HeldItems", made.view, {0, 0}, {0, 0}, UiBuilder::kTopLeft);
  made.view->AddComponent<MergeScreenLayout>();

  // The other views share the canvas with the merge view; one of them is shown at a time.
  const ScreenViews views = BuildScreens(scene, made.canvas, content.battle.character.character.emoji);
  made.joystick = BuildJoystick(scene, &views.inGame->gameObject());
  made.viewController = scene.CreateObject("ViewController")
                            ->AddComponent<ViewController>(
                                Ref<View>(views.mainMenu),
                                std::vector<Ref<View>>{views.mainMenu, made.mergeView, views.inGame, views.settings,
                                                       views.success, views.fail});
  made.audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(content.sounds);
  // After the merge side, so that the first level's character already has the replayed stats.
  made.battle = BuildBattleScene(scene, content.battle, content.animations);
  made.battleCamera = BuildCharacterScene(scene, content, *made.battle.levelManager);
  made.battle.levelManager->joystick = made.joystick;
  made.battle.levelManager->resourceAmountChangedEvent.Subscribe([view = Ref<InGameView>(views.inGame)](float total) {
    if (InGameView* battle = view.Get()) battle->SetCrystalAmount(total);
  });
  ManagerProvider& locator = *made.battle.provider;
  locator.joystick = made.joystick;
  locator.cameraService = made.battleCamera;
  made.gameManager = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  locator.gameManager = made.gameManager;

  // Made last, the hub has its first frame after everyone else's: the board is loaded, the
  // energy caught up and the completed tasks replayed, so the stats it shows first are final.
  made.viewManager = scene.CreateObject("ViewManager")->AddComponent<ViewManager>();
  ViewManager& hub = *made.viewManager;
  hub.viewController = made.viewController;
  hub.characterSetup = made.tasks.characterSetup;
  hub.mergeInput = made.input;
  hub.mergeSystem = made.tasks.mergeSystem;
  hub.mergeBoard = made.board;
  hub.levelManager = made.battle.levelManager;
  return made;
}
