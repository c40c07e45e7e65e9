#include "app/run/game_app.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "app/play/autoplayer.h"
#include "content/game_content.h"
#include "app/scenes/main_scene.h"
#include "app/play/script_player.h"
#include "app/run/services_config.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sound_cache.h"
#include "platform/io/clock.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/file_reader.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/quit_signals.h"
#include "platform/ui/event_system.h"
#include "platform/core/log.h"
#include "platform/io/save_change.h"
#include "platform/io/settings.h"
#include "platform/render/draw_list_builder.h"
#include "platform/core/state_reporter.h"
#include "platform/io/storage.h"
#include "platform/audio/wav_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60;

void PrintError(const std::string& text) { std::cerr << "merge-arena: " << text << '\n'; }

bool UsableFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec) && access(dir.c_str(), R_OK | W_OK | X_OK) == 0;
}

// --export-sounds: every synthesised sound as a WAV file, so it can be heard and measured.
int ExportGameSounds(const fs::path& dir, SoundBank& sounds) {
  if (!UsableFolder(dir)) {
    PrintError("cannot write sounds to " + dir.string());
    return GameApp::kBadInput;
  }
  sounds.WaitUntilMade();
  if (!ExportSounds(dir, sounds.Clips())) {
    PrintError("could not write every sound to " + dir.string());
    return GameApp::kRunFailed;
  }
  return GameApp::kOk;
}

// --content-dir, else the content installed beside the game, else the source tree's.
fs::path ContentFolder(const std::optional<fs::path>& chosen) {
  if (chosen) return *chosen;
  std::error_code ec;
  const fs::path installed = fs::read_symlink("/proc/self/exe", ec).parent_path() / "content";
  if (!ec && fs::is_directory(installed, ec)) return installed;
  return MERGE_ARENA_SOURCE_CONTENT_DIR;
}

Json Snapshot(Engine& engine, const std::optional<Autoplayer>& autoplayer) {
  Json state = Json::object();
  state["scene"] = engine.scene().name();
  state["frame"] = engine.time().frameCount;
  state["time"] = engine.time().time;
  for (Component* c : engine.scene().FindObjectsOfType<Component>(true))
    if (auto* reporter = dynamic_cast<const StateReporter*>(c)) reporter->ReportState(state);
  if (autoplayer) state["autoplay"] = autoplayer->Report();
  return state;
}

}  // namespace

GameApp::GameApp(CommandLineOptions options) : options_(std::move(options)) {}

int GameApp::Run(FrontEnd& frontEnd) {
  const QuitSignals quitSignals;
  const fs::path dataDir = options_.dataDir.value_or(Storage::DefaultDataDir());
  if (!UsableFolder(dataDir)) {
    PrintError("cannot use data folder " + dataDir.string());
    return kBadInput;
  }

  if (options_.script && options_.autoplay) {
    PrintError("--script and --autoplay both drive the pointer; use one of them");
    return kBadInput;
  }
  std::optional<Autoplayer> autoplayer;
  if (options_.autoplay) autoplayer.emplace();

  std::optional<ScriptPlayer> player;
  if (options_.script) {
    // Only a regular file: a pipe would block the start, a device read until memory ran out.
    const FileReadResult file = ReadRegularFile(*options_.script);
    if (!file.text) {
      PrintError("cannot read script " + options_.script->string() + ": " + file.error);
      return kBadInput;
    }
    Parsed<InputScript> script = ParseScript(*file.text, options_.script->filename().string());
    if (!script.value) {
      PrintError(script.error);
      return kBadInput;
    }
    player.emplace(std::move(*script.value));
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
  Settings settings(storage);

  // Headless runs, and runs told the time, keep a clock of their own that moves with the
  // simulation; otherwise it is the real one.
  Clock clock;
  if (options_.headless || options_.now) {
    clock.SetNowLocal(options_.now.value_or(clock.NowLocal()));
    clock.SetFollowsSimulation(true);
  }

  const uint64_t seed = options_.seed.value_or(std::random_device{}());
  Engine engine(clock, storage, settings, seed);
  engine.input().SetTestKeysEnabled(options_.testKeys);
  servicesConfig.ApplyTo(engine.services());
  // A headless run draws only the frames a picture is taken of: drawing is most of its cost.
  std::vector<fs::path> screenshotsDue;
  DrawListBuilder drawing;
  const auto draw = [&] { frontEnd.Render(drawing.Build(engine.scene(), frontEnd.OutputSize())); };
  engine.render = [&] {
    if (!options_.headless || !screenshotsDue.empty()) draw();
  };
  // The device pulls from the engine's mixer on its own thread, so it closes before the
  // engine goes. A window finds its device after the first frame, not before it; a headless
  // run has none to find and opens at once, so its sounds keep the same schedule every run.
  AudioOutput audioOutput(frontEnd.Audio(), engine.audio());
  if (options_.headless) audioOutput.Open();
  engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                           [&content](Scene& scene) { BuildMainScene(scene, content); });
  engine.scenes().LoadNow(MainScene::kBuildIndex);

  int status = kOk;
  FramePacer pacer;
  auto lastFrameStart = FramePacer::Clock::now();
  for (;;) {
    if (options_.frames && engine.time().frameCount >= *options_.frames) break;
    if (options_.seconds && engine.time().time >= *options_.seconds - 1e-9) break;
    // Closing the window, SIGTERM and SIGINT all leave through the quit path below.
    if (!frontEnd.PumpEvents(engine) || quitSignals.Received()) break;

    if (player) {
      auto resolve = [&](std::string_view name) { return CentreOfNamedObject(engine.scene(), name); };
      for (const ScriptAction& action : player->Due(engine.time().unscaledTime, resolve)) {
        if (QueueInput(action, engine.input())) continue;
        if (action.kind == ScriptActionKind::Screenshot) screenshotsDue.emplace_back(action.text);
        if (action.kind == ScriptActionKind::Quit) engine.Quit();
      }
      if (player->Error()) {
        PrintError(*player->Error());
        status = kBadInput;
        break;
      }
    }
    if (autoplayer) autoplayer->Step(engine);
    if (engine.QuitRequested()) break;

    double dt = kHeadlessFrame;
    if (!options_.headless) {
      // Windowed: real time, paced to the target frame rate.
      std::this_thread::sleep_until(pacer.NextFrameStart(FramePacer::Clock::now(), engine.targetFrameRate()));
      const auto now = FramePacer::Clock::now();
      dt = std::chrono::duration<double>(now - lastFrameStart).count();
      lastFrameStart = now;
    }
    engine.Frame(dt);
    if (!options_.headless) audioOutput.OpenInBackground();
    audioOutput.Advance(dt);

    for (const fs::path& file : screenshotsDue) frontEnd.SaveScreenshot(file);
    screenshotsDue.clear();
  }

  engine.Quit();
  if (status != kOk) return status;

  if (options_.screenshot) {
    if (options_.headless) draw();  // the last frame, drawn only now
    if (!frontEnd.SaveScreenshot(*options_.screenshot)) status = kRunFailed;
  }
  if (options_.stateOut) {
    std::ofstream out(*options_.stateOut, std::ios::binary | std::ios::trunc);
    out << Snapshot(engine, autoplayer).dump(2) << '\n';
    if (!out) {
      PrintError("cannot write state to " + options_.stateOut->string());
      status = kRunFailed;
    }
  }
  return status;
}
