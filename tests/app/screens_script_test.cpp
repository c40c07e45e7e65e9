// The screens as a player reaches them from the main menu, played through the game binary by
// seeded scripts on the shipped content: what starting a level costs, where the settings'
// home button leads, and each screen's picture at the window's default size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/board_json.h"
#include "app/game_run.h"
#include "platform/sdl/pixels.h"

namespace {

namespace fs = std::filesystem;

// A player on `level` with the merge tutorial done.
struct ScreensRun {
  // Declared first because the two paths below are built from it. Each run has a folder of its
  // own, so no saved state passes from one run to the next.
  TempDir dir;
  fs::path data = dir.path / "data";
  fs::path state = dir.path / "state.json";

  // The folder must exist before the file in it can be opened. The level is written with ".0"
  // after it, so 4 is stored as the JSON number 4.0.
  explicit ScreensRun(int level) {
    fs::create_directories(data);
    std::ofstream(data / "settings.json")
        << R"({"PP":1,"MergeTutorial":1,"CurrentLevel":)" << level << ".0}";
  }

  /// Plays `script` headless on seed 7; the snapshot it left.
  Json Play(const std::string& script) {
    const fs::path file = dir.path / "screens.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(file) << script;
    // The fixed seed and clock make a run repeatable. The 200 seconds only need to outlast the
    // scripts, each of which quits on its own, the longest at 99.5.
    const GameRunResult run = RunGame("--headless --start-scene Main --seed 7 --seconds 200 --now 2026-12-23T12:00:00 "
                                      "--data-dir " + data.string() + " --script " + file.string() +
                                          " --state-out " + state.string(),
                                      dir);
    // The function returns a value, so it cannot stop the test here. The callers check that the
    // snapshot is an object before they read it.
    EXPECT_EQ(run.status, 0) << run.stderrText;
    return ReadJson(state);
  }
  // The picture lies in the run's own folder, so it has to be loaded while the run is still alive.
  std::string Shot(const std::string& name) const { return (dir.path / (name + ".png")).string(); }
};

// Read from the shipped board, as is the cost below, so the test follows the content when its
// numbers change.
int MaxEnergy() {
  return ReadJson(fs::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / "board.json")["energy"]["maxEnergy"].get<int>();
}
int LevelCost() {
  return ReadJson(fs::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / "board.json")["energy"]["energyUsagePerLevel"].get<int>();
}

TEST(ScreensScriptTest, StartingALevelCostsItsEnergyExceptLevelZero) {
  // Level 0 is the free case and level 4 stands for the paid ones.
  const struct {
    int level;
    int spent;
  } cases[] = {{0, 0}, {4, LevelCost()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ScreensRun run(c.level);
    const Json state = run.Play("at 0.5 tap @PlayButton\nat 1 quit\n");
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["view"], "InGameView");
    // The seeded settings hold no energy, so this counts on a new player starting at the maximum.
    // With a maximum of 100 and a cost of 5, level 4 would leave 95.
    EXPECT_EQ(state["energy"]["total"], MaxEnergy() - c.spent);
  }
}

// Both runs start on level 1 and tap the same home button. They differ in whether a battle was
// started first, which decides between the menu and the fail screen.
TEST(ScreensScriptTest, HomeOnlyGoesBackFromTheMenuButEndsABattleAsALoss) {
  {
    ScreensRun run(1);
    const Json state = run.Play("at 0.5 tap @SettingsButton\nat 1 tap @HomeButton\nat 4 quit\n");
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["view"], "MainMenu");
    EXPECT_EQ(state["character"]["alive"], true);
  }
  {
    ScreensRun run(1);
    const Json state =
        run.Play("at 0.5 tap @PlayButton\nat 2 tap @SettingsButton\nat 2.5 tap @HomeButton\nat 6 quit\n");
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["view"], "FailScreen");
    EXPECT_EQ(state["level"]["timeScale"], 1) << "going home resumed the game";
  }
}

// Screenshots from scripts, checked at a few points of the 540 x 960 picture.
class ScreensScreenshotTest : public ::testing::Test {
 protected:
  static constexpr float kScale = 0.5f;  // reference units to pixels

  /// The picture in `file`, or fails the test.
  static SDL_Surface* Load(const std::string& file) {
    // The picture is converted to the pixel layout that the reads expect, whatever layout the PNG
    // was loaded in. The loaded copy is freed here, and the caller has to free the surface it gets
    // back.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    if (!loaded) return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(surface->w, 540);
    EXPECT_EQ(surface->h, 960);
    return surface;
  }
  /// The pixel at reference point (x, y).
  static Pixel At(const SDL_Surface* surface, float x, float y) {
    // Fractions are dropped: the reference point (797, 870) is read at pixel (398, 435).
    return PixelAt(surface, static_cast<int>(x * kScale), static_cast<int>(y * kScale));
  }
};

