/*
 * Assembles the tutorial screen from the builders of the merge screen, putting in its own board,
 * input and task system through callbacks, and lays the phase overlays and the home button on top.
 * BuildMergeTutorialScene works in a fixed order, as each step needs pointers from earlier ones:
 * view, board, tasks, merge view, overlays, then the fields of the tutorial input. JoinScreen
 * comes after these and subscribes the view to the energy, selection, recycle and stat events.
 * Filling the energy pill and applying the sound switches are put off with Invoke and a delay of
 * 0.
 */
#include "app/scenes/merge_tutorial_scene.h"

#include <memory>
#include <string>

#include "app/scenes/merge_board_scene.h"
#include "app/scenes/merge_screen_style.h"
#include "app/scenes/merge_tasks_scene.h"
#include "app/scenes/merge_view_scene.h"
#include "app/scenes/ui_builder.h"
#include "merge/energy_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/settings.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/portrait_fit.h"
#include "platform/ui/reference_canvas.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "tasks/stat_panel.h"
#include "tutorial/merge_board_tutorial.h"
#include "tutorial/merge_input_tutorial.h"
#include "tutorial/merge_task_system_tutorial.h"
#include "ui/info_panel.h"
#include "ui/merge_view.h"
#include "ui/view_manager.h"
#include "widgets/audio_manager.h"
#include "widgets/custom_button.h"
#include "widgets/pointing_hand.h"

