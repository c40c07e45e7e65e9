/*
 * Builds the strip of task cards, the task and merge systems, the stat panel and the celebration
 * of a completed task, and joins them by setting each component's pointers. BuildMergeTasks makes
 * every part before the part that points at it: the task board, then the task system, the merge
 * system and the character setup. No card is built here. The board receives CardTemplate, and each
 * card made from it receives ReqItemTemplate, so both levels are created on demand.
 * BuildTaskCelebration reads the pointers that BuildMergeTasks returned, so it has to be called
 * afterwards.
 */
#include "app/scenes/merge_tasks_scene.h"

#include <iterator>
#include <string>

#include "app/scenes/level_badge_builder.h"
#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/rect_transform.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "tasks/merge_task_board.h"
#include "tasks/merge_task_card.h"
#include "tasks/merge_task_req_item.h"
#include "tasks/merge_task_system.h"
#include "tasks/stat_field.h"
#include "tasks/stat_panel.h"
#include "ui/task_celebration.h"
#include "widgets/custom_button.h"
#include "widgets/flight.h"

namespace {

using Style = MergeScreenStyle;

// One required item: its picture on a plain or, while the board holds it, lit tile.
Prefab ReqItemTemplate(const std::shared_ptr<const MergeDatabase>& database) {
  // The lambda keeps its own share of the database, so the catalogue stays alive for as long as
  // the prefab can still make items, whatever the caller does with its pointer.
  return Prefab{[database](Scene& scene, Transform* parent) {
    using Look = Style::ReqItem;
    UiBuilder ui(scene);
    const Vec2 size{Look::kSide, Look::kSide};
    GameObject* root = ui.TemplateRoot("ReqItem", parent, size);
    MergeTaskReqItem* reqItem = root->AddComponent<MergeTaskReqItem>();
    reqItem->bounceFeedback = ui.Bounce(*root, Look::kBounce);
    const Sprite tile = Sprite::RoundedRectangle(Look::kSide * Look::kCornerShare);
    // Pressed anywhere on it, lit or not, it tells where the item comes from.
    ui.AddPicture(*root, Sprite::Rectangle(), Color::Clear(), true);
    reqItem->button = ui.PressButton(*root, Look::kBounce);
    // Later children are drawn over earlier ones, so the order matters: the lit tile covers the
    // plain one, the icon lies on both, and the frost and the level badge come on top.
    reqItem->background = ui.Picture("Background", root, {0, 0}, size, tile, Look::kBackground);
    reqItem->highlightedImage = ui.Picture("Highlighted", root, {0, 0}, size, tile, Style::kHighlight);
    reqItem->icon = ui.Picture("Icon", root, {0, 0}, size * Look::kIconShare, Sprite::Glyph(""));
    Image* frost = ui.Picture("HalfLocked", root, {0, 0}, size, tile, Style::Tile::kHalfLockedFrost);
    const float chain = Look::kSide * Look::kHalfLockedChainShare;
    // The offset puts the chain flush with the tile's top left corner. With a tile of 100 and a
    // chain of 40 it is (40 - 100) / 2 = -30, so the chain spans -50 to -10 and its edge meets the
    // tile's edge at -50.
    ui.Picture("Chain", &frost->gameObject(), {(chain - Look::kSide) / 2, (chain - Look::kSide) / 2}, {chain, chain},
               Sprite::Glyph(Style::Tile::kChainIcon));
    // The chain is a child of the frost, so switching this one object shows or hides both.
    frost->gameObject().SetActive(false);
    reqItem->halfLockedMark = &frost->gameObject();
    const float level = Look::kSide * Style::LevelMark::kReqShare;
    reqItem->levelBadge = BuildLevelBadge(ui, root, LevelBadgeCorner(Look::kSide, level, {1, 1}), level, database);
    return root;
  }};
}

// A task card with its reward, an empty area for the required items and the "Complete" button.
// Calling this builds nothing: the lambda runs when the prefab is turned into an object, so each
// card gets parts of its own.
Prefab CardTemplate(const std::shared_ptr<const MergeDatabase>& database) {
  return Prefab{[database](Scene& scene, Transform* parent) {
    using Look = Style::Card;
    UiBuilder ui(scene);
    GameObject* root = ui.TemplateRoot("TaskCard", parent, Look::kSize);
    MergeTaskCard* card = root->AddComponent<MergeTaskCard>();
    const Sprite panel = Sprite::RoundedRectangle(Look::kCornerRadius);
    ui.Shadow("Shadow", root, {0, 0}, Look::kSize, panel, Style::kShadow);
    card->background = ui.Picture("Background", root, {0, 0}, Look::kSize, panel, Style::kPanel);
    card->icon = ui.Picture("RewardIcon", root, Look::kRewardIconCentre, {Look::kRewardIconSide, Look::kRewardIconSide},
                            Sprite::Glyph(""));
    card->rewardLabel =
        ui.Label("RewardLabel", root, Look::kRewardLabelCentre, Look::kRewardLabelSize, Look::kRewardText);

    // The area starts empty. The card holds both the area and the template, which is what it needs
    // to fill in the items of its task.
    GameObject* area = ui.Panel("ReqItems", root, {0, Look::kReqAreaY}, Look::kReqAreaSize);
    card->reqItemArea = area->GetComponent<RectTransform>();
    card->reqItemTemplate = ReqItemTemplate(database);

    Image* button = ui.Picture("Complete", root, Look::kButtonCentre, Look::kButtonSize,
                               Sprite::RoundedRectangle(Look::kButtonCornerRadius), Style::kGreen);
    // The picture must be a raycast target for presses to land on the button.
    button->raycastTarget = true;
    ui.Label("Label", &button->gameObject(), {0, 0}, Look::kButtonLabelSize, Look::kButtonText)->text = "Complete";
    card->completeTaskButton = ui.PressButton(button->gameObject(), Look::kButtonPress);
    // A new card offers no way to complete it; the button has to be activated through
    // completeTaskButton once the task allows it.
    button->gameObject().SetActive(false);
    return root;
  }};
}

// Lays the stat fields out in one centred row, with movement speed in the last slot, and adds the
// name tip that belongs to the panel.
StatPanel* BuildStatPanel(UiBuilder& ui, GameObject* canvas) {
  using Look = Style::StatPanel;
  Image* back = ui.RaisedPanel("StatPanel", canvas, Look::kCentre, Look::kSize,
                               Sprite::RoundedRectangle(Look::kCornerRadius), Style::kPanel, Style::kShadow);
  GameObject* root = &back->gameObject();
  StatPanel* panel = root->AddComponent<StatPanel>();

  // The index of the row's centre. Dividing by 2.0f keeps the half for an even count: 5 fields
  // give 2 and 4 give 1.5, so the outer fields lie equally far from the centre. The row is centred
  // only while kFieldCount equals the entries of kShown plus one for movement speed.
  const float middle = (Look::kFieldCount - 1) / 2.0f;
  auto addField = [&](size_t i, const std::string& objectName, const char* icon, const char* displayName) {
    // The index becomes a float before the subtraction, so fields left of the centre get a
    // negative x. With 5 fields of width 100, field 0 lies at -200 and field 4 at 200. The clear
    // picture fills the whole slot, so a press between icon and value counts too.
    Image* hit = ui.Picture(objectName, root, {(i - middle) * Look::kFieldWidth, 0},
                            {Look::kFieldWidth, Look::kSize.y}, Sprite::Rectangle(), Color::Clear());
    hit->raycastTarget = true;
    GameObject* go = &hit->gameObject();
    StatField* field = go->AddComponent<StatField>();
    field->statName = objectName;
    field->displayName = displayName;
    field->icon = ui.Picture("Icon", go, {0, Look::kIconY}, {Look::kIconSide, Look::kIconSide}, Sprite::Glyph(icon));
    field->textField = ui.Label("Value", go, {0, Look::kValueY}, Look::kValueSize, Look::kValueText);
    field->bounceFeedback = ui.Bounce(*go, Look::kBounce);
    field->nameButton = ui.PressButton(*go, Look::kPress);
    return field;
  };
  for (size_t i = 0; i < std::size(Look::kShown); ++i) {
    const Style::StatPanel::Shown& shown = Look::kShown[i];
    panel->statFields.emplace_back(addField(i, std::string(StatKindName(shown.kind)), shown.icon, shown.name));
  }
  // Movement speed is not in kShown or in statFields. It takes the index just after the last shown
  // stat, which places it at the right end of the row.
  panel->movementSpeedField =
      addField(std::size(Look::kShown), Look::kMovementObjectName, Look::kMovementIcon, Look::kMovementName);

  // The tip hangs under the canvas and not under the panel, so its centre is given in canvas
  // terms. A corner radius of half the height makes its ends round.
  Image* tip = ui.Picture("StatNameTip", canvas, Look::kTipCentre, Look::kTipSize,
                          Sprite::RoundedRectangle(Look::kTipSize.y / 2), Look::kTipColor);
  panel->nameTipLabel = ui.Label("Text", &tip->gameObject(), {0, 0}, Look::kTipSize, Look::kTipText);
  panel->nameTip = &tip->gameObject();
  tip->gameObject().SetActive(false);
  return panel;
}

}  // namespace

