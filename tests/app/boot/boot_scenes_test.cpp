// The boot in one engine: the loading scene's wait and choice, the consent scene, its
// website button and the frame-rate counter, over the game's own scene list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/boot/fps_counter.h"
#include "app/boot/privacy_policy.h"
#include "app/run/game_scenes.h"
#include "app/run/services_config.h"
#include "app/scenes/consent_screen.h"
#include "app/scenes/fps_overlay.h"
#include "app/scenes/loading_screen.h"
#include "app/scenes/main_scene.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace {

constexpr const char* kPolicyUrl = "https://policy.example/privacy";

// A harness with the game's own scene list registered but no scene loaded yet; each test loads the
// one it starts from.
struct BootHarness : Harness {
  ServicesConfig services;
  std::vector<std::vector<std::string>> launched;

  BootHarness() {
    services.privacyPolicyUrl = kPolicyUrl;
    // Stands in for starting a browser: it records the command line and reports success. It
    // captures `this`, so the harness must not be copied or moved.
    engine.services().urlOpener().launcher = [this](const std::vector<std::string>& arguments) {
      launched.push_back(arguments);
      return true;
    };
    // Comes after the policy address is set, so the scenes are registered with the complete
    // configuration.
    GameScenes::Register(engine.scenes(), ShippedContent(), services, false);
  }

  std::string SceneName() { return engine.scene().name(); }
  // The ASSERT leaves only this helper when the object is missing; the calling test carries on and
  // fails at its own checks.
  void TapNamed(const std::string& name) {
    const std::optional<Vec2> centre = CentreOfNamedObject(scene(), name);
    ASSERT_TRUE(centre) << name;
    Tap(*centre);
  }
};

