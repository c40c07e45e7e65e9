/*
 * Builds the fixed widgets of the merge screen and stores pointers to them in the MergeView
 * component, which works them from then on. BuildMergeViewObject comes first and makes the bare
 * view with its backdrop, under which the caller can put the board and the tasks. BuildMergeView
 * follows once the stat panel and the merge system exist, and runs one helper for each widget. The
 * helpers' order is also the drawing order, with later widgets on top. BuildEnergyPill knows
 * nothing of MergeView, so it can put the same pill under another parent.
 */
#include "app/scenes/merge_view_scene.h"

#include <utility>

#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "tasks/recycle_undo.h"
#include "tasks/stat_panel.h"
#include "ui/info_panel.h"
#include "ui/merge_view.h"
#include "widgets/custom_button.h"
#include "widgets/flight.h"
#include "widgets/warning_message.h"

namespace {

using Style = MergeScreenStyle;

// Takes the plain pill and adds what only this view needs: the bounce, and the pointers through
// which the view updates the amount and the timer.
void BuildEnergy(Scene& scene, GameObject* view, MergeView& mergeView) {
  const EnergyPill pill = BuildEnergyPill(scene, view, Style::Energy::kCentre);
  mergeView.energyBounceFeedback = UiBuilder(scene).Bounce(*pill.root, Style::Energy::kBounce);
  mergeView.energyAmountTxt = pill.amount;
  mergeView.energyTimerTxt = pill.timer;
  mergeView.energyPill = pill.root->GetComponent<RectTransform>();
}

// Built last, so the "+N" flies over everything else of the view.
void BuildEnergyGain(UiBuilder& ui, GameObject* view, MergeView& mergeView) {
  using Look = Style::EnergyGain;
  // A radius of half the height gives round ends: a pill 80 high gets 40.
  Image* pill = ui.Picture("EnergyGain", view, {0, 0}, Look::kSize, Sprite::RoundedRectangle(Look::kSize.y / 2),
                           Look::kColor);
  GameObject& root = pill->gameObject();
  mergeView.energyGainLabel = ui.Label("Amount", &root, {0, 0}, Look::kSize, Look::kText);
  // The flight is on the pill's root, so the label, being its child, travels along.
  Flight* flight = root.AddComponent<Flight>();
  flight->duration = Look::kSeconds;
  flight->arcHeight = Look::kArcHeight;
  root.SetActive(false);
  mergeView.energyGainFlight = flight;
}

// A round button whose picture, icon and press effect all hang on the disc's object.
void BuildMainMenuButton(UiBuilder& ui, GameObject* view, MergeView& mergeView) {
  using Look = Style::MainMenuButton;
  const float side = Look::kSide, icon = side * Look::kIconShare;
  // RaisedPanel adds the shadow as a separate object, "MainMenuButtonShadow". The tutorial scene
  // looks up both by name to hide them, so a new name has to be changed there too.
  Image* disc = ui.RaisedPanel("MainMenuButton", view, Look::kCentre, {side, side}, Sprite::Named("Circle"),
                               Style::kNavy, Style::kShadow);
  disc->raycastTarget = true;
  ui.Picture("Icon", &disc->gameObject(), {0, 0}, {icon, icon}, Sprite::Glyph(Look::kIcon));
  mergeView.mainMenuButton = ui.PressButton(disc->gameObject(), Look::kPress);
}

// Where the recycle button was, for a few seconds after a recycle.
void BuildRecycleUndo(UiBuilder& ui, GameObject& panel, MergeSystem* mergeSystem) {
  using Look = Style::InfoPanel;
  // Same x and side as the recycle button, so it covers that button exactly when it shows.
  Image* back = ui.Picture("UndoButton", &panel, {Look::kButtonX, 0}, {Look::kButtonSide, Look::kButtonSide},
                           Sprite::RoundedRectangle(Look::kButtonCornerRadius), Style::kGold);
  back->raycastTarget = true;
  CustomButton* button = ui.PressButton(back->gameObject(), Look::kButtonPress);
  Text* label = ui.Label("Label", &back->gameObject(), {0, 0}, {Look::kButtonSide, Look::kButtonSide}, Look::kUndoText);
  // The component sits on the panel and not on the button, so it does not go inactive when the
  // button is hidden.
  RecycleUndo* undo = panel.AddComponent<RecycleUndo>();
  undo->mergeSystem = mergeSystem;
  undo->undoButton = button;
  undo->label = label;
  undo->window = Look::kUndoSeconds;
}

// Builds the recycle button and the text lines first, then adds the InfoPanel component and hands
// it the finished widgets. The undo button comes last, so that it lies over the recycle button.
void BuildInfoPanel(UiBuilder& ui, GameObject* view, MergeView& mergeView,
                    std::shared_ptr<const MergeDatabase> database, MergeSystem* mergeSystem) {
  using Look = Style::InfoPanel;
  // The shadow becomes a sibling named "InfoPanelShadow", and the tutorial scene relies on that
  // name to move it along with the panel.
  Image* back = ui.RaisedPanel("InfoPanel", view, Look::kCentre, Look::kSize,
                               Sprite::RoundedRectangle(Look::kCornerRadius), Style::kPanel, Style::kShadow);
  GameObject& root = back->gameObject();

  // The icon's size follows from the disc's: a disc of 100 with a share of 0.6 gives an icon of
  // 60.
  const float button = Look::kButtonSide, disc = Look::kDiscSide, icon = disc * Look::kIconShare;
  Image* recycle = ui.Picture("RecycleButton", &root, {Look::kButtonX, 0}, {button, button},
                              Sprite::RoundedRectangle(Look::kButtonCornerRadius), Style::kNavy);
  recycle->raycastTarget = true;
  GameObject& recycleObject = recycle->gameObject();
  // The disc, the labels and the energy icon are all children of the recycle button, so they move
  // and hide with it.
  Image* discImage = ui.Picture("Disc", &recycleObject, {0, Look::kDiscY}, {disc, disc}, Sprite::Named("Circle"));
  ui.Picture("Icon", &discImage->gameObject(), {0, 0}, {icon, icon}, Sprite::Glyph(Look::kIcon));
  Text* amount = ui.Label("Amount", &recycleObject, {0, Look::kAmountY}, Look::kAmountSize, Look::kAmountText);
  // The amount label stays empty for 0; this one says so instead, beside the energy icon.
  Text* zero = ui.Label("ZeroAmount", &recycleObject, {0, Look::kAmountY}, Look::kAmountSize, Look::kAmountText);
  zero->text = "+0";
  ui.Picture("EnergyIcon", &recycleObject, {Look::kEnergyIconX, Look::kAmountY},
             {Look::kEnergyIconSide, Look::kEnergyIconSide}, Sprite::Glyph(Style::Energy::kCoinIcon));
  CustomButton* pressButton = ui.PressButton(recycleObject, Look::kButtonPress);

  // The text lines share one x and one width and differ only in y and height, which keeps them in
  // a single column.
  Text* primary = ui.Label("PrimaryDescr", &root, {Look::kTextX, Look::kPrimaryY},
                           {Look::kTextWidth, Look::kPrimaryHeight}, Look::kPrimaryText);
  Text* secondary = ui.Label("SecondaryDescr", &root, {Look::kTextX, Look::kSecondaryY},
                             {Look::kTextWidth, Look::kSecondaryHeight}, Look::kSecondaryText);
  Text* level = ui.Label("LevelDescr", &root, {Look::kTextX, Look::kLevelY}, {Look::kTextWidth, Look::kLevelHeight},
                         Look::kLevelText);

  InfoPanel* panel = root.AddComponent<InfoPanel>();
  panel->primaryDescrLabel = primary;
  panel->secondaryDescrLabel = secondary;
  panel->recycleAmountLabel = amount;
  panel->recycleButton = pressButton;
  panel->levelLabel = level;
  panel->zeroAmountLabel = zero;
  panel->stateLabel = ui.Label("StateDescr", &root, {Look::kTextX, Look::kStateY},
                               {Look::kTextWidth, Look::kStateHeight}, Look::kStateText);
  // The last use of the parameter, so the pointer is moved; nothing below may read it.
  panel->database = std::move(database);
  mergeView.infoPanel = panel;
  BuildRecycleUndo(ui, root, mergeSystem);
}

// The banner lets the pointer through to the board.
void BuildWarning(UiBuilder& ui, GameObject* view, MergeView& mergeView) {
  using Look = Style::Warning;
  GameObject* root = ui.Panel("WarningMessage", view, Look::kCentre, Look::kSize);
  // The group is on the banner's root and thus covers the background and the text; WarningMessage
  // gets it to treat the two as one.
  CanvasGroup* group = root->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  // The background goes on the root itself and not on a child, so the text is drawn over it.
  ui.AddPicture(*root, Sprite::RoundedRectangle(Look::kCornerRadius), Look::kColor);
  Text* text = ui.Label("Text", root, {0, 0}, Look::kTextSize, Look::kText);
  WarningMessage* warning = root->AddComponent<WarningMessage>();
  warning->warningText = text;
  warning->canvasGroup = group;
  warning->duration = Look::kDuration;
  mergeView.warningMessage = warning;
}

}  // namespace

