/*
 * Builds five bare views with fixed positions and colours, enough for the view components to have
 * the widgets they refer to. Each block makes one view object, adds its component, creates the
 * child widgets and stores them in the component's fields, then records the view in the returned
 * struct. The views cover the same full-canvas rectangle, and nothing here chooses which one is
 * shown. The caller keeps the canvas; the struct holds plain pointers to components that live on
 * scene objects.
 */
#include "app/scenes/interim_views_scene.h"

#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/reference_canvas.h"
#include "ui/fail_screen.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/reward_box.h"
#include "ui/reward_panel.h"
#include "ui/settings_view.h"
#include "ui/success_screen.h"
#include "widgets/progress_bar.h"

namespace {
// Anchored at the top left and as large as the canvas, so a child's position reads directly as a
// reference canvas coordinate.
GameObject* ViewObject(UiBuilder& ui, GameObject* canvas, const char* name) {
  return ui.Panel(name, canvas, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
}
CustomButton* Btn(UiBuilder& ui, GameObject* parent, const char* name, Vec2 at, const char* label) {
  Image* img = ui.Picture(name, parent, at, {300, 140}, Sprite::RoundedRectangle(40), {0.2f, 0.5f, 0.3f, 1});
  img->raycastTarget = true;
  ui.Label("Label", &img->gameObject(), {0, 0}, {300, 140}, {48, true})->text = label;
  return ui.PressButton(img->gameObject(), {-0.1f, 0.1f});
}
}  // namespace

InterimViews BuildInterimViews(Scene& scene, GameObject* canvas) {
  UiBuilder ui(scene);
  InterimViews v;
  {
    GameObject* o = ViewObject(ui, canvas, "MainMenu");
    MainMenuView* m = o->AddComponent<MainMenuView>();
    m->playButton = Btn(ui, o, "PlayButton", {540, 1500}, "Play");
    m->playButton->gameObject().AddComponent<CanvasGroup>();
    m->gearButton = Btn(ui, o, "GearButton", {300, 1700}, "Gear");
    m->settingsButton = Btn(ui, o, "SettingsButton", {900, 100}, "Set");
    m->energyAmountTxt = ui.Label("Energy", o, {200, 100}, {300, 100}, {48, true});
    m->energyTimerTxt = ui.Label("Timer", o, {200, 180}, {300, 60}, {32});
    v.mainMenu = m;
  }
  {
    GameObject* o = ViewObject(ui, canvas, "InGameView");
    InGameView* g = o->AddComponent<InGameView>();
    // Background, fill and text share one size and centre; the fill and text are children of the
    // background, in that order, so the text is drawn over both.
    Image* back = ui.Picture("ProgressBar", o, {540, 100}, {800, 60}, Sprite::Rectangle(), {0, 0, 0, 0.5f});
    ProgressBar* bar = back->gameObject().AddComponent<ProgressBar>();
    Image* fill = ui.Picture("Fill", &back->gameObject(), {0, 0}, {800, 60}, Sprite::Rectangle(), {0, 1, 0, 1});
    bar->fillBar = fill;
    bar->progressText = ui.Label("Text", &back->gameObject(), {0, 0}, {800, 60}, {40});
    g->progressBar = bar;
    g->crystalAmountText = ui.Label("Crystals", o, {200, 200}, {300, 60}, {40});
    g->settingsButton = Btn(ui, o, "SettingsButton", {900, 220}, "Set");
    // Covers the whole view with alpha 0, so it starts invisible; being the view's last child, it
    // tints the other widgets once its alpha is raised.
    g->damagePanel = ui.Picture("Damage", o, ReferenceCanvas::kCentre, ReferenceCanvas::kSize, Sprite::Rectangle(),
                                {1, 0, 0, 0});
    v.inGame = g;
  }
  {
    GameObject* o = ViewObject(ui, canvas, "Settings");
    SettingsView* s = o->AddComponent<SettingsView>();
    const char* names[6] = {"MusicOnButton", "MusicOffButton", "SoundOnButton", "SoundOffButton",
                            "NotificationOnButton", "NotificationOffButton"};
    // Pointers to the view's own fields, in the same order as `names`: entry i of both arrays must
    // describe the same button, or a button ends up in the wrong field.
    Ref<CustomButton>* slots[6] = {&s->musicON, &s->musicOFF, &s->soundON, &s->soundOFF, &s->notificationON,
                                   &s->notificationOFF};
    Ref<GameObject>* bars[3] = {&s->musicBar, &s->soundBar, &s->notificationBar};
    // Even entries are the "On" buttons at x 380, odd ones the "Off" buttons at x 700, and i / 2
    // is the row. For i = 3, SoundOffButton, this gives {700, 750}.
    for (int i = 0; i < 6; ++i) *slots[i] = Btn(ui, o, names[i], {i % 2 ? 700.f : 380.f, 500.f + 250 * (i / 2)}, names[i]);
    // One bar per row, on the "On" button's centre: y is 500, 750 and 1000.
    for (int i = 0; i < 3; ++i) *bars[i] = ui.Panel("Bar", o, {380, 500.f + 250 * i}, {60, 60});
    s->backButton = Btn(ui, o, "BackButton", {300, 1500}, "Back");
    Image* home = ui.Picture("HomeButton", o, {780, 1500}, {300, 140}, Sprite::Rectangle(), {0, 0, 1, 1});
    home->raycastTarget = true;
    s->homeButton = home->gameObject().AddComponent<Button>();
    v.settings = s;
  }
  {
    GameObject* o = ViewObject(ui, canvas, "SuccessScreen");
    SuccessScreen* s = o->AddComponent<SuccessScreen>();
    s->claimButton = Btn(ui, o, "ClaimButton", {540, 1500}, "Claim");
    GameObject* panel = ui.Panel("RewardPanel", o, {540, 900}, {900, 260});
    RewardPanel* rp = panel->AddComponent<RewardPanel>();
    // Captures nothing and makes its own builder from the scene it receives, because the panel
    // keeps this function after the local `ui` is gone.
    rp->rewardBoxTemplate = Prefab{[](Scene& sc, Transform* parent) {
      UiBuilder b(sc);
      GameObject* root = b.TemplateRoot("RewardBox", parent, {100, 100});
      RewardBox* box = root->AddComponent<RewardBox>();
      box->icon = b.Picture("Icon", root, {0, 0}, {100, 100}, Sprite::Rectangle());
      return root;
    }};
    s->rewardPanel = rp;
    v.success = s;
  }
  {
    GameObject* o = ViewObject(ui, canvas, "FailScreen");
    FailScreen* f = o->AddComponent<FailScreen>();
    f->skipButton = Btn(ui, o, "SkipButton", {540, 1500}, "Skip");
    f->failText = ui.Label("FailText", o, {540, 900}, {900, 200}, {60});
    v.fail = f;
  }
  return v;
}
