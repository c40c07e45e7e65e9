/*
 * Tests the scene's ManagerProvider: what its getters do when nothing is attached, what it starts
 * on waking, and that a second one gives way to the first. Its waking work is done within
 * AddComponent, so a test must prepare the engine and its services before adding it and can check
 * the result without a frame. LateSocial holds back the set-up callback, so a test can decide when
 * it runs and whether the set-up worked.
 */
#include "battle/manager_provider.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/core/log.h"

namespace {

TEST(ManagerProviderTest, EachGetterWithoutItsPartWarnsAndGivesNothing) {
  Harness h;
  ManagerProvider* provider = h.scene().CreateObject("Provider")->AddComponent<ManagerProvider>();
  // The getter is wrapped in a function so that it runs inside the loop, under a log capture of
  // its own, and not while the table is being built.
  struct Case {
    std::function<bool()> isNull;
    const char* warning;
  };
  const Case cases[] = {
      {[&] { return provider->GetMainChar() == nullptr; }, "Attach main char to Manager Provider!!!!"},
      {[&] { return provider->GetJoystick() == nullptr; }, "Attach joystick to Manager Provider!!!!"},
      {[&] { return provider->GetLevelManager() == nullptr; }, "Attach level manager to Manager Provider!!!!"},
      {[&] { return provider->GetCameraService() == nullptr; }, "Attach camera service to Manager Provider!!!!"},
      {[&] { return provider->GetObjectPooler() == nullptr; }, "Attach object pooler to Manager Provider!!!!"},
      {[&] { return provider->GetGM() == nullptr; }, "Attach game manager to Manager Provider!!!!"},
      {[&] { return provider->GetEnemyParameters() == nullptr; }, "Attach enemy parameters to Manager Provider!!!!"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so a getter that warns twice or with another getter's text is
    // noticed.
    LogCapture log;
    EXPECT_TRUE(c.isNull()) << c.warning;
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{c.warning});
  }
}

TEST(ManagerProviderTest, WakingSetsTheFrameRateAndStartsTheOutsideServices) {
  Harness h;
  // Set to another rate beforehand, so that the waking has something to overwrite.
  h.engine.SetTargetFrameRate(30);
  ManagerProvider* provider = h.scene().CreateObject("Provider")->AddComponent<ManagerProvider>();
  EXPECT_EQ(ManagerProvider::Instance(), provider);
  EXPECT_EQ(h.engine.targetFrameRate(), ManagerProvider::kTargetFrameRate);
  std::optional<std::string> lines = h.storage.ReadAll("analytics.jsonl");
  ASSERT_TRUE(lines);
  // The analytics entry is matched as a whole object, but for social any first mention will do,
  // because only the order of the two matters.
  const size_t initialize = lines->find(R"({"service":"analytics","call":"Initialize"})");
  const size_t social = lines->find(R"("service":"social")");
  EXPECT_NE(initialize, std::string::npos) << *lines;
  EXPECT_NE(social, std::string::npos) << *lines;
  // Depends on the two checks before it: npos is the largest size_t, so a missing social line
  // would pass this comparison by itself.
  EXPECT_LT(initialize, social);
}

// A social service whose set-up completes when the test says, with the outcome it says.
struct LateSocial : SocialService {
  std::function<void()> pending;
  bool initialized = false;
  int activations = 0;
  // Keeps the callback without calling it, so waking returns with the set-up still open.
  void Init(std::function<void()> onInitialized) override { pending = std::move(onInitialized); }
  bool IsInitialized() const override { return initialized; }
  void ActivateApp() override { ++activations; }
};

TEST(ManagerProviderTest, TheSocialCallbackActivatesTheAppOnlyWhenTheSetUpWorked) {
  for (bool works : {true, false}) {
    Harness h;
    LateSocial social;
    // Comes before the provider is added, since waking asks the engine for its social service at
    // once.
    h.engine.services().SetSocial(social);
    h.scene().CreateObject("Provider")->AddComponent<ManagerProvider>();
    // Stops the test here if Init was never called; calling an empty std::function would throw.
    ASSERT_TRUE(social.pending);
    LogCapture log;
    // The callback carries no result. The provider has to ask IsInitialized() when it runs, so the
    // outcome is set just before the call.
    social.initialized = works;
    social.pending();
    EXPECT_EQ(social.activations, works ? 1 : 0);
    EXPECT_EQ(log.Infos(), works ? (std::vector<std::string>{"Social init callback", "Social service initialized"})
                                 : (std::vector<std::string>{"Social init callback",
                                                             "Social service initialization failed"}));
  }
}

TEST(ManagerProviderTest, AnAlreadyInitializedSocialServiceIsOnlyToldOfTheActivation) {
  Harness h;
  LateSocial social;
  social.initialized = true;
  h.engine.services().SetSocial(social);
  h.scene().CreateObject("Provider")->AddComponent<ManagerProvider>();
  // An empty callback means that Init was not called at all; the activation alone was made,
  // straight from waking.
  EXPECT_FALSE(social.pending);
  EXPECT_EQ(social.activations, 1);
}

TEST(ManagerProviderTest, ASecondProviderRemovesItsObject) {
  Harness h;
  ManagerProvider* first = h.scene().CreateObject("First")->AddComponent<ManagerProvider>();
  h.scene().CreateObject("Second")->AddComponent<ManagerProvider>();
  // The second object is removed with the frame, so the scene is searched only after this step.
  h.Step();
  EXPECT_EQ(ManagerProvider::Instance(), first);
  EXPECT_EQ(h.scene().Find("Second"), nullptr);
}

}  // namespace
