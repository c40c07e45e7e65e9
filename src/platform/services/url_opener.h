#pragma once
// UrlOpener: opens a web address in the platform's browser. Only http and https
// addresses are opened; anything else (file:, javascript:, a bare path, text that
// would read as a program option) is refused with a warning, since addresses come from
// content. The browser is started by running "xdg-open" with the address as its one
// argument and no shell between, so no character of the address can change the command.
// Tests put a launcher of their own in place so no browser opens.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class UrlOpener {
 public:
  /// Starts the program named by the first argument with all of them; false when it
  /// could not be started.
  using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

  /// True when the address was handed to the browser; a refused address, or a browser
  /// that could not be started, logs a warning and gives false.
  bool Open(std::string_view url);

  /// An http or https address (the scheme in any case) with something after "://" and
  /// no spaces or control characters.
  static bool IsWebAddress(std::string_view url);

  /// Runs the program from PATH without a shell, its input from /dev/null, and reaps it
  /// when it ends so it leaves no zombie; the game does not wait for it.
  static bool SpawnDetached(const std::vector<std::string>& arguments);

  Launcher launcher = SpawnDetached;
};
