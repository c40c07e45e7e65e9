#include "app/run/game_run.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "app/run/game_app.h"
#include "app/run/game_scenes.h"
#include "app/run/services_config.h"
#include "content/game_content.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/front_end.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/memory_log.h"
#include "platform/core/quit_signals.h"
#include "platform/core/state_reporter.h"

namespace {

constexpr double kHeadlessFrame = 1.0 / 60;

// Headless runs, and runs told the time, keep a clock of their own that moves with the
// simulation; otherwise it is the real one.
Clock RunClock(const CommandLineOptions& options) {
  Clock clock;
  if (options.headless || options.now) {
    clock.SetNowLocal(options.now.value_or(clock.NowLocal()));
    clock.SetFollowsSimulation(true);
  }
  return clock;
}

}  // namespace

GameRun::GameRun(const CommandLineOptions& options, Storage& storage, const GameContent& content,
                 const ServicesConfig& services, std::unique_ptr<InputSource> input, FrontEnd& frontEnd)
    : options_(options),
      frontEnd_(frontEnd),
      input_(std::move(input)),
      settings_(storage),
      clock_(RunClock(options)),
      engine_(clock_, storage, settings_, options.seed.value_or(std::random_device{}())),
      audioOutput_(frontEnd.Audio(), engine_.audio()) {
  engine_.input().SetTestKeysEnabled(options.testKeys);
  services.ApplyTo(engine_.services());
  // A headless run draws only the frames a picture is taken of: drawing is most of its cost.
  engine_.render = [this] {
    if (!options_.headless || !screenshotsDue_.empty()) Draw();
  };
  // A window finds its sound device after the first frame, not before it; a headless run
  // has none to find and opens at once, so its sounds keep the same schedule every run.
  if (options_.headless) audioOutput_.Open();
  // A headless run has no one to look at a browser: the request is logged, nothing starts.
  if (options_.headless)
    engine_.services().urlOpener().launcher = [](const std::vector<std::string>& arguments) {
      Log::Info("Headless run: no browser opened for \"" + arguments.back() + "\"");
      return true;
    };
  // The first scene is built for the output it will be shown on.
  const PixelSize output = frontEnd.OutputSize();
  engine_.SetOutputSize(output.width, output.height);
  GameScenes::Register(engine_.scenes(), content, services, options.fps);
  // GameApp has checked the start scene's name.
  const std::optional<int> start = options.startScene ? GameScenes::Find(*options.startScene) : std::nullopt;
  engine_.scenes().LoadNow(start.value_or(0));
}

int GameRun::PlayFrames(const QuitSignals& quitSignals) {
  std::optional<MemoryLog> memoryLog;
  if (options_.memoryLog) {
    memoryLog.emplace(*options_.memoryLog);
    if (!memoryLog->Open()) {
      GameApp::PrintError("cannot write memory log " + options_.memoryLog->string());
      engine_.Quit();
      return GameApp::kBadInput;
    }
  }
  int status = GameApp::kOk;
  FramePacer pacer;
  auto lastFrameStart = FramePacer::Clock::now();
  for (;;) {
    if (options_.frames && engine_.time().frameCount >= *options_.frames) break;
    if (options_.seconds && engine_.time().time >= *options_.seconds - 1e-9) break;
    // Closing the window, SIGTERM and SIGINT all leave through the quit path below.
    if (!frontEnd_.PumpEvents(engine_) || quitSignals.Received()) break;
    if (!FeedInput()) {
      status = GameApp::kBadInput;
      break;
    }
    if (engine_.QuitRequested()) break;

    double dt = kHeadlessFrame;
    if (!options_.headless) {
      // Windowed: real time, paced to the target frame rate.
      const int rate = FramePacer::PacedRate(engine_.targetFrameRate(), frontEnd_.RefreshRate());
      std::this_thread::sleep_until(pacer.NextFrameStart(FramePacer::Clock::now(), rate));
      const auto now = FramePacer::Clock::now();
      dt = std::chrono::duration<double>(now - lastFrameStart).count();
      lastFrameStart = now;
    }
    engine_.Frame(dt);
    if (!options_.headless) audioOutput_.OpenInBackground();
    audioOutput_.Advance(dt);
    if (memoryLog) memoryLog->Sample(engine_.time().unscaledTime);

    for (const std::filesystem::path& file : screenshotsDue_) frontEnd_.SaveScreenshot(file);
    screenshotsDue_.clear();
  }
  engine_.Quit();
  return status;
}

void GameRun::Draw() {
  frontEnd_.Render(drawing_.Build(engine_.scene(), frontEnd_.OutputSize(), engine_.canvasSize()));
}

// This frame's input from the script or the autoplayer; false when the script cannot go on.
bool GameRun::FeedInput() {
  if (!input_) return true;
  for (const ScriptAction& action : QueueDueInput(*input_, engine_)) {
    if (action.kind == ScriptActionKind::Screenshot) screenshotsDue_.emplace_back(action.text);
    if (action.kind == ScriptActionKind::Quit) engine_.Quit();
  }
  if (const std::optional<std::string> error = input_->Error()) {
    GameApp::PrintError(*error);
    return false;
  }
  return true;
}

int GameRun::WriteOutputs() {
  int status = GameApp::kOk;
  if (options_.screenshot) {
    if (options_.headless) Draw();  // the last frame, drawn only now
    if (!frontEnd_.SaveScreenshot(*options_.screenshot)) status = GameApp::kRunFailed;
  }
  if (options_.stateOut) {
    std::ofstream out(*options_.stateOut, std::ios::binary | std::ios::trunc);
    out << Snapshot().dump(2) << '\n';
    if (!out) {
      GameApp::PrintError("cannot write state to " + options_.stateOut->string());
      status = GameApp::kRunFailed;
    }
  }
  return status;
}

Json GameRun::Snapshot() {
  Json state = Json::object();
  state["scene"] = engine_.scene().name();
  state["frame"] = engine_.time().frameCount;
  state["time"] = engine_.time().time;
  for (Component* c : engine_.scene().FindObjectsOfType<Component>(true))
    if (auto* reporter = dynamic_cast<const StateReporter*>(c)) reporter->ReportState(state);
  if (input_) input_->ReportState(state);
  return state;
}
