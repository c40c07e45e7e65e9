#pragma once
// Runs the game binary as a player or a script would, for tests of whole runs.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "harness.h"

struct GameRunResult {
  int status = -1;  ///< exit status, -1 when the run did not exit normally
  std::string stderrText;
};

/// Runs `merge-arena <arguments>`, keeping its standard error in `dir`.
inline GameRunResult RunGame(const std::string& arguments, const TempDir& dir) {
  const std::string errFile = (dir.path / "stderr.txt").string();
  const std::string command = std::string(MERGE_ARENA_BINARY) + " " + arguments + " 2>" + errFile + " >/dev/null";
  GameRunResult result;
  const int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  result.stderrText.assign(std::istreambuf_iterator<char>(in), {});
  return result;
}