// Builds the pill without any behaviour: the amount, the timer and a bounce, if wanted, are up to
// the caller.
EnergyPill BuildEnergyPill(Scene& scene, GameObject* parent, Vec2 centre) {
  using Look = Style::Energy;
  UiBuilder ui(scene);
  Image* pill = ui.RaisedPanel("Energy", parent, centre, Look::kSize, Sprite::RoundedRectangle(Look::kCornerRadius),
                               Style::kNavy, Style::kShadow);
  GameObject& root = pill->gameObject();
  // The coin's icon is sized as a share of the coin, so a change to kCoinSide scales both.
  const float coin = Look::kCoinSide, icon = coin * Look::kCoinIconShare;
  Image* disc = ui.Picture("Coin", &root, {Look::kCoinX, 0}, {coin, coin}, Sprite::Named("Circle"), Style::kGold);
  ui.Picture("Icon", &disc->gameObject(), {0, 0}, {icon, icon}, Sprite::Glyph(Look::kCoinIcon));
  Text* amount =
      ui.Label("Amount", &root, {Look::kTextX, Look::kAmountY}, {Look::kTextWidth, Look::kAmountHeight}, Look::kAmountText);
  Text* timer =
      ui.Label("Timer", &root, {Look::kTextX, Look::kTimerY}, {Look::kTextWidth, Look::kTimerHeight}, Look::kTimerText);
  // The order must match the fields of EnergyPill. Both labels are Text pointers, so swapping them
  // would compile and show the amount in the timer's place.
  return {&root, amount, timer};
}