MergeTasksObjects BuildMergeTasks(Scene& scene, const MergeTasksWiring& wiring) {
  UiBuilder ui(scene);
  MergeTasksObjects made;

  // The strip has no size of its own; it carries the board component, and the cards go into the
  // sized area below it.
  GameObject* strip = ui.Panel("TaskBoard", wiring.canvas, {0, 0}, {0, 0});
  GameObject* cards = ui.Panel("TaskCards", strip, Style::Cards::kCentre, Style::Cards::kSize);
  made.taskBoard = strip->AddComponent<MergeTaskBoard>();
  made.taskBoard->taskCardsArea = cards;
  made.taskBoard->taskCardTemplate = CardTemplate(wiring.database);

  GameObject* taskObject = scene.CreateObject("MergeTaskSystem");
  // An empty callback means the standard task system. A callback has to add the component to the
  // object it is given and return it, since the pointer is used straight away.
  made.taskSystem =
      wiring.addTaskSystem ? wiring.addTaskSystem(*taskObject) : taskObject->AddComponent<MergeTaskSystem>();
  made.taskSystem->taskBoard = made.taskBoard;
  made.taskSystem->mergeDatabase = wiring.database;

  made.mergeSystem = scene.CreateObject("MergeSystem")->AddComponent<MergeSystem>();
  made.mergeSystem->board = wiring.board;
  made.mergeSystem->taskSystem = made.taskSystem;
  made.mergeSystem->mergeInput = wiring.input;
  made.mergeSystem->energyManager = wiring.energy;

  made.statPanel = BuildStatPanel(ui, wiring.canvas);
  made.characterSetup = scene.CreateObject("MainMenuCharacterSetup")->AddComponent<MainMenuCharacterSetup>();
  made.characterSetup->mergeSystem = made.mergeSystem;
  made.characterSetup->baseStats = wiring.baseStats;
  return made;
}

