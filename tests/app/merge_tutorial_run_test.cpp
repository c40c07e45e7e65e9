// The merge tutorial played through the game binary by script, from its own scene to the
// main scene: what it reports, what it stores and what it leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

namespace fs = std::filesystem;

// Every step by the objects' names; the generator comes out of the stack onto (3, 0).
constexpr const char* kScript = R"(at 0.5 tap @ItemStack
at 1.0 tap @Tile_3_0
at 1.4 tap @Tile_3_0
at 2.0 tap @Tile_3_1
at 2.4 tap @RecycleButton
at 2.8 tap @Tile_3_0
at 3.4 drag @Tile_3_3 @Tile_3_4 0.3
at 4.4 drag @Tile_3_4 @Tile_2_4 0.3
at 5.4 tap @TaskCard_0/Complete
at 8.6 tap @HomeButton
)";

// The "progression_2" of each tutorial report in analytics.jsonl, in order.
std::vector<std::string> TutorialReports(const fs::path& analytics) {
  std::vector<std::string> steps;
  std::ifstream in(analytics);
  for (std::string line; std::getline(in, line);) {
    const Json event = Json::parse(line, nullptr, false);
    const Json parameters = event.is_object() ? event.value("parameters", Json::object()) : Json::object();
    if (parameters.value("progression_1", "") == "Tutorial") steps.push_back(parameters.value("progression_2", ""));
  }
  return steps;
}

TEST(MergeTutorialRunTest, TheScriptedTutorialReportsEachStepAndEndsInTheMainScene) {
  const std::vector<std::string> allReports = {"reward_taken", "first_generated", "recycled", "second_generated",
                                               "merged",       "unlocked",        "task_complete", "home_button"};
  struct Case {
    const char* title;
    double seconds;
    const char* scene;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"before the home button", 8.5, "MergeTutorial", {allReports.begin(), allReports.end() - 1}},
      {"after it", 10, "Main", allReports},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    const fs::path data = dir.path / "data", script = dir.path / "script.txt", state = dir.path / "state.json";
    std::ofstream(script) << kScript;
    const GameRunResult run = RunGame("--headless --seconds " + std::to_string(c.seconds) + " --data-dir " +
                                          data.string() + " --start-scene MergeTutorial --script " + script.string() +
                                          " --state-out " + state.string(),
                                      dir);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::ifstream stateIn(state);
    EXPECT_EQ(Json::parse(stateIn, nullptr, false).value("scene", ""), c.scene);
    EXPECT_EQ(TutorialReports(data / "analytics.jsonl"), c.reports);
    std::ifstream settingsIn(data / "settings.json");
    EXPECT_EQ(Json::parse(settingsIn, nullptr, false).value("MergeTutorial", 0), 1);
    // The tutorial keeps no board or task file; the main scene writes its own once it runs.
    const bool inMain = std::string(c.scene) == "Main";
    EXPECT_EQ(fs::exists(data / "Board.data"), inMain);
    EXPECT_EQ(fs::exists(data / "MergeSystem.data"), inMain);
  }
}

}  // namespace
