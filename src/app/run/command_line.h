#pragma once
// The game's command line: what a run should do, read from argv without touching the
// disk. Each option takes its value as "--opt value" or "--opt=value"; the last of a
// repeated option wins. Folders and files are checked by whoever opens them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/run/parsed.h"
#include "platform/io/date_time.h"

/// Pixel size of the window, or of the canvas in headless runs.
struct CanvasSize {
  int width = 540;
  int height = 960;
  friend bool operator==(CanvasSize, CanvasSize) = default;
};

struct CommandLineOptions {
  bool headless = false;                             ///< no window, no audio device
  std::optional<long> frames;                        ///< stop after this many frames
  std::optional<double> seconds;                     ///< stop after this much game time
  std::optional<std::filesystem::path> dataDir;      ///< saves, settings and log; else the user's data folder
  std::optional<std::filesystem::path> contentDir;   ///< else the installed content, then the source tree's
  std::optional<std::uint64_t> seed;                 ///< for the one random generator
  CanvasSize size;
  std::optional<std::filesystem::path> screenshot;   ///< PNG of the last frame
  std::optional<DateTime> now;                       ///< local wall-clock time at start
  std::optional<std::filesystem::path> script;       ///< timed input to play
  std::optional<std::filesystem::path> stateOut;     ///< JSON snapshot written at exit
  std::optional<std::filesystem::path> exportSounds; ///< folder for the synthesised sounds
  bool autoplay = false;                             ///< the game plays itself
  bool testKeys = false;                             ///< the test keys act (Space hurts everyone)
  std::optional<std::string> startScene;             ///< a scene's name or build index; else the loading scene
  bool fps = false;                                  ///< show the frame-rate counter
  std::optional<std::filesystem::path> memoryLog;    ///< resident memory, one line a simulated minute
  bool help = false;                                 ///< print UsageText() and stop
};

/// Reads argv[1..argc); the error names the bad option or value in one line
/// ("unknown option --foo", "--frames needs a whole number, got 'x'").
Parsed<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv);

/// The --help text: every option with its value and what it does, one per line.
std::string UsageText();