void BuildTaskCelebration(Scene& scene, GameObject* view, const MergeTasksObjects& tasks) {
  using Look = Style::Celebration;
  UiBuilder ui(scene);
  GameObject* check = ui.Panel("TaskCheck", view, {0, 0}, {Look::kDiscSide, Look::kDiscSide});
  // Lets presses reach whatever lies beneath the check mark while it shows.
  check->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  ui.Picture("Disc", check, {0, 0}, {Look::kDiscSide, Look::kDiscSide}, Sprite::Named("Circle"), Look::kDisc);
  ui.Picture("Check", check, {0, 0}, {Look::kCheckSide, Look::kCheckSide}, Sprite::Glyph(Look::kCheckIcon));
  check->SetActive(false);

  Image* icon = ui.Picture("RewardFlight", view, {0, 0}, {Look::kRewardSide, Look::kRewardSide}, Sprite::Glyph(""));
  // The flight sits on the icon's own object, which is therefore the object it moves.
  Flight* flight = icon->gameObject().AddComponent<Flight>();
  flight->duration = Look::kFlightSeconds;
  flight->arcHeight = Look::kArcHeight;
  icon->gameObject().SetActive(false);

  // The component gets an object of its own because the check mark and the reward icon both start
  // inactive, and a component on either would be inactive with it.
  TaskCelebration* celebration = scene.CreateObject("TaskCelebration", &view->transform())->AddComponent<TaskCelebration>();
  celebration->taskSystem = tasks.taskSystem;
  celebration->taskBoard = tasks.taskBoard;
  celebration->statPanel = tasks.statPanel;
  celebration->checkMark = check;
  celebration->rewardIcon = icon;
  celebration->rewardFlight = flight;
}
