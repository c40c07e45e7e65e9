/*
 * Checks the settings view: its stored switches, and the two ways out of it, back and home.
 * SettingsScene puts the view under one controller with a menu and a battle view, so that leaving
 * the settings has somewhere to return to. Switches are read from the position of their marker and
 * from the names collected in raised. The exit tests stop time first, as for a paused game, and
 * then check the view returned to, the time scale and, for home, whether the character dies.
 */
#include "ui/settings_view.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"
#include "ui/battle_stand_ins.h"
#include "ui/in_game_view.h"
#include "ui/main_menu_view.h"
#include "ui/view_controller.h"

namespace {

// Offsets from the canvas centre, shared by the switches and the taps on them; OnCanvas turns them
// into touch positions. Back and home are canvas positions already.
constexpr float kOnX = -150, kOffX = 150;
constexpr float kMusicY = -300, kSoundY = 0, kNotificationY = 300;
constexpr Vec2 kBackAt{100, 100};
constexpr Vec2 kHomeAt{540, 1600};

Vec2 OnCanvas(float x, float y) { return ReferenceCanvas::kCentre + Vec2{x, y}; }

// The settings view with its three switches, back and home, between a main menu and a
// battle view under one controller, beside the battle's stand-ins. Back returns through the
// controller, as the navigation hub does it.
struct SettingsScene {
  explicit SettingsScene(const std::map<std::string, int>& stored = {}) {
    // Stored before the views exist, so that they find the choices when they start.
    for (const auto& [key, value] : stored) h.settings.SetInt(key, value);
    Scene& scene = h.scene();
    Scene::BuildScope build(scene);
    menu = MakeView<MainMenuView>("MainMenu");
    battleView = MakeView<InGameView>("InGameView");
    // Must come before the switches and buttons, which are attached to this view's object.
    view = MakeView<SettingsView>("Settings");
    MakeSwitch(kMusicY, view->musicON, view->musicOFF, view->musicBar);
    MakeSwitch(kSoundY, view->soundON, view->soundOFF, view->soundBar);
    MakeSwitch(kNotificationY, view->notificationON, view->notificationOFF, view->notificationBar);
    view->backButton = MakeWidget(scene, "BackButton", kBackAt - ReferenceCanvas::kCentre, {120, 120},
                                  &view->gameObject())
                           ->AddComponent<CustomButton>();
    view->homeButton =
        MakeWidget(scene, "HomeButton", kHomeAt - ReferenceCanvas::kCentre, {200, 120}, &view->gameObject())
            ->AddComponent<Button>();
    const std::pair<Event<>*, const char*> events[] = {
        {&view->MusicOnEvent, "MusicOn"},       {&view->MusicOffEvent, "MusicOff"},
        {&view->SoundOnEvent, "SoundOn"},       {&view->SoundOffEvent, "SoundOff"},
        {&view->NotificationOnEvent, "NotificationOn"}, {&view->NotificationOffEvent, "NotificationOff"}};
    // The name is copied into the lambda by an explicit capture, since C++17 does not let a lambda
    // capture a structured binding by its plain name. The order in raised is the order of the
    // events.
    for (const auto& [event, name] : events) event->Subscribe([this, name = name] { raised.push_back(name); });
    battle.emplace(scene);
    // The menu is the starting view; the list holds all the views the controller may switch
    // between.
    controller = scene.CreateObject("Views")->AddComponent<ViewController>(
        Ref<View>(menu), std::vector<Ref<View>>{menu, battleView, view});
    view->BackToLastViewEvent.Subscribe([this] { controller->ShowLast(); });
  }

