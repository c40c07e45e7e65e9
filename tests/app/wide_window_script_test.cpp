// A player's merge and hand-in on a landscape window, played by a script through the game
// binary: every object it taps by name stands where the side-by-side layout put it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay_fixture.h"
#include "app/game_run.h"

namespace {

namespace fs = std::filesystem;
using namespace autoplay_test;

TEST(WideWindowScriptTest, AtLandscapeSizesAScriptMergesAndHandsIn) {
  // Each size plays in a fresh folder, so the second run starts from the same board as the first.
  for (const char* size : {"1280x720", "1024x768"}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const fs::path content = dir.path / "content", data = dir.path / "data";
    GameSetup setup;
    // The two gems merge into the Gem 2 that the first task asks for. The rock takes no part and
    // has to be left over.
    setup.items = {{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {1, 1, "Rock", 1}};
    // The later tasks ask for items that this script never makes, so only the first can be
    // completed.
    setup.tasks = {{{"Gem", 2}}, {{"Gem", 4}, {"Stone", 1}}, {{"Gem", 4}, {"Stone", 1}}, {{"Gem", 4}, {"Stone", 1}}};
    fs::create_directories(content);
    WriteContent(content, setup);
    SeedPlayedSettings(data);
    const fs::path script = dir.path / "script.txt", state = dir.path / "state.json";
    // The order matters: the merge has to be over before the card is tapped at 1.5, and the
    // hand-in gets two seconds before the run quits.
    std::ofstream(script) << kOpenMergeBoard << "at 0.5 drag @Tile_0_0 @Tile_0_1 0.3\n"
                          << "at 1.5 tap @TaskCard_0/Complete\n"
                          << "at 3.5 quit\n";
    const GameRunResult run = RunGame(std::string("--headless --start-scene Main --seconds 5 --size ") + size +
                                          " --content-dir " + content.string() + " --data-dir " + data.string() +
                                          " --script " + script.string() + " --state-out " + state.string(),
                                      dir);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::ifstream in(state);
    // With exceptions turned off, a missing or broken snapshot gives a value that is not an
    // object, which the next check reports.
    const Json played = Json::parse(in, nullptr, false);
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["tasks"]["completed"], Json::array({1})) << "the merged gem was handed in";
    std::vector<std::string> items;
    for (const Json& cell : played["board"]["cells"])
      if (!cell["item"].is_null())
        items.push_back(cell["item"]["chain"].get<std::string>() + " " + std::to_string(cell["item"]["level"].get<int>()));
    // Comparing the whole board shows that the merged gem left it. Without the hand-in, "Gem 2"
    // would be listed as well.
    EXPECT_EQ(items, std::vector<std::string>{"Rock 1"});
  }
}

}  // namespace