// The anonymous namespace keeps these helpers apart from those of the same names in other test
// files.
bool Greenish(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool Navy(Pixel p) { return p.b > p.r + 40 && p.r < 90; }
bool Reddish(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }
// Every channel has to be high, so a bright but strongly coloured pixel does not count as light.
bool Light(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// Blue may go a little higher than the rest, so a dark bluish tone such as (40, 50, 100) still
// counts.
bool Dark(Pixel p) { return p.r < 90 && p.g < 90 && p.b < 110; }

TEST_F(ScreensScreenshotTest, EachScreenShowsItsControlsWhereThePlayerLooks) {
  // One run takes all four pictures, so each step depends on the ones before it. The sound is
  // switched off before the settings picture, as two probes expect, and the pauses after a tap
  // give the next screen time to appear.
  ScreensRun run(1);
  // Menu, its settings, the battle, the battle's settings, then home: the fail screen.
  const Json state = run.Play("at 1.8 screenshot " + run.Shot("menu") +
                              "\n"
                              "at 2 tap @SettingsButton\n"
                              "at 2.3 tap @SoundOffButton\n"
                              "at 2.6 screenshot " + run.Shot("settings") +
                              "\n"
                              "at 2.8 tap @BackButton\n"
                              "at 3 tap @PlayButton\n"
                              "at 5 screenshot " + run.Shot("battle") +
                              "\n"
                              "at 5.2 tap @SettingsButton\n"
                              "at 5.5 tap @HomeButton\n"
                              "at 8 screenshot " + run.Shot("fail") +
                              "\n"
                              "at 8.5 quit\n");
  ASSERT_TRUE(state.is_object());

  // Points are in reference units. The checks are plain function pointers, so a lambda given here
  // must not capture anything.
  const struct {
    const char* shot;
    float x, y;
    bool (*test)(Pixel);
    const char* what;
  } probes[] = {
      {"menu", 330, 1420, Greenish, "the play button"},
      {"menu", 330, 1650, [](Pixel p) { return p.r > 200 && p.g > 120 && p.b < 100; }, "the orange merge button"},
      {"menu", 950, 84, Navy, "the settings button"},
      {"menu", 330, 84, Navy, "the energy pill"},
      {"settings", 200, 420, Light, "the settings panel"},
      {"settings", 650, 650, Greenish, "music on"},
      {"settings", 797, 870, Greenish, "sound off"},
      {"settings", 650, 870, [](Pixel p) { return !Greenish(p); }, "sound on is not chosen"},
      {"battle", 400, 84, [](Pixel p) { return Dark(p) || Greenish(p); }, "the progress bar at the top"},
      {"battle", 950, 84, Navy, "the settings button top right"},
      {"battle", 240, 84, Navy, "the crystal counter"},
      {"fail", 260, 1560, Reddish, "the continue button"},
  };
  // The picture is loaded again for each probe and freed at the end of the pass, so the probes
  // stay independent and can be added in any order.
  for (const auto& probe : probes) {
    SCOPED_TRACE(probe.what);
    SDL_Surface* surface = Load(run.Shot(probe.shot));
    ASSERT_NE(surface, nullptr);
    const Pixel p = At(surface, probe.x, probe.y);
    EXPECT_TRUE(probe.test(p)) << probe.shot << " at " << probe.x << "," << probe.y << ": " << p.r << " " << p.g << " "
                               << p.b;
    SDL_FreeSurface(surface);
  }
}

TEST_F(ScreensScreenshotTest, AWonLevelShowsItsRewardsOverTheCard) {
  ScreensRun run(1);
  // The win rests on the fixed seed, this one drag and the shipped content, so a change to the
  // battle's balance can turn it into a loss.
  const Json state = run.Play(
      "at 0.5 tap @PlayButton\n"
      "at 1 drag @Joystick 540 1450 1.5\n"
      "at 99 screenshot " + run.Shot("success") + "\nat 99.5 quit\n");
  ASSERT_TRUE(state.is_object());
  // Fatal, because on any other screen the pixel checks below would fail without telling why.
  ASSERT_EQ(state["view"], "SuccessScreen");
  SDL_Surface* surface = Load(run.Shot("success"));
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(Greenish(At(surface, 260, 1560))) << "the claim button";
  // The card is light where no reward stands, and coloured under the rewards.
  EXPECT_TRUE(Light(At(surface, 80, 1130)));
  // The area goes to CountPixels as it is, without the scaling that At applies. Counting over an
  // area, not at one point, keeps the check free of where exactly the rewards stand.
  int coloured = CountPixels(surface, {60, 480, 480, 650}, [](Pixel p) { return p.Saturation() > 60; });
  EXPECT_GT(coloured, 2000) << "reward pictures on the card";
  SDL_FreeSurface(surface);
}

}  // namespace
