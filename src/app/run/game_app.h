#pragma once
// GameApp: one run of the game as the command line asks. It prepares what a run needs and
// may refuse: the data folder, the script or the autoplayer, the content, the data folder's
// lock, the log. Then a GameRun plays the frames and writes the outputs.

#include <string>

#include "app/run/command_line.h"
#include "platform/core/front_end.h"

class GameApp {
 public:
  /// Exit statuses: 0 a normal run, 1 a failure at run time, 2 bad input (options,
  /// content, script, folders).
  static constexpr int kOk = 0, kRunFailed = 1, kBadInput = 2;

  explicit GameApp(CommandLineOptions options);
  int Run(FrontEnd& frontEnd);

  /// Reports a run's error on one line of standard error ("merge-arena: ...").
  static void PrintError(const std::string& text);

 private:
  CommandLineOptions options_;
};
