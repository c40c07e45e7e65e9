#include "app/run/game_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "merge/merge_board.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/front_end.h"

namespace fs = std::filesystem;

namespace {

// A window that the player closes after a few frames. Just before it closes, Board.data is
// taken away, so only the quit path's save can bring it back.
class ClosingWindow : public FrontEnd {
 public:
  ClosingWindow(int openFrames, fs::path boardFile) : openFrames_(openFrames), boardFile_(std::move(boardFile)) {}

  bool PumpEvents(Engine&) override {
    if (++frames_ <= openFrames_) return true;
    fs::remove(boardFile_);
    return false;
  }
  PixelSize OutputSize() const override { return {54, 96}; }
  void Render(const DrawList&) override {}
  bool SaveScreenshot(const fs::path&) override { return false; }
  AudioBackend& Audio() override { return audio_; }

 private:
  int openFrames_;
  int frames_ = 0;
  fs::path boardFile_;
  NullAudioBackend audio_;
};

TEST(GameAppTest, ClosingTheWindowLeavesThroughTheQuitPath) {
  Log::SetEcho(false);
  TempDir dir;
  CommandLineOptions options;
  options.dataDir = dir.path / "data";
  options.stateOut = dir.path / "state.json";
  options.startScene = "Main";
  ClosingWindow window(5, dir.path / "data" / MergeBoard::saveFileName);

  EXPECT_EQ(GameApp(options).Run(window), GameApp::kOk);
  Log::OpenFile({});
  EXPECT_TRUE(fs::exists(dir.path / "data" / MergeBoard::saveFileName)) << "the board saved on quitting";
  EXPECT_TRUE(fs::exists(dir.path / "state.json"));
}

}  // namespace