namespace {

using Style = MergeScreenStyle;

// What the tutorial adds to the merge screen.
struct Look {
  /// The instruction banner lies over the board's two bottom rows, away from the steps.
  static constexpr float kBannerRows = 2;
  // One margin is left free on either side: a margin of 40 makes the banner 80 narrower than the
  // canvas.
  static constexpr float kBannerWidth = ReferenceCanvas::kWidth - 2 * Style::kMargin;
  static constexpr float kBannerCornerRadius = 40;
  static constexpr Color kBanner{0.12f, 0.14f, 0.28f, 0.92f};
  static constexpr TextStyle kText{50, true, {1.0f, 0.92f, 0.55f, 1}};
  static constexpr float kTextPadding = 36;
  /// The hand rests above its target, pointing down at it.
  static constexpr const char* kHand = "👇";
  static constexpr float kHandSide = 120;
  // The y axis runs downwards on this canvas, so a negative y lifts the hand.
  static constexpr Vec2 kHandOffset{0, -80};
  static constexpr Vec2 kHomeSize{420, 150};
  // Half of kHomeSize.y, which makes the button's ends half circles; change the two together.
  static constexpr float kHomeCornerRadius = 75;
  static constexpr const char* kHomeIcon = "🏠";
  static constexpr float kHomeIconSide = 90;
  static constexpr TextStyle kHomeText{60, true, Color::White()};
  static constexpr BounceStyle kHomePress{-0.1f, 0.2f};
};

// One phase's overlay: the banner with its instruction and the pointing hand. It lets the
// pointer through and starts hidden; its phase shows it.
GameObject* BuildOverlay(UiBuilder& ui, GameObject* canvas, std::string_view phase, const TutorialOverlay& content,
                         Vec2 bannerCentre, float bannerHeight) {
  // The phase is a string_view, which cannot be appended to a literal directly, hence the
  // std::string.
  GameObject* root = ui.Panel("Tutorial" + std::string(phase), canvas, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  // One group on the root covers the banner, its text and the hand together.
  root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  const Vec2 bannerSize{Look::kBannerWidth, bannerHeight};
  Image* banner = ui.Picture("Banner", root, bannerCentre, bannerSize, Sprite::RoundedRectangle(Look::kBannerCornerRadius),
                             Look::kBanner);
  // The padding comes off both sides in both directions, 72 in all: a banner 300 high leaves 228
  // for the text.
  const Vec2 textSize = bannerSize - Vec2{2, 2} * Look::kTextPadding;
  ui.Label("Text", &banner->gameObject(), {0, 0}, textSize, Look::kText)->text = content.text;
  // A phase with no target gets a banner and no hand.
  if (!content.pointAt.empty()) {
    Image* hand = ui.Picture("Hand", root, {0, 0}, {Look::kHandSide, Look::kHandSide}, Sprite::Glyph(Look::kHand));
    PointingHand* pointer = hand->gameObject().AddComponent<PointingHand>();
    // The hand knows its target by name only, so renaming an object in one of the scene builders
    // can leave a phase's hand without its target.
    pointer->targetName = content.pointAt;
    pointer->image = hand;
    pointer->offset = Look::kHandOffset;
  }
  root->SetActive(false);
  return root;
}

// The button starts hidden, and its press component is not returned; callers reach it through the
// object.
GameObject* BuildHomeButton(UiBuilder& ui, GameObject* canvas, Vec2 centre) {
  Image* back =
      ui.Picture("HomeButton", canvas, centre, Look::kHomeSize, Sprite::RoundedRectangle(Look::kHomeCornerRadius), Style::kGreen);
  back->raycastTarget = true;
  GameObject& root = back->gameObject();
  ui.PressButton(root, Look::kHomePress);
  // Centres the icon in a square as high as the button at its left end: -210 + 75 = -135.
  const float iconX = -Look::kHomeSize.x / 2 + Look::kHomeSize.y / 2;
  ui.Picture("Icon", &root, {iconX, 0}, {Look::kHomeIconSide, Look::kHomeIconSide}, Sprite::Glyph(Look::kHomeIcon));
  // The label takes the room right of the icon. It starts at -135 + 45 = -90 and is 210 + 90 = 300
  // wide, so its centre is -90 + 150 = 60 and it ends at the button's right edge, 210.
  const float labelLeft = iconX + Look::kHomeIconSide / 2;
  const float labelWidth = Look::kHomeSize.x / 2 - labelLeft;
  ui.Label("Label", &root, {labelLeft + labelWidth / 2, 0}, {labelWidth, Look::kHomeSize.y}, Look::kHomeText)->text =
      "Home";
  root.SetActive(false);
  return &root;
}

// The info panel and its shadow under one object, so the recycle steps show and hide both.
GameObject* GatherInfoPanel(UiBuilder& ui, GameObject& view, InfoPanel& panel) {
  GameObject* area = ui.Panel("InfoPanelArea", &view, {0, 0}, {0, 0}, UiBuilder::kTopLeft);
  // The shadow is a sibling of the panel and is found by its name. It moves first, so that within
  // the area it is still drawn beneath the panel.
  if (Transform* shadow = view.transform().Find("InfoPanelShadow")) shadow->SetParent(&area->transform(), true);
  panel.transform().SetParent(&area->transform(), true);
  return area;
}

// What the navigation hub does for the merge screen of the main scene.
void JoinScreen(MergeView& view, MergeTutorialSceneObjects& made, MainMenuCharacterSetup& setup,
                const CharacterStats& baseStats) {
  // The view is made ready before anything is subscribed, so no event can reach it half set up.
  view.Initialize();
  view.Show();
  // The handlers hold a Ref and ask it for the object at each event, because an event may come
  // after its receiver is gone; Get then gives null and the event is dropped.
  Ref<MergeView> screen = &view;
  Ref<MergeSystem> system = made.mergeSystem;
  view.RecycleEvent.Subscribe([system] {
    if (MergeSystem* merge = system.Get()) merge->RecycleSelectedItem();
  });
  made.input->selectedItemEvent.Subscribe([screen](MergeItem* item) {
    if (MergeView* v = screen.Get()) v->UpdateInfoPanel(item);
  });
  EnergyManager& energy = *made.energy;
  energy.energyUpdatedEvent.Subscribe([screen](int amount, float duration) {
    if (MergeView* v = screen.Get()) v->UpdateEnergy(amount, duration);
  });
  energy.timerUpdatedEvent.Subscribe([screen](const std::string& timer) {
    if (MergeView* v = screen.Get()) v->UpdateTimer(timer);
  });
  energy.energyUsedEvent.Subscribe([screen] {
    if (MergeView* v = screen.Get()) v->BounceEnergy();
  });
  // The sound is outside the view's check, so it does not depend on the view. The audio manager is
  // looked up when the event comes, as there may be none.
  energy.notEnoughEnergyEvent.Subscribe([screen] {
    if (MergeView* v = screen.Get()) {
      v->BounceEnergy();
      v->DisplayWarningMessage(ViewManager::kNotEnoughEnergyText);
    }
    if (AudioManager* audio = AudioManager::instance()) audio->Play(ViewManager::kCantGenerateSound);
  });
  // The energy is loaded on the store's first frame and a full store raises nothing, so the
  // pill is filled once that frame is over.
  Ref<EnergyManager> store = &energy;
  view.Invoke(
      [screen, store] {
        // Both are looked up again when the delayed call runs, and with either of them gone there
        // is nothing to fill.
        MergeView* v = screen.Get();
        EnergyManager* e = store.Get();
        if (!v || !e) return;
        v->UpdateEnergy(e->totalEnergy(), EnergyManager::kUpdateDuration);
        v->UpdateTimer(e->CountdownText());
      },
      0);
  // The panel shows the base stats until the first change event brings modified ones.
  view.SetStatFields(baseStats);
  Ref<MainMenuCharacterSetup> stats = &setup;
  // The event carries no values, so the handler asks the setup for them, and it leaves the panel
  // alone while there are none.
  setup.StatsChangedEvent.Subscribe([screen, stats] {
    MergeView* v = screen.Get();
    MainMenuCharacterSetup* s = stats.Get();
    if (v && s && s->GetModifiedStats()) v->UpdateStatFields(*s->GetModifiedStats());
  });
}

}  // namespace

// Returns pointers to the parts that callers need; the objects themselves live in the scene.
MergeTutorialSceneObjects BuildMergeTutorialScene(Scene& scene, const GameContent& content) {
  // Lives until the function returns, so all the parts are made within one scene build, as
  // BuildMergeTasks requires.
  Scene::BuildScope build(scene);
  UiBuilder ui(scene);
  const MergeTutorialContent& tutorial = content.mergeTutorial;
  // The tutorial's own grid and lists; the energy and the character are the game's.
  BoardContent boardContent = tutorial.board;
  // boardContent is a copy, so the loaded tutorial content is left unchanged.
  boardContent.baseStats = content.merge.board.baseStats;
  boardContent.energy = content.merge.board.energy;
  // One database, made from the game's own items and tasks, serves the board, the cards and the
  // info panel.
  auto database = std::make_shared<MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);
  MergeTutorialSceneObjects made;

