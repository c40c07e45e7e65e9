#pragma once
// GameApp: one run of the game. It sets up the services (data folder, log, settings,
// clock), loads and checks the content, builds the scenes and runs the frame loop
// against a front end, playing a script, taking screenshots and writing the state
// snapshot as the command line asks.

#include <memory>
#include <optional>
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

 private:
  CommandLineOptions options_;
};
