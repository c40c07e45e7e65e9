/*
 * Renders a mixer through the null backend, without a real device, and checks that sound comes out
 * only between Open and Close. Time can also be moved on in seconds with Advance, which lets
 * sounds end without anyone reading samples.
 */
#include "platform/audio/null_audio_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio_measure.h"
#include "platform/audio/audio_mixer.h"

namespace {
TEST(NullAudioBackendTest, RendersTheMixerOnlyWhileOpen) {
  AudioMixer mixer;
  mixer.Play(std::make_shared<const AudioClip>("hum", std::vector<float>(48000, 0.5f)), 1, 1, true);
  NullAudioBackend backend(2);

  EXPECT_FALSE(backend.IsOpen());
  std::span<const float> closed = backend.Render(256);
  // 256 frames of two channels are 512 samples; a closed backend still returns the full length,
  // filled with silence.
  EXPECT_EQ(closed.size(), 512u);
  EXPECT_EQ(Peak(closed), 0.0f);

  ASSERT_TRUE(backend.Open(mixer));
  EXPECT_TRUE(backend.IsOpen());
  // Skips the glide at the start, so the samples below are at the full 0.5.
  backend.Render(1000);
  std::span<const float> open = backend.Render(100);
  EXPECT_EQ(open.size(), 200u);
  EXPECT_NEAR(open[0], 0.5f, 1e-6);
  EXPECT_NEAR(open[1], 0.5f, 1e-6);

  backend.Close();
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_EQ(Peak(backend.Render(100)), 0.0f);
}

TEST(NullAudioBackendTest, AdvanceLetsSoundsEndOnTheSimulationsSchedule) {
  AudioMixer mixer;
  VoiceId voice = mixer.Play(std::make_shared<const AudioClip>("blip", std::vector<float>(4800, 0.5f)), 1, 1, false);
  NullAudioBackend backend(2);
  ASSERT_TRUE(backend.Open(mixer));
  for (int frame = 0; frame < 5; ++frame) backend.Advance(1.0 / 60);  // 0.083 s of a 0.1 s clip
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // Seven frames make about 0.117 s, past the clip's end.
  for (int frame = 0; frame < 2; ++frame) backend.Advance(1.0 / 60);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}
}  // namespace
