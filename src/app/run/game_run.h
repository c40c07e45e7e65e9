#pragma once
// GameRun: one game from its first frame to what it leaves behind. It makes the engine over
// a prepared data folder and content and opens the loading scene (or the --start-scene);
// PlayFrames runs the frame loop until the run ends (its frames or seconds are up, the
// window closes, a quit signal comes, the script quits or fails) and quits the game;
// WriteOutputs then writes the last screenshot and the state snapshot that the command
// line asks for.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/play/input_source.h"
#include "app/run/command_line.h"
#include "platform/audio/audio_output.h"
#include "platform/core/engine.h"
#include "platform/io/clock.h"
#include "platform/io/settings.h"
#include "platform/render/draw_list_builder.h"

class FrontEnd;
class QuitSignals;
class Storage;
struct GameContent;
struct ServicesConfig;

class GameRun {
 public:
  /// `storage`, `content` and `frontEnd` are the caller's and must outlive the run; `input`
  /// plays it in a person's place, or is null.
  GameRun(const CommandLineOptions& options, Storage& storage, const GameContent& content,
          const ServicesConfig& services, std::unique_ptr<InputSource> input, FrontEnd& frontEnd);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Runs frames until the run ends, then quits the game; returns a GameApp exit status.
  int PlayFrames(const QuitSignals& quitSignals);
  /// The --screenshot and --state-out files; returns a GameApp exit status.
  int WriteOutputs();

 private:
  bool FeedInput();
  void Draw();
  Json Snapshot();

  const CommandLineOptions& options_;
  FrontEnd& frontEnd_;
  std::unique_ptr<InputSource> input_;
  Settings settings_;
  Clock clock_;
  Engine engine_;
  // The device pulls from the engine's mixer on its own thread, so it closes before the
  // engine goes.
  AudioOutput audioOutput_;
  DrawListBuilder drawing_;
  std::vector<std::filesystem::path> screenshotsDue_;
};