  template <class T>
  T* MakeView(const char* name) {
    GameObject* root = MakeWidget(h.scene(), name, ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    root->GetComponent<Image>()->raycastTarget = false;
    return root->AddComponent<T>();
  }

  // Fills the view's fields through the reference parameters. The marker starts on the On side, so
  // a switch found off was moved there by the view.
  void MakeSwitch(float y, Ref<CustomButton>& on, Ref<CustomButton>& off, Ref<GameObject>& bar) {
    GameObject* root = &view->gameObject();
    on = MakeWidget(h.scene(), "On", {kOnX, y}, {200, 100}, root)->AddComponent<CustomButton>();
    off = MakeWidget(h.scene(), "Off", {kOffX, y}, {200, 100}, root)->AddComponent<CustomButton>();
    GameObject* marker = MakeWidget(h.scene(), "Bar", {kOnX, y}, {200, 100}, root);
    // The marker lies exactly over the On button and would otherwise catch its taps.
    marker->GetComponent<Image>()->raycastTarget = false;
    bar = marker;
  }

  // The marker has to stand exactly at the Off position; one still on its way there counts as on.
  static bool IsOff(const Ref<GameObject>& bar) { return bar->transform().localPosition.x == kOffX; }

  /// Opens the settings over `from` the way the hub does.
  void OpenSettingsFrom(View* from) {
    // Showing the origin first makes it the view that ShowLast goes back to.
    controller->Show(from, true);
    controller->Show(view, true);
  }

  Harness h;
  MainMenuView* menu = nullptr;
  InGameView* battleView = nullptr;
  SettingsView* view = nullptr;
  ViewController* controller = nullptr;
  std::optional<BattleStandIns> battle;
  std::vector<std::string> raised;
};

TEST(SettingsViewTest, StoredOffChoicesTurnOnlyTheirSwitchesOffAtStart) {
  // A missing key counts as on, and each key moves only its own marker. The second case stores a 1
  // to show that an explicit on is read as on too.
  const struct {
    const char* name;
    std::map<std::string, int> stored;
    bool musicOff, soundOff, notificationOff;
  } cases[] = {
      {"nothing stored", {}, false, false, false},
      {"notifications off", {{"Notifications", 0}}, false, false, true},
      {"music off, sound on", {{"Music", 0}, {"Sound", 1}}, true, false, false},
      {"all off", {{"Music", 0}, {"Sound", 0}, {"Notifications", 0}}, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsScene s(c.stored);
    // Read straight after construction, so the stored choices must be applied at start and not
    // only when the settings are first shown.
    EXPECT_EQ(SettingsScene::IsOff(s.view->musicBar), c.musicOff);
    EXPECT_EQ(SettingsScene::IsOff(s.view->soundBar), c.soundOff);
    EXPECT_EQ(SettingsScene::IsOff(s.view->notificationBar), c.notificationOff);
  }
}

TEST(SettingsViewTest, EachSwitchSlidesItsMarkerAndRaisesItsEvent) {
  SettingsScene s;
  s.OpenSettingsFrom(s.menu);
  s.h.Step();
  // The cases share one scene and run in order: each switch is turned off before it is turned on,
  // so each tap changes something.
  const struct {
    float x, y;
    Ref<GameObject>& bar;
    bool off;
    const char* event;
  } cases[] = {{kOffX, kMusicY, s.view->musicBar, true, "MusicOff"},
               {kOffX, kSoundY, s.view->soundBar, true, "SoundOff"},
               {kOnX, kMusicY, s.view->musicBar, false, "MusicOn"},
               {kOffX, kNotificationY, s.view->notificationBar, true, "NotificationOff"},
               {kOnX, kNotificationY, s.view->notificationBar, false, "NotificationOn"},
               {kOnX, kSoundY, s.view->soundBar, false, "SoundOn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // Emptied before the tap, so the comparison also shows that the event came once and that no
    // other switch raised one.
    s.raised.clear();
    s.h.Tap(OnCanvas(c.x, c.y));
    EXPECT_EQ(SettingsScene::IsOff(c.bar), c.off);
    EXPECT_EQ(s.raised, std::vector<std::string>{c.event});
  }
}

TEST(SettingsViewTest, BackResumesTheGameAndReturnsToWhereTheSettingsWereOpened) {
  for (bool fromBattle : {true, false}) {
    SCOPED_TRACE(fromBattle ? "from the battle" : "from the menu");
    SettingsScene s;
    // The two views have different pointer types, so one side is cast to the common base to give
    // the conditional a type.
    View* from = fromBattle ? static_cast<View*>(s.battleView) : s.menu;
    s.OpenSettingsFrom(from);
    s.h.Step();
    // Time stands still while the button is tapped, so the tap itself must work at scale 0 and
    // then set the scale back to 1.
    s.h.engine.SetTimeScale(0);
    s.h.Tap(kBackAt);
    EXPECT_EQ(s.h.engine.time().timeScale, 1);
    EXPECT_EQ(s.controller->currentView(), from);
    EXPECT_FALSE(s.view->gameObject().activeSelf());
  }
}

TEST(SettingsViewTest, HomeEndsABattleStillBeingFoughtAndOnlyGoesBackOtherwise) {
  enum class Before { Nothing, LevelCompleted, DeathPending };
  // Home kills the character only if the settings came from a battle, the level is being played
  // and no death is under way. In the success delay the level is no longer played, so nobody dies.
  // A death already pending must run on without a second one being started.
  const struct {
    const char* name;
    bool fromBattle;
    bool playing;
    Before before;
    bool dies;
  } cases[] = {
      {"from the menu", false, false, Before::Nothing, false},
      {"from the battle", true, true, Before::Nothing, true},
      {"during the success delay", true, false, Before::LevelCompleted, false},
      {"while the character is dying", true, true, Before::DeathPending, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsScene s;
    s.h.Step();
    HealthSystem& health = *s.battle->health;
    // Left out in the success case, where the level counts as over.
    if (c.playing) s.battle->levels->StartLevel();
    // Started before the settings open, so that home meets a death whose event is still to come.
    if (c.before == Before::DeathPending) health.FakeDeath();
    int deaths = 0;
    // Subscribed before the tap, so both a death caused by home and one already pending are
    // counted.
    health.OnDeath.Subscribe([&] { ++deaths; });
    View* from = c.fromBattle ? static_cast<View*>(s.battleView) : s.menu;
    s.OpenSettingsFrom(from);
    s.h.engine.SetTimeScale(0);
    s.h.Step();
    s.h.Tap(kHomeAt);
    EXPECT_EQ(s.controller->currentView(), from);
    EXPECT_EQ(s.h.engine.time().timeScale, 1);
    // Checked right after the tap: the death has been started or is still waiting, but its event
    // has not been awaited yet.
    EXPECT_EQ(health.IsDeathPending(), c.dies || c.before == Before::DeathPending);
    // Waits 0.1 seconds beyond the delay, so a pending death has been raised by then; a second one
    // would show up as a count of 2.
    s.h.StepSeconds(kStandInDeadDelay + 0.1);
    EXPECT_EQ(deaths, c.dies || c.before == Before::DeathPending ? 1 : 0);
    // Applies to the menu case, where home must leave the character's health alone.
    if (!c.dies && c.before == Before::Nothing) EXPECT_GT(health.currentHealth, 0);
  }
}

}  // namespace