  made.canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  GameObject* view = BuildMergeViewObject(scene, made.canvas);
  const MergeBoardObjects board = BuildMergeBoard(
      scene, {.view = view,
              .content = &boardContent,
              .database = database,
              .addBoard = [](GameObject& go) -> MergeBoard* { return go.AddComponent<MergeBoardTutorial>(); },
              .addInput = [](GameObject& go) -> MergeInput* { return go.AddComponent<MergeInputTutorial>(); }});
  // These casts are valid only because the callbacks above create exactly these types. Change a
  // callback's type and its cast together; the compiler will not notice a mismatch.
  made.board = static_cast<MergeBoardTutorial*>(board.board);
  made.input = static_cast<MergeInputTutorial*>(board.input);
  made.energy = board.energy;

  // The callback keeps its own share of the task and so does not refer back to content.
  const std::shared_ptr<const MergeTaskSO> task = tutorial.task;
  const MergeTasksObjects tasks = BuildMergeTasks(
      scene, {.canvas = view,
              .board = board.board,
              .input = board.input,
              .energy = board.energy,
              .database = database,
              .baseStats = boardContent.baseStats,
              .addTaskSystem = [task](GameObject& go) -> MergeTaskSystem* {
                MergeTaskSystemTutorial* system = go.AddComponent<MergeTaskSystemTutorial>();
                system->tutorialTask = task;
                return system;
              }});
  made.taskSystem = static_cast<MergeTaskSystemTutorial*>(tasks.taskSystem);
  made.mergeSystem = tasks.mergeSystem;
  // Has to follow BuildMergeTasks, which makes the stat panel and the merge system passed in here.
  MergeView* mergeView = BuildMergeView(scene, view, tasks.statPanel, database, tasks.mergeSystem);
  GameObject* infoPanelArea = GatherInfoPanel(ui, *view, *mergeView->infoPanel);
  // Added to the view after its other parts, so that what it holds is drawn over the board, the
  // cards and the panels.
  made.input->heldItemHolder = ui.Panel("HeldItems", view, {0, 0}, {0, 0}, UiBuilder::kTopLeft);

