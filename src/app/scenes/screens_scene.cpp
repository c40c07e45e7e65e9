/*
 * Builds the main menu, battle view, settings and two outcome screens in code, as trees of objects
 * under one canvas. Each build function makes a full-canvas view object, gives it the screen's
 * component and puts the widgets under it in drawing order, storing those the component needs in
 * its fields. Positions under a view count from its top-left corner, those inside a widget from
 * the widget's centre. BuildScreens runs the five builders in turn. No click handler is subscribed
 * here: the buttons are only made and handed over.
 */
#include "app/scenes/screens_scene.h"

#include <iterator>
#include <utility>

#include "app/scenes/merge_view_scene.h"
#include "app/scenes/screens_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/portrait_fit.h"
#include "ui/fail_screen.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/reward_box.h"
#include "ui/reward_panel.h"
#include "ui/settings_view.h"
#include "ui/success_screen.h"
#include "widgets/custom_button.h"
#include "widgets/progress_bar.h"

namespace {

using Style = ScreensStyle;
using Merge = MergeScreenStyle;

// The top-left pivot puts the view's origin in the canvas corner, so children can be placed
// straight at the style's canvas coordinates, y down.
GameObject* ViewObject(UiBuilder& ui, GameObject* canvas, const char* name) {
  return ui.Panel(name, canvas, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
}

/// A title with a soft shadow under it.
void Title(UiBuilder& ui, GameObject* view, float y, const char* text) {
  // The box spans the screen between the margins and is 1.3 times the font size high: 120 * 1.3 =
  // 156. The shadow label is made first, so the title is drawn over it, 8 units higher.
  const Vec2 size{Style::kWidth - 2 * Style::kMargin, Style::kTitleText.fontSize * 1.3f};
  TextStyle shadow = Style::kTitleText;
  shadow.color = Style::kTitleShadow;
  ui.Label("TitleShadow", view, {Style::kWidth / 2, y + Style::kTitleShadowDrop}, size, shadow)->text = text;
  ui.Label("Title", view, {Style::kWidth / 2, y}, size, Style::kTitleText)->text = text;
}

/// A press button named `name` at `centre`: its face, with the shadow under it, is a child,
/// so hiding or dimming the button takes the shadow along.
CustomButton* RaisedButton(UiBuilder& ui, GameObject* parent, const char* name, Vec2 centre, Vec2 size, Sprite face,
                           Color color, const BounceStyle& press, Image** faceImage) {
  // The root carries no image; it holds the button and its bounce, so a press scales face and
  // shadow together. With nothing to hit on the root, the face has to be the raycast target.
  GameObject* root = ui.Panel(name, parent, centre, size);
  Image* image = ui.RaisedPanel("Face", root, {0, 0}, size, std::move(face), color, Merge::kShadow);
  image->raycastTarget = true;
  *faceImage = image;
  return ui.PressButton(*root, press);
}

/// A wide pill button with `text` on it.
CustomButton* WideButton(UiBuilder& ui, GameObject* parent, const char* name, Vec2 centre, Color color,
                         const char* text) {
  using Look = Style::WideButton;
  Image* face = nullptr;
  CustomButton* button = RaisedButton(ui, parent, name, centre, Look::kSize, Sprite::RoundedRectangle(Look::kCornerRadius),
                                      color, Look::kPress, &face);
  ui.Label("Label", &face->gameObject(), {0, 0}, Look::kSize, Look::kText)->text = text;
  return button;
}

/// A round navy button with an emoji on it.
CustomButton* RoundButton(UiBuilder& ui, GameObject* parent, const char* name, Vec2 centre, const char* icon) {
  using Look = Style::RoundButton;
  const float side = Look::kSide, iconSide = side * Look::kIconShare;
  Image* face = nullptr;
  CustomButton* button =
      RaisedButton(ui, parent, name, centre, {side, side}, Sprite::Named("Circle"), Merge::kNavy, Look::kPress, &face);
  ui.Picture("Icon", &face->gameObject(), {0, 0}, {iconSide, iconSide}, Sprite::Glyph(icon));
  return button;
}

/// A full-screen image that lets the pointer through, drawn over what came before.
Image* Overlay(UiBuilder& ui, GameObject* view, const char* name, Color color) {
  return ui.Picture(name, view, ReferenceCanvas::kCentre, ReferenceCanvas::kSize, Sprite::Rectangle(), color);
}

// The pill's left edge lies on the margin and its centre on the row of the round settings button,
// as kTopLeft and kTopRight share one y.
void BuildMenuEnergy(Scene& scene, GameObject* view, MainMenuView& menu) {
  const Vec2 centre{Style::kMargin + Merge::Energy::kSize.x / 2, Style::RoundButton::kTopLeft.y};
  const EnergyPill pill = BuildEnergyPill(scene, view, centre);
  menu.energyAmountTxt = pill.amount;
  menu.energyTimerTxt = pill.timer;
}

// Each value label starts hidden and shows, with its icon, once the character has a value.
void BuildUpgrades(UiBuilder& ui, GameObject* view, MainMenuView& menu) {
  using Look = Style::MainMenu;
  // The order must follow Look::kUpgrades, since label i takes icon i: melee gets the dagger,
  // range the burst, max HP the heart and blasterCapaUpdate the gun. The static_assert compares
  // only the counts, so a swapped pair would compile and show the wrong icons.
  Ref<Text>* labels[] = {&menu.meleeAttackUpdate, &menu.rangeAttackUpdate, &menu.maxHPUpdate, &menu.blasterCapaUpdate};
  static_assert(std::size(labels) == std::size(Look::kUpgrades));
  for (size_t i = 0; i < std::size(labels); ++i) {
    const float left = Style::kMargin + Look::kUpgradeWidth * static_cast<float>(i);
    const float labelX = left + Look::kUpgradeIconSide + 16 + Look::kUpgradeLabelSize.x / 2;
    Text* label = ui.Label("Upgrade", view, {labelX, Look::kUpgradesY}, Look::kUpgradeLabelSize, Look::kUpgradeText);
    // The icon is a child of the label, so its x is from the label's centre. Measured from the
    // slot's left edge, the icon covers 8 to 72 and the text starts at 64 + 16 = 80, which leaves
    // 8 between them; the text box ends 8 short of the next slot.
    const float iconX = -Look::kUpgradeLabelSize.x / 2 - 8 - Look::kUpgradeIconSide / 2;
    ui.Picture("Icon", &label->gameObject(), {iconX, 0}, {Look::kUpgradeIconSide, Look::kUpgradeIconSide},
               Sprite::Glyph(Look::kUpgrades[i].icon));
    label->gameObject().SetActive(false);
    *labels[i] = label;
  }
}

}  // namespace

MainMenuView* BuildMainMenuView(Scene& scene, GameObject* canvas, const std::string& heroEmoji) {
  using Look = Style::MainMenu;
  UiBuilder ui(scene);
  GameObject* view = ViewObject(ui, canvas, ScreensScene::kMainMenuName);
  ui.Backdrop(view, Merge::Sky::kTop, Merge::Sky::kBottom, Merge::Sky::kBands);
  MainMenuView* menu = view->AddComponent<MainMenuView>();

  BuildMenuEnergy(scene, view, *menu);
  menu->settingsButton = RoundButton(ui, view, "SettingsButton", Style::RoundButton::kTopRight, Look::kSettingsIcon);
  Title(ui, view, Look::kTitleY, Look::kTitle);
  // The glow's radius of 300 just exceeds the 297 from the hero's centre to a corner of its 420
  // box, so the whole picture lies on the glow. The glow is made first to stay behind.
  ui.Picture("HeroGlow", view, Look::kHeroCentre, {Look::kHeroGlowSide, Look::kHeroGlowSide}, Sprite::Named("Circle"),
             Look::kHeroGlow);
  ui.Picture("Hero", view, Look::kHeroCentre, {Look::kHeroSide, Look::kHeroSide}, Sprite::Glyph(heroEmoji));
  BuildUpgrades(ui, view, *menu);

  menu->playButton = WideButton(ui, view, "PlayButton", {Style::kWidth / 2, Look::kPlayY}, Merge::kGreen, Look::kPlayText);
  // Play is dimmed, not hidden, while the energy is short.
  menu->playButton->gameObject().AddComponent<CanvasGroup>();
  menu->gearButton = WideButton(ui, view, "GearButton", {Style::kWidth / 2, Look::kGearY}, Style::kOrange, Look::kGearText);

  // Clear until the menu is shown, when it fades in from dark.
  menu->fadePanel = Overlay(ui, view, "Fade", Look::kFade.WithAlpha(0));
  return menu;
}

// No backdrop is built here, unlike in the other four views, so the view does not cover what is
// drawn behind it.
InGameView* BuildInGameView(Scene& scene, GameObject* canvas) {
  using Look = Style::Battle;
  UiBuilder ui(scene);
  GameObject* view = ViewObject(ui, canvas, ScreensScene::kInGameViewName);
  InGameView* battle = view->AddComponent<InGameView>();

  // Under everything else of the view, so the counters stay readable through a flash.
  Image* damage = Overlay(ui, view, "DamageOverlay", Look::kDamage);
  damage->gameObject().AddComponent<CanvasGroup>()->alpha = Look::kDamageStrength;
  battle->damagePanel = damage;

  Image* crystals = ui.RaisedPanel("Crystals", view, Look::kCrystalCentre, Look::kCrystalSize,
                                   Sprite::RoundedRectangle(Look::kCrystalSize.y / 2), Merge::kNavy, Merge::kShadow);
  // With a pill 250 wide and an icon of 76, iconX is -125 + 16 + 38 = -71. The text then runs from
  // -71 + 38 + 12 = -21 to 125 - 20 = 105, so its box is 126 wide, centred at 42, and the
  // left-aligned number starts right after the icon.
  const float iconX = -Look::kCrystalSize.x / 2 + 16 + Look::kCrystalIconSide / 2;
  ui.Picture("Icon", &crystals->gameObject(), {iconX, 0}, {Look::kCrystalIconSide, Look::kCrystalIconSide},
             Sprite::Glyph(Look::kCrystalIcon));
  const float textLeft = iconX + Look::kCrystalIconSide / 2 + 12, textRight = Look::kCrystalSize.x / 2 - 20;
  battle->crystalAmountText = ui.Label("Amount", &crystals->gameObject(), {(textLeft + textRight) / 2, 0},
                                       {textRight - textLeft, Look::kCrystalSize.y}, Look::kCrystalText);
  battle->SetCrystalAmount(0);

  Image* back = ui.RaisedPanel("ProgressBar", view, Look::kBarCentre, Look::kBarSize,
                               Sprite::RoundedRectangle(Look::kBarCornerRadius), Look::kBarBack, Merge::kShadow);
  ProgressBar* bar = back->gameObject().AddComponent<ProgressBar>();
  // The fill is smaller by the inset of 8 on each side: 76 high becomes 60. Its radius shrinks by
  // the same 8, from 38 to 30, still half its height, so the rim of the back stays even around the
  // rounded ends.
  const Vec2 fillSize = Look::kBarSize - Vec2{2 * Look::kBarInset, 2 * Look::kBarInset};
  bar->fillBar = ui.Picture("Fill", &back->gameObject(), {0, 0}, fillSize,
                            Sprite::RoundedRectangle(Look::kBarCornerRadius - Look::kBarInset), Look::kBarFill);
  // The count hangs on the back and not on the fill, so changes to the fill leave it alone; made
  // later, it is drawn over the fill.
  bar->progressText = ui.Label("Count", &back->gameObject(), {0, 0}, Look::kBarSize, Look::kBarText);
  battle->progressBar = bar;

  battle->settingsButton = RoundButton(ui, view, "SettingsButton", Style::RoundButton::kTopRight, Look::kSettingsIcon);
  return battle;
}

namespace {

// A switch: a grey track, the marker, then the two halves over it, each a button with its
// word, so the word shows on the marker.
void BuildSwitch(UiBuilder& ui, GameObject* panel, const Style::Settings::Row& row, float y, Ref<CustomButton>& on,
                 Ref<CustomButton>& off, Ref<GameObject>& marker) {
  using Look = Style::Settings;
  ui.Picture("Icon", panel, {Look::kRowIconX, y}, {Look::kRowIconSide, Look::kRowIconSide}, Sprite::Glyph(row.icon));
  ui.Label("Name", panel, {Look::kRowNameX, y}, Look::kRowNameSize, Look::kRowNameText)->text = row.name;
  Image* track = ui.Picture(row.switchName, panel, {Look::kSwitchX, y}, Look::kSwitchSize,
                            Sprite::RoundedRectangle(Look::kSwitchCornerRadius), Style::kGrey);
  GameObject* root = &track->gameObject();
  const float half = Look::kHalfSize.x / 2;
  // The marker starts on the left half, the ON side, whatever the player's setting is. At 138 by
  // 94 on a half of 150 by 110 it leaves 6 at the sides and 8 above and below.
  marker = &ui.Picture("Bar", root, {-half, 0}, Look::kMarkerSize, Sprite::RoundedRectangle(Look::kMarkerCornerRadius),
                       Merge::kGreen)
                ->gameObject();
  // A half draws nothing but its word, its image being clear, yet that image catches the pointer
  // over the full 150 by 110. The press bounce is on the half, so it moves the word and leaves the
  // track and marker still.
  const auto halfButton = [&](const char* name, float x, const char* word) {
    Image* area = ui.Picture(name, root, {x, 0}, Look::kHalfSize, Sprite::Rectangle(), Color::Clear());
    area->raycastTarget = true;
    ui.Label("Label", &area->gameObject(), {0, 0}, Look::kHalfSize, Look::kHalfText)->text = word;
    return ui.PressButton(area->gameObject(), Style::RoundButton::kPress);
  };
  on = halfButton(row.onButton, -half, "ON");
  off = halfButton(row.offButton, half, "OFF");
}

}  // namespace

SettingsView* BuildSettingsView(Scene& scene, GameObject* canvas) {
  using Look = Style::Settings;
  UiBuilder ui(scene);
  GameObject* view = ViewObject(ui, canvas, ScreensScene::kSettingsName);
  ui.Backdrop(view, Merge::Sky::kTop, Merge::Sky::kBottom, Merge::Sky::kBands);
  SettingsView* settings = view->AddComponent<SettingsView>();
  settings->backButton = RoundButton(ui, view, "BackButton", Style::RoundButton::kTopLeft, Look::kBackIcon);

  Image* panelImage = ui.RaisedPanel("Panel", view, Look::kPanelCentre, Look::kPanelSize,
                                     Sprite::RoundedRectangle(Look::kPanelCornerRadius), Merge::kPanel, Merge::kShadow);
  GameObject* panel = &panelImage->gameObject();
  ui.Label("Title", panel, {0, Look::kTitleY}, {Look::kPanelSize.x, 110}, Look::kPanelTitleText)->text = Look::kTitle;
  struct Wiring {
    Ref<CustomButton>& on;
    Ref<CustomButton>& off;
    Ref<GameObject>& marker;
  };
  // Same order as Look::kRows: music, sound, notifications. A mismatch would tie, say, the music
  // row to the sound fields, and the check below catches only a difference in count.
  const Wiring wiring[] = {{settings->musicON, settings->musicOFF, settings->musicBar},
                           {settings->soundON, settings->soundOFF, settings->soundBar},
                           {settings->notificationON, settings->notificationOFF, settings->notificationBar}};
  static_assert(std::size(wiring) == std::size(Look::kRows));
  // The rows lie at y -250, -30 and 190. The last track ends at 190 + 55 = 245 and the Home button
  // begins at 400 - 90 = 310, so a fourth row at 410 would land on it.
  for (size_t i = 0; i < std::size(wiring); ++i)
    BuildSwitch(ui, panel, Look::kRows[i], Look::kFirstRowY + Look::kRowPitch * static_cast<float>(i), wiring[i].on,
                wiring[i].off, wiring[i].marker);

  // Home is a standard button: it acts on a whole click over it.
  using Wide = Style::WideButton;
  // The button sits on the face, whose shadow is a sibling, so unlike in RaisedButton a press
  // bounces the face alone, and hiding the face would leave the shadow.
  Image* home = ui.RaisedPanel("HomeButton", panel, {0, Look::kHomeY}, Wide::kSize,
                               Sprite::RoundedRectangle(Wide::kCornerRadius), Merge::kNavy, Merge::kShadow);
  home->raycastTarget = true;
  ui.Label("Label", &home->gameObject(), {0, 0}, Wide::kSize, Wide::kText)->text = Look::kHomeText;
  ui.Bounce(home->gameObject(), Wide::kPress);
  settings->homeButton = home->gameObject().AddComponent<Button>();
  return settings;
}

namespace {

// The picture and title at the top of an outcome screen.
void OutcomeHeader(UiBuilder& ui, GameObject* view, const char* icon, const char* title) {
  using Look = Style::Outcome;
  ui.Picture("Icon", view, {Style::kWidth / 2, Look::kIconY}, {Look::kIconSide, Look::kIconSide}, Sprite::Glyph(icon));
  Title(ui, view, Look::kTitleY, title);
}

// One reward: the item's picture, which fills the box, so it follows the side the panel sets.
Prefab RewardBoxTemplate() {
  // The lambda can run after this function has returned, so it captures nothing and makes its own
  // builder from the scene it is given.
  return Prefab{[](Scene& scene, Transform* parent) {
    UiBuilder ui(scene);
    const float side = Style::Success::kPanelSize.y;
    GameObject* root = ui.TemplateRoot("RewardBox", parent, {side, side});
    RewardBox* box = root->AddComponent<RewardBox>();
    box->icon = ui.AddPicture(*root, Sprite::Glyph(""), Color::White());
    return root;
  }};
}

}  // namespace

SuccessScreen* BuildSuccessScreen(Scene& scene, GameObject* canvas) {
  using Look = Style::Success;
  UiBuilder ui(scene);
  GameObject* view = ViewObject(ui, canvas, ScreensScene::kSuccessScreenName);
  ui.Backdrop(view, Look::kSkyTop, Look::kSkyBottom, Merge::Sky::kBands);
  SuccessScreen* success = view->AddComponent<SuccessScreen>();
  OutcomeHeader(ui, view, Look::kIcon, Look::kTitle);

  // Card, caption and panel are siblings in the view, so all three use canvas coordinates, and the
  // card must come first to lie under the others. The panel is centred on the card with 40 free at
  // each side and 70 above and below.
  ui.RaisedPanel("RewardCard", view, {Style::kWidth / 2, Look::kCardY}, Look::kCardSize,
                 Sprite::RoundedRectangle(Look::kCardCornerRadius), Merge::kPanel, Merge::kShadow);
  ui.Label("Caption", view, {Style::kWidth / 2, Look::kCaptionY}, {Look::kCardSize.x, 90}, Style::kSubtitleText)->text =
      Look::kCaption;
  RewardPanel* panel =
      ui.Panel("RewardPanel", view, {Style::kWidth / 2, Look::kCardY}, Look::kPanelSize)->AddComponent<RewardPanel>();
  panel->rewardBoxTemplate = RewardBoxTemplate();
  success->rewardPanel = panel;

  success->claimButton =
      WideButton(ui, view, "ClaimButton", {Style::kWidth / 2, Style::Outcome::kButtonY}, Merge::kGreen, Look::kClaimText);
  return success;
}

FailScreen* BuildFailScreen(Scene& scene, GameObject* canvas) {
  using Look = Style::Fail;
  UiBuilder ui(scene);
  GameObject* view = ViewObject(ui, canvas, ScreensScene::kFailScreenName);
  ui.Backdrop(view, Look::kSkyTop, Look::kSkyBottom, Merge::Sky::kBands);
  FailScreen* fail = view->AddComponent<FailScreen>();
  OutcomeHeader(ui, view, Look::kIcon, Look::kTitle);
  fail->failText = ui.Label("FailText", view, {Style::kWidth / 2, Look::kTextY}, Look::kTextSize, Look::kText);
  fail->skipButton =
      WideButton(ui, view, "SkipButton", {Style::kWidth / 2, Style::Outcome::kButtonY}, Style::kRed, Look::kSkipText);
  return fail;
}

// The order of the calls sets the drawing order: settings lies over the menu and the battle, and
// the outcome screens over all three. None of the views is switched off in these functions. A new
// screen has to go into the loop's list too, or it gets no PortraitFit; the casts there give the
// five pointers the one type the list needs.
ScreenViews BuildScreens(Scene& scene, GameObject* canvas, const std::string& heroEmoji) {
  ScreenViews views;
  views.mainMenu = BuildMainMenuView(scene, canvas, heroEmoji);
  views.inGame = BuildInGameView(scene, canvas);
  views.settings = BuildSettingsView(scene, canvas);
  views.success = BuildSuccessScreen(scene, canvas);
  views.fail = BuildFailScreen(scene, canvas);
  // Built for the portrait canvas, each stays whole and centred on a landscape one.
  for (View* view : {static_cast<View*>(views.mainMenu), static_cast<View*>(views.inGame),
                     static_cast<View*>(views.settings), static_cast<View*>(views.success),
                     static_cast<View*>(views.fail)})
    view->gameObject().AddComponent<PortraitFit>();
  return views;
}
