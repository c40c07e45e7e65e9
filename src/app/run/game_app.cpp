#include "app/run/game_app.h"

#include <unistd.h>

#include <iostream>
#include <memory>

#include "app/play/autoplay_director.h"
#include "app/play/script_player.h"
#include "app/run/game_run.h"
#include "app/run/game_scenes.h"
#include "app/run/services_config.h"
#include "content/game_content.h"
#include "platform/audio/sound_cache.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/log.h"
#include "platform/core/quit_signals.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/file_reader.h"
#include "platform/io/save_change.h"
#include "platform/io/storage.h"

namespace fs = std::filesystem;

namespace {

bool UsableFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec) && access(dir.c_str(), R_OK | W_OK | X_OK) == 0;
}

// --export-sounds: every synthesised sound as a WAV file, so it can be heard and measured.
int ExportGameSounds(const fs::path& dir, SoundBank& sounds) {
  if (!UsableFolder(dir)) {
    GameApp::PrintError("cannot write sounds to " + dir.string());
    return GameApp::kBadInput;
  }
  sounds.WaitUntilMade();
  if (!ExportSounds(dir, sounds.Clips())) {
    GameApp::PrintError("could not write every sound to " + dir.string());
    return GameApp::kRunFailed;
  }
  return GameApp::kOk;
}

// --content-dir, else the content beside the game, else where `cmake --install` put it
// relative to the game (so a moved prefix still works), else the source tree's.
fs::path ContentFolder(const std::optional<fs::path>& chosen) {
  if (chosen) return *chosen;
  std::error_code ec;
  const fs::path binaryFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (!ec) {
    for (const fs::path& candidate : {binaryFolder / "content", binaryFolder / MERGE_ARENA_INSTALLED_CONTENT_DIR})
      if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
  }
  return MERGE_ARENA_SOURCE_CONTENT_DIR;
}

// The script or the autoplayer that plays the run in a person's place (null when a person
// plays), or the one-line error.
Parsed<std::unique_ptr<InputSource>> OpenInputSource(const CommandLineOptions& options) {
  if (options.script && options.autoplay)
    return {{}, "--script and --autoplay both drive the pointer; use one of them"};
  if (options.autoplay) return {std::make_unique<AutoplayDirector>(), {}};
  if (!options.script) return {std::unique_ptr<InputSource>(), {}};
  // Only a regular file: a pipe would block the start, a device read until memory ran out.
  const FileReadResult file = ReadRegularFile(*options.script);
  if (!file.text) return {{}, "cannot read script " + options.script->string() + ": " + file.error};
  Parsed<InputScript> script = ParseScript(*file.text, options.script->filename().string());
  if (!script.value) return {{}, script.error};
  return {std::make_unique<ScriptPlayer>(std::move(*script.value)), {}};
}

}  // namespace

GameApp::GameApp(CommandLineOptions options) : options_(std::move(options)) {}

void GameApp::PrintError(const std::string& text) { std::cerr << "merge-arena: " << text << '\n'; }

int GameApp::Run(FrontEnd& frontEnd) {
  const QuitSignals quitSignals;
  const fs::path dataDir = options_.dataDir.value_or(Storage::DefaultDataDir());
  if (!UsableFolder(dataDir)) {
    PrintError("cannot use data folder " + dataDir.string());
    return kBadInput;
  }
  if (options_.startScene && !GameScenes::Find(*options_.startScene)) {
    PrintError("--start-scene: no scene is called '" + *options_.startScene + "'; the scenes are " +
               GameScenes::List());
    return kBadInput;
  }
  Parsed<std::unique_ptr<InputSource>> input = OpenInputSource(options_);
  if (!input.value) {
    PrintError(input.error);
    return kBadInput;
  }

  const fs::path contentFolder = ContentFolder(options_.contentDir);
  // Sounds are kept between runs; music is made while the game starts, as the merge
  // screen's first frame does not wait for it.
  SoundBankOptions soundOptions;
  soundOptions.cache.emplace(SoundCache::DefaultFolder());
  soundOptions.musicInBackground = true;
  GameContentLoad loaded = LoadGameContent(contentFolder, std::move(soundOptions));
  const ServicesConfig servicesConfig = ServicesConfig::Load(contentFolder, loaded.errors);
  if (!loaded.content || !loaded.errors.empty()) {
    for (const ContentError& error : loaded.errors) PrintError(FormatContentError(error));
    return kBadInput;
  }
  GameContent& content = *loaded.content;
  if (options_.exportSounds) return ExportGameSounds(*options_.exportSounds, content.sounds);

  // One game per data folder: a second would mix its saves with this one's.
  const DataFolderLock lock(dataDir);
  if (!lock.Held()) {
    PrintError(lock.Error());
    return kBadInput;
  }
  Storage storage(dataDir);
  Log::OpenFile(storage.PathOf("log.txt"));
  if (const int removed = storage.RemoveLeftoverTemporaries())
    Log::Info("Removed temporary files left by interrupted saves: " + std::to_string(removed));
  // Before any save is read: a save change a crash cut short is written to its end first.
  SaveChange::FinishInterrupted(storage);
  // Saves leave the frame from here on. The writer is drained when `storage` goes, before
  // the lock above is released, on every way out (SIGTERM and SIGINT included).
  storage.StartBackgroundWriter();

  GameRun run(options_, storage, content, servicesConfig, std::move(*input.value), frontEnd);
  const int status = run.PlayFrames(quitSignals);
  return status == kOk ? run.WriteOutputs() : status;
}
