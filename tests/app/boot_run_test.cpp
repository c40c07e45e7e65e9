// The game binary's boot as a new player meets it: the loading scene, the consent scene and
// the main scene, played by script from an empty data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

namespace fs = std::filesystem;

// What one run leaves behind. `state` is a discarded JSON value when the snapshot was missing or
// malformed, so a test checks the exit status and `is_object()` before it looks up keys.
struct BootRun {
  GameRunResult result;
  Json state;
  std::string log;
};

// Plays `script` for `seconds` from an empty data folder, with a browser on the PATH that
// leaves a mark if anything starts it.
BootRun Boot(const TempDir& dir, double seconds, const std::string& script, const std::string& extra = "") {
  const fs::path data = dir.path / "data", bin = dir.path / "bin", scriptFile = dir.path / "script.txt",
                 state = dir.path / "state.json";
  // Only the script's folder is made here. The data folder is left for the game to create, which
  // is what makes the run a first start.
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch " << (dir.path / "browser-started").string() << "\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  std::ofstream(scriptFile) << script;
  BootRun run;
  run.result = RunGame("--headless --seconds " + std::to_string(seconds) + " --data-dir " + data.string() +
                           " --script " + scriptFile.string() + " --state-out " + state.string() + extra,
                       dir, "env PATH=" + bin.string() + ":\"$PATH\"");
  std::ifstream in(state);
  // With exceptions turned off, a missing or broken snapshot gives a discarded value, and the test
  // can still report the game's status and error text.
  run.state = Json::parse(in, nullptr, false);
  run.log = ReadText(data / "log.txt");
  return run;
}

// The stored "PP", 0 when nothing was stored.
int StoredConsent(const TempDir& dir) {
  std::ifstream in(dir.path / "data" / "settings.json");
  const Json settings = Json::parse(in, nullptr, false);
  return settings.is_object() ? settings.value("PP", 0) : 0;
}

TEST(BootRunTest, AFirstStartGoesThroughLoadingAndConsentToTheMainSceneByScript) {
  struct Case {
    const char* title;
    double seconds;
    std::string script;
    const char* scene;
    bool accepted;
    const char* view = nullptr;  // the main scene's view, when in it
  };
  // The times bracket each change of scene. Without a tap, loading still shows at 3.9 seconds and
  // consent at 8. A tap on accept at 5 starts a second loading, still there 3 seconds later (8)
  // and over 4.5 seconds later (9.5).
  const std::vector<Case> cases = {
      {"still loading", 3.9, "", "Loading", false},
      {"the consent screen waits", 8, "", "Privacy Policy", false},
      {"the policy read, not accepted", 8, "at 5 tap @WebsiteButton\n", "Privacy Policy", false},
      {"accepted, loading again", 8, "at 5 tap @AcceptButton\n", "Loading", true},
      {"accepted, in the game", 9.5, "at 5 tap @AcceptButton\n", "Main", true, "MainMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    const BootRun run = Boot(dir, c.seconds, c.script);
    ASSERT_EQ(run.result.status, 0) << run.result.stderrText;
    ASSERT_TRUE(run.state.is_object());
    EXPECT_EQ(run.state["scene"], c.scene);
    // A settings file that was never written and a stored 0 both read as 0, so the cases without
    // acceptance hold either way.
    EXPECT_EQ(StoredConsent(dir), c.accepted ? 1 : 0);
    if (c.view) EXPECT_EQ(run.state["view"], c.view);
    EXPECT_EQ(run.log.find("is not in the build"), std::string::npos) << run.log;
  }
}

TEST(BootRunTest, TheWebsiteButtonInAHeadlessRunIsLoggedAndStartsNothing) {
  TempDir dir;
  const BootRun run = Boot(dir, 6, "at 5 tap @WebsiteButton\n");
  ASSERT_EQ(run.result.status, 0) << run.result.stderrText;
  EXPECT_NE(run.log.find("info: Open URL \"https://"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("info: Headless run: no browser opened for \"https://"), std::string::npos) << run.log;
  EXPECT_FALSE(fs::exists(dir.path / "browser-started"));
}

TEST(BootRunTest, AStartSceneThatIsNotInTheGameEndsTheRunWithOneLine) {
  // Three near misses: an unknown name, the number just past the last index (3), and a real name
  // in the wrong case. The last shows that names are matched with case.
  for (const char* scene : {"Nowhere", "4", "main"}) {
    SCOPED_TRACE(scene);
    TempDir dir;
    const GameRunResult r =
        RunGame("--headless --frames 1 --data-dir " + (dir.path / "data").string() + " --start-scene " + scene, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.stderrText, std::string("merge-arena: --start-scene: no scene is called '") + scene +
                                "'; the scenes are 0 Loading, 1 Privacy Policy, 2 Main, 3 MergeTutorial\n");
  }
}

}  // namespace