GameObject* BuildMergeViewObject(Scene& scene, GameObject* canvas) {
  UiBuilder ui(scene);
  GameObject* view = ui.Panel(MergeViewScene::kViewName, canvas, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  // The backdrop is the view's first child, so everything added later is drawn over it.
  ui.Backdrop(view, Style::Sky::kTop, Style::Sky::kBottom, Style::Sky::kBands);
  return view;
}

// Call it once for a view, after the board and the tasks: it adds the MergeView component, and its
// widgets are drawn over what the view already holds.
MergeView* BuildMergeView(Scene& scene, GameObject* view, StatPanel* statPanel,
                          std::shared_ptr<const MergeDatabase> database, MergeSystem* mergeSystem) {
  UiBuilder ui(scene);
  MergeView* mergeView = view->AddComponent<MergeView>();
  mergeView->statPanel = statPanel;
  BuildMainMenuButton(ui, view, *mergeView);
  BuildEnergy(scene, view, *mergeView);
  // The database pointer is handed on here and is empty afterwards, so a later helper that needs
  // it has to get it before this line.
  BuildInfoPanel(ui, view, *mergeView, std::move(database), mergeSystem);
  BuildWarning(ui, view, *mergeView);
  BuildEnergyGain(ui, view, *mergeView);
  return mergeView;
}