TEST(BootScenesTest, TheLoadingSceneWaitsFourSecondsThenOnlyAStoredOneCountsAsConsent) {
  struct Case {
    const char* title;
    std::optional<int> storedPP;
    const char* next;
  };
  // Only a stored 1 leads on to the main scene. The 2 is there to show that a value being present,
  // or not zero, is not enough.
  const std::vector<Case> cases = {
      {"nothing stored", std::nullopt, ConsentScreen::kName},
      {"PP 0", 0, ConsentScreen::kName},
      {"PP 2", 2, ConsentScreen::kName},
      {"PP 1", 1, MainScene::kName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new harness for each case, so that neither the stored value nor the time waited carries
    // over.
    BootHarness h;
    if (c.storedPP) h.settings.SetInt("PP", *c.storedPP);
    h.engine.scenes().LoadNow(LoadingScreen::kBuildIndex);
    // The two steps bracket the wait: at 3.95 s the loading scene must still be up, at 4.05 s it
    // must be gone.
    h.StepSeconds(3.95);
    EXPECT_EQ(h.SceneName(), LoadingScreen::kName);
    h.StepSeconds(0.1);
    EXPECT_EQ(h.SceneName(), c.next);
    EXPECT_EQ(h.settings.HasKey("PP"), c.storedPP.has_value()) << "waiting writes nothing";
  }
}

TEST(BootScenesTest, TheConsentSceneGoesStraightBackWhenTheConsentIsStored) {
  BootHarness h;
  h.settings.SetInt("PP", 1);
  h.engine.scenes().LoadNow(ConsentScreen::kName);
  h.Step();
  EXPECT_EQ(h.SceneName(), LoadingScreen::kName);
}

TEST(BootScenesTest, AcceptingStoresTheConsentEachTimeAndRestartsTheBoot) {
  BootHarness h;
  h.engine.scenes().LoadNow(ConsentScreen::kName);
  h.Step();
  ASSERT_EQ(h.SceneName(), ConsentScreen::kName);
  EXPECT_FALSE(h.settings.HasKey("PP")) << "showing the screen is no consent";

  // The component is called directly, without its button, so that acceptance can be repeated
  // before the scene changes. `policy` points into the consent scene, so both calls have to come
  // before the step that leads to the loading scene.
  PrivacyPolicy* policy = h.scene().FindObjectOfType<PrivacyPolicy>();
  ASSERT_NE(policy, nullptr);
  policy->AcceptPP();
  EXPECT_EQ(h.settings.GetInt("PP"), 1);
  // Puts the value back to 0; otherwise the 1 from the first call would hide a second call that
  // wrote nothing.
  h.settings.SetInt("PP", 0);
  policy->AcceptPP();
  EXPECT_EQ(h.settings.GetInt("PP"), 1) << "the second acceptance writes 1 again";
  h.Step();
  EXPECT_EQ(h.SceneName(), LoadingScreen::kName);
}

TEST(BootScenesTest, FromAFreshStartThroughTheAcceptButtonToTheMainScene) {
  BootHarness h;
  h.engine.scenes().LoadNow(LoadingScreen::kBuildIndex);
  h.StepSeconds(4.1);
  ASSERT_EQ(h.SceneName(), ConsentScreen::kName);
  h.TapNamed(ConsentScreen::kAcceptButton);
  EXPECT_EQ(h.SceneName(), LoadingScreen::kName);
  EXPECT_EQ(h.settings.GetInt("PP"), 1);
  // The loading scene starts over after the acceptance, so its full four seconds pass again before
  // the stored 1 is acted on.
  h.StepSeconds(4.1);
  EXPECT_EQ(h.SceneName(), MainScene::kName);
}

TEST(BootScenesTest, TheWebsiteButtonHandsTheConfiguredPageToTheBrowserAndLogsIt) {
  BootHarness h;
  LogCapture log;
  h.engine.scenes().LoadNow(ConsentScreen::kName);
  h.Step();
  h.TapNamed(ConsentScreen::kWebsiteButton);
  // The second tap shows that the button works more than once: two launches and two log lines are
  // expected.
  h.TapNamed(ConsentScreen::kWebsiteButton);
  const std::vector<std::string> browser = {"xdg-open", kPolicyUrl};
  EXPECT_EQ(h.launched, (std::vector<std::vector<std::string>>{browser, browser}));
  EXPECT_EQ(log.Infos(), (std::vector<std::string>(2, std::string("Open URL \"") + kPolicyUrl + "\"")));
  EXPECT_EQ(h.SceneName(), ConsentScreen::kName) << "reading the policy is no consent";
  EXPECT_FALSE(h.settings.HasKey("PP"));
}

TEST(BootScenesTest, ScenesAreFoundByNameOrBuildIndex) {
  struct Case {
    const char* nameOrIndex;
    std::optional<int> index;
  };
  // Names must match exactly, including case. A number must belong to a listed scene, so "9" and
  // "-1" find nothing; "02" still reads as 2, while the leading space in " 2" is refused.
  const std::vector<Case> cases = {
      {"Loading", 0}, {"0", 0},   {"Privacy Policy", 1}, {"1", 1},         {"Main", 2},
      {"2", 2},       {"9", {}},  {"main", {}},          {"Nowhere", {}},  {"-1", {}},
      {"02", 2},      {" 2", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(GameScenes::Find(c.nameOrIndex), c.index) << c.nameOrIndex;
}

std::string FpsText(FPSCounter& counter) { return counter.fpsText.Get()->text; }

TEST(BootScenesTest, TheFrameRateShowsAfterATenthOfASecondAndThenEverySixTenths) {
  Harness h;
  FPSCounter* counter = BuildFpsOverlay(h.scene());
  h.StepSeconds(0.05);
  EXPECT_EQ(FpsText(*counter), "FPS: 0") << "not yet measured";
  // At 0.15 s the first reading, due at 0.1 s, has been taken.
  h.StepSeconds(0.1);
  EXPECT_EQ(FpsText(*counter), "FPS: 60");
  EXPECT_EQ(counter->fpsValue, 60);
  h.StepSeconds(0.5, 1.0 / 30);  // 0.65 s: the next reading is due at 0.7 s
  EXPECT_EQ(FpsText(*counter), "FPS: 60");
  // At 0.75 s the reading due at 0.1 + 0.6 = 0.7 s has been taken, now from frames of 1/30 s.
  h.StepSeconds(0.1, 1.0 / 30);
  EXPECT_EQ(FpsText(*counter), "FPS: 30");
}

TEST(BootScenesTest, TheFrameRateIsTheWholeFramesOfOneFrameTimeAndZeroForAnEmptyFrame) {
  struct Case {
    double frameSeconds;
    int fps;
  };
  // The rate is cut to a whole number, not rounded: 1 / 0.3 = 3.33 gives 3 and 1 / 0.015 = 66.67
  // gives 66. A frame of no length gives 0 where a division would have no usable result.
  const std::vector<Case> cases = {{1.0 / 60, 60}, {1.0 / 144, 144}, {1.0 / 30, 30},
                                   {0.3, 3},       {0.015, 66},      {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameSeconds);
    Harness h;
    FPSCounter* counter = BuildFpsOverlay(h.scene());
    h.Step(1, c.frameSeconds);
    // Asks for a reading at once, because a single frame of 1/60 s ends well before the first one
    // due at 0.1 s.
    counter->GetFPS();
    EXPECT_EQ(counter->fpsValue, c.fps);
    EXPECT_EQ(FpsText(*counter), "FPS: " + std::to_string(c.fps));
  }
}

}  // namespace
