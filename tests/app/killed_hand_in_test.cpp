// The game binary killed with SIGKILL in the middle of a hand-in, then started again: the
// board and the task file must tell one story. The game runs in a window of SDL's dummy
// driver, so it keeps real time, and the test watches its data folder to kill it at the
// moment it means to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay_fixture.h"
#include "app/game_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace autoplay_test;

// A Gem 2 on the board and task 1 asking for it; the other tasks ask for what the board
// cannot make. The stack holds a Gem 1.
struct HandInGame {
  TempDir dir;
  fs::path content = dir.path / "content";
  fs::path data = dir.path / "data";

  HandInGame() {
    GameSetup setup;
    setup.items = {{0, 0, "Gem", 2}, {1, 1, "Rock", 1}};
    setup.stack = {"Gem"};
    setup.tasks = {{{"Gem", 2}}, {{"Gem", 4}, {"Stone", 1}}, {{"Gem", 4}, {"Stone", 1}}, {{"Gem", 4}, {"Stone", 1}}};
    fs::create_directories(content);
    WriteContent(content, setup);
    SeedPlayedSettings(data);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(data / name);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  /// Opens the board, plays `script` in a window and kills the game with SIGKILL as soon as
  /// `due` holds for its data folder. False when the game ended before. The script quits
  /// late, so a slow machine still gets there.
  bool PlayAndKillWhen(const std::string& script, const std::function<bool()>& due) {
    const fs::path scriptFile = dir.path / "script.txt";
    std::ofstream(scriptFile) << kOpenMergeBoard << script;
    std::vector<std::string> args = {MERGE_ARENA_BINARY, "--start-scene", "Main", "--seconds", "10", "--script", scriptFile.string(),
                                     "--now", "2026-12-23T12:00:00", "--content-dir", content.string(),
                                     "--data-dir", data.string()};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    auto pointers = [](std::vector<std::string>& strings) {
      std::vector<char*> list;
      for (std::string& text : strings) list.push_back(text.data());
      list.push_back(nullptr);
      return list;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t game = 0;
    const int spawned = posix_spawn(&game, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;

    int status = 0;
    while (::waitpid(game, &status, WNOHANG) == 0) {
      if (due()) {
        ::kill(game, SIGKILL);
        ::waitpid(game, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  /// The next start, as a player's: a few frames, then the state it found.
  Json NextStart() const {
    const fs::path state = dir.path / "state.json";
    const GameRunResult run = RunGame("--headless --start-scene Main --frames 3 --now 2026-12-23T12:00:05 --state-out " + state.string() +
                                          " --content-dir " + content.string() + " --data-dir " + data.string(),
                                      dir);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    std::ifstream in(state);
    return Json::parse(in, nullptr, false);
  }
};

/// "chain level" of every item on the board, row-major.
std::vector<std::string> BoardItems(const Json& state) {
  std::vector<std::string> items;
  for (const Json& cell : state["board"]["cells"])
    if (!cell["item"].is_null())
      items.push_back(cell["item"]["chain"].get<std::string>() + " " + std::to_string(cell["item"]["level"].get<int>()));
  return items;
}

std::vector<int> ActiveIDs(const Json& state) {
  std::vector<int> ids;
  for (const Json& task : state["tasks"]["active"]) ids.push_back(task["id"].get<int>());
  return ids;
}

TEST(KilledHandInTest, KilledWhileTheItemsFlyAfterABoardSaveTheNextStartOffersTheHandInAgain) {
  HandInGame game;
  // The stack is pressed while the gem flies, which saves the board.
  const std::string script = "at 1.0 tap @TaskCard_0/Complete\nat 1.05 tap @ItemStack\nat 9 quit\n";
  ASSERT_TRUE(game.PlayAndKillWhen(script, [&] {
    const Json board = Json::parse(game.Read("Board.data"), nullptr, false);
    return board.is_object() && board.value("stackItemSaveObjs", Json::array({1})).empty();
  }));
  ASSERT_EQ(game.Read("MergeSystem.data"), R"({"completedTaskIDs":[],"activeTaskIDs":[1,2,3],"maxID":3})")
      << "killed before the gem landed";

  const Json state = game.NextStart();
  EXPECT_EQ(BoardItems(state), (std::vector<std::string>{"Gem 2", "Gem 1", "Rock 1"}));
  EXPECT_EQ(ActiveIDs(state), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(state["tasks"]["completed"].empty());
}

TEST(KilledHandInTest, KilledJustAfterTheCompletionTheNextStartHasTheTaskDoneAndItsItemGone) {
  HandInGame game;
  ASSERT_TRUE(game.PlayAndKillWhen("at 1.0 tap @TaskCard_0/Complete\nat 9 quit\n", [&] {
    return game.Read("MergeSystem.data").find("\"completedTaskIDs\":[1]") != std::string::npos;
  }));

  const Json state = game.NextStart();
  EXPECT_EQ(BoardItems(state), (std::vector<std::string>{"Rock 1"}));
  EXPECT_EQ(state["tasks"]["completed"], Json::array({1}));
  EXPECT_EQ(ActiveIDs(state), (std::vector<int>{4, 2, 3}));
  EXPECT_EQ(state["rewards"].size(), 1u);
  EXPECT_FALSE(fs::exists(game.data / "Journal.data"));
}

}  // namespace
