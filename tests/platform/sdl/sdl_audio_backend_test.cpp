/*
 * Opens the SDL audio backend on a mixer, once with a driver that does not exist and once with
 * SDL's dummy driver, which needs no sound card. The driver is chosen through an environment
 * variable, so the scope that sets it must be in place before the backend opens.
 */
#include "platform/sdl/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace {
// Picks SDL's audio driver for one test and puts the old choice back after it.
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    // An empty string stands for "was not set", so the variable is removed rather than set to
    // nothing.
    if (previous_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }
  }

 private:
  std::string previous_;
};

TEST(SdlAudioBackendTest, NoDeviceMeansAWarningAndSilenceNotACrash) {
  Log::SetEcho(false);
  AudioDriverScope driver("no-such-sound-card");
  LogCapture log;
  AudioMixer mixer;
  SdlAudioBackend backend;
  EXPECT_FALSE(backend.Open(mixer));
  EXPECT_FALSE(backend.IsOpen());
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0].rfind("No audio device, playing silently: ", 0), 0u);
  // Closing must also work on a backend that never opened.
  backend.Close();
}

TEST(SdlAudioBackendTest, TheDeviceCallbackPullsFromTheMixer) {
  AudioDriverScope driver("dummy");
  AudioMixer mixer;
  // The voice loops, so the clip cannot run out while the test waits.
  VoiceId id = mixer.Play(std::make_shared<const AudioClip>("hum", std::vector<float>(48000, 0.1f)),
                          1, 1, true);
  SdlAudioBackend backend;
  ASSERT_TRUE(backend.Open(mixer));
  // The device pulls samples in its own time, so the test polls, and gives up after 5 seconds
  // rather than hanging.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.PositionSeconds(id) == 0.0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(mixer.PositionSeconds(id), 0.0);
  backend.Close();
  EXPECT_FALSE(backend.IsOpen());
  // Closed: nothing pulls any more.
  double stopped = mixer.PositionSeconds(id);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mixer.PositionSeconds(id), stopped);
}
}  // namespace