  const Style::BoardPlacement placed = Style::PlaceBoard(boardContent.rowSize, boardContent.colSize);
  const float bannerHeight = Look::kBannerRows * placed.cell;
  // The banner's lower edge meets the board's. With cells of 100 and a board 900 high starting at
  // y 600, the banner is 200 high and centred at 600 + 900 - 100 = 1400, so it covers 1300 to
  // 1500.
  const Vec2 bannerCentre{ReferenceCanvas::kCentre.x, placed.topLeft.y + placed.size.y - bannerHeight / 2};
  // Under the overlays, which let the pointer through to it, so the last one's hand shows.
  made.homeButton = BuildHomeButton(ui, made.canvas, placed.topLeft + placed.size * 0.5f);
  // The names, the contents and the built overlays share one index, so all three must be in the
  // same phase order.
  for (size_t i = 0; i < made.overlays.size(); ++i)
    made.overlays[i] =
        BuildOverlay(ui, made.canvas, MergeTutorialContent::kPhaseNames[i], tutorial.overlays[i], bannerCentre, bannerHeight);

  MergeInputTutorial& input = *made.input;
  input.taskSystemTutorial = made.taskSystem;
  // Listed in the order of kPhaseNames. The loop below takes its count from the overlays, so a new
  // phase needs its field added here at the matching place.
  Ref<GameObject>* overlayFields[] = {&input.phase0Obj,  &input.phase1Obj, &input.phase1_0Obj,
                                      &input.phase1_1Obj, &input.phase1_2Obj, &input.phase2Obj,
                                      &input.phase3Obj,  &input.phase4Obj, &input.phase5Obj};
  for (size_t i = 0; i < made.overlays.size(); ++i) *overlayFields[i] = made.overlays[i];
  input.homeButtonObj = made.homeButton;
  input.itemStackButton = board.stack->tapButton;
  input.recycleButton = mergeView->infoPanel->recycleButton;
  input.infoPanel = infoPanelArea;
  infoPanelArea->SetActive(false);

  // The way out is the last phase's home button; the merge view's own would lead nowhere here.
  for (const char* name : {"MainMenuButton", "MainMenuButtonShadow"})
    if (Transform* part = view->transform().Find(name)) part->gameObject().SetActive(false);
  // Its banners point at the portrait board, so it stays a portrait screen, whole and centred.
  made.canvas->AddComponent<PortraitFit>();

  made.audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(content.sounds);
  // Reads the input, the energy and the merge system from made, so those must be filled in by now.
  JoinScreen(*mergeView, made, *tasks.characterSetup, boardContent.baseStats);
  // The player's switches hold here too.
  const Settings& settings = scene.engine().settings();
  // made is a local, so the delayed call gets a copy of the pointer and not a reference to made.
  AudioManager* audio = made.audio;
  // A switch that was never saved counts as on: no "Music" key gives true, a stored 0 gives false,
  // a stored 1 gives true. The values are read now and applied when the call runs.
  audio->Invoke(
      [audio, music = !settings.HasKey("Music") || settings.GetInt("Music") != 0,
       sound = !settings.HasKey("Sound") || settings.GetInt("Sound") != 0] {
        // The switches come before Play, so a player who turned the music off does not hear it
        // start.
        if (!music) audio->DisableMusics();
        if (!sound) audio->DisableSounds();
        audio->Play("MergeBackground");
      },
      0);
  return made;
}
