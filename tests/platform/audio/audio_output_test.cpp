/*
 * Opens an audio device away from the calling thread and checks that the caller can go on
 * meanwhile, that the mixer stands still until the device is there, and that the output closes the
 * device when it is destroyed. The backend's Open blocks on a promise, so each test decides when
 * the device turns up, and the thread id noted there shows who did the opening.
 */
#include "platform/audio/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/null_audio_backend.h"

namespace {
// A device that takes as long to find as the test says: Open waits for `found`.
class SlowBackend : public NullAudioBackend {
 public:
  bool Open(AudioMixer& mixer) override {
    openedOn = std::this_thread::get_id();
    // A promise hands out its future only once, so a second Open on the same backend would throw
    // here.
    found.get_future().wait();
    return NullAudioBackend::Open(mixer);
  }

  std::promise<void> found;
  std::thread::id openedOn;
};

std::shared_ptr<const AudioClip> Hum() {
  return std::make_shared<const AudioClip>("hum", std::vector<float>(48000, 0.5f));
}

TEST(AudioOutputTest, OpeningInTheBackgroundLetsTheGameGoOnMeanwhile) {
  AudioMixer mixer;
  SlowBackend backend;
  VoiceId voice = mixer.Play(Hum());
  {
    AudioOutput output(backend, mixer);
    output.OpenInBackground();
    output.OpenInBackground();  // once is enough
    EXPECT_FALSE(output.IsOpen());
    output.Advance(0.1);
    EXPECT_EQ(mixer.PositionSeconds(voice), 0.0) << "nothing moves the mixer before the device is there";

    backend.found.set_value();
    // The limit turns an opening that never finishes into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!output.IsOpen() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(output.IsOpen());
    EXPECT_NE(backend.openedOn, std::this_thread::get_id());
    output.Advance(0.1);
    EXPECT_NEAR(mixer.PositionSeconds(voice), 0.1, 1e-6);
  }
  EXPECT_FALSE(backend.IsOpen()) << "closed with the output";
}

TEST(AudioOutputTest, GoingAwayWaitsForAnOpeningUnderWayThenCloses) {
  AudioMixer mixer;
  SlowBackend backend;
  // Declared outside the block because it must outlive the output: the output's destructor waits
  // for the promise that this thread fulfils about 20 ms later.
  std::thread finder;
  {
    AudioOutput output(backend, mixer);
    output.OpenInBackground();
    finder = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      backend.found.set_value();
    });
  }
  EXPECT_FALSE(backend.IsOpen());
  finder.join();
}

TEST(AudioOutputTest, OpenOpensOnTheCallersThread) {
  AudioMixer mixer;
  SlowBackend backend;
  backend.found.set_value();
  AudioOutput output(backend, mixer);
  EXPECT_TRUE(output.Open());
  EXPECT_TRUE(output.IsOpen());
  EXPECT_EQ(backend.openedOn, std::this_thread::get_id());
  output.OpenInBackground();  // already open: nothing more
  EXPECT_TRUE(output.IsOpen());
}
}  // namespace
