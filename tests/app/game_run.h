#pragma once
// Runs the game binary as a player or a script would, for tests of whole runs.

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "harness.h"

struct GameRunResult {
  int status = -1;  ///< exit status, -1 when the run did not exit normally
  std::string stdoutText;
  std::string stderrText;
};

/// Leaves in `dataDir` the settings of a player who has won a level and finished the merge
/// tutorial, so that a run opens on the main menu with the gear that opens the merge board.
inline void SeedPlayedSettings(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir / "settings.json") << R"({"PP":1,"MergeTutorial":1,"CurrentLevel":1.0})";
}

/// The script line that opens the merge board from the main menu, before anything else.
inline constexpr const char* kOpenMergeBoard = "at 0.1 tap @GearButton\n";

/// The shell command that runs `merge-arena <arguments>` with its standard error in `errFile`
/// and its standard output in `outFile`.
inline std::string GameCommand(const std::string& arguments, const std::filesystem::path& errFile,
                               const std::filesystem::path& outFile = "/dev/null") {
  return std::string(MERGE_ARENA_BINARY) + " " + arguments + " 2>" + errFile.string() + " >" + outFile.string();
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The run's status and what it wrote to `errFile` (and to `outFile`, when given).
inline GameRunResult RunResult(int rawStatus, const std::filesystem::path& errFile,
                               const std::filesystem::path& outFile = {}) {
  GameRunResult result;
  result.status = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : -1;
  result.stderrText = ReadText(errFile);
  if (!outFile.empty()) result.stdoutText = ReadText(outFile);
  return result;
}

/// Runs `merge-arena <arguments>` under `environment` (an `env` command line, or empty),
/// keeping its standard output and error in `dir`.
inline GameRunResult RunGame(const std::string& arguments, const TempDir& dir, const std::string& environment = "") {
  const std::filesystem::path errFile = dir.path / "stderr.txt", outFile = dir.path / "stdout.txt";
  return RunResult(std::system((environment + " " + GameCommand(arguments, errFile, outFile)).c_str()), errFile,
                   outFile);
}

/// `merge-arena <arguments>` running in the background, its standard error kept in `dir`;
/// ended by Stop, or killed when the object goes.
class BackgroundGame {
 public:
  BackgroundGame(const std::string& arguments, const TempDir& dir) : errFile_(dir.path / "background-stderr.txt") {
    // exec, so the pid is the game's own and signals reach it rather than the shell.
    const std::string command = "exec " + GameCommand(arguments, errFile_);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    // The quit signals reach it even if this process was started with them ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &quitSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (::posix_spawn(&pid_, "/bin/sh", nullptr, &attributes, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
  }
  ~BackgroundGame() {
    if (pid_ > 0) Stop(SIGKILL);
  }
  BackgroundGame(const BackgroundGame&) = delete;
  BackgroundGame& operator=(const BackgroundGame&) = delete;

  bool Started() const { return pid_ > 0; }
  /// Waits up to 20 seconds for `ready` to hold while the game runs; false if it never did.
  bool WaitUntil(const std::function<bool()>& ready) const {
    for (int i = 0; i < 2000; ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  /// Sends `signal` and waits for the game to end.
  GameRunResult Stop(int signal) {
    ::kill(pid_, signal);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    pid_ = -1;
    return RunResult(raw, errFile_);
  }

 private:
  std::filesystem::path errFile_;
  pid_t pid_ = -1;
};
