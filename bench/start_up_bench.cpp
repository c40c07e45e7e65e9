// Start-up to the first drawn frame of the merge screen, in one process: the front end
// (SDL's software renderer, drawing into memory as headless runs do), the content, the
// sounds, the scene and the first frame, timed until that frame is drawn.
//   /0 a later start: sounds in the cache, a save in the data folder;
//   /1 the very first start: an empty cache and an empty data folder.
// The process itself (loading the binary, the exit) is measured from outside; see the note
// of this change for the figures with a window under Xvfb.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/run/game_app.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_front_end.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A front end that notes when its first frame is drawn and then closes, like a player
// who quits at once.
class FirstFrameProbe : public FrontEnd {
 public:
  explicit FirstFrameProbe(SdlFrontEnd& inner) : inner_(inner) {}

  bool PumpEvents(Engine& engine) override { return !drawn_ && inner_.PumpEvents(engine); }
  PixelSize OutputSize() const override { return inner_.OutputSize(); }
  void Render(const DrawList& list) override {
    inner_.Render(list);
    if (!drawn_) drawn_ = Clock::now();
  }
  bool SaveScreenshot(const fs::path& file) override { return inner_.SaveScreenshot(file); }
  AudioBackend& Audio() override { return inner_.Audio(); }

  std::optional<Clock::time_point> drawn_;

 private:
  SdlFrontEnd& inner_;
};

void BM_StartToFirstFrame(benchmark::State& state) {
  const bool firstStart = state.range(0) == 1;
  Log::SetEcho(false);
  const fs::path root = fs::temp_directory_path() / ("merge-arena-start-bench-" + std::to_string(getpid()));
  fs::remove_all(root);
  ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  CommandLineOptions options;
  options.frames = 1;
  options.dataDir = root / "data";

  auto startOnce = [&] {
    const Clock::time_point start = Clock::now();
    SdlFrontEnd screen(true, options.size.width, options.size.height);
    FirstFrameProbe probe(screen);
    GameApp(options).Run(probe);
    return probe.drawn_ ? std::chrono::duration<double>(*probe.drawn_ - start).count() : 0.0;
  };
  if (!firstStart) startOnce();  // fills the cache and writes the save
  for (auto _ : state) {
    if (firstStart) {
      state.PauseTiming();
      fs::remove_all(root);
      state.ResumeTiming();
    }
    state.SetIterationTime(startOnce());
  }
  fs::remove_all(root);
  ::unsetenv("XDG_CACHE_HOME");
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
