/*
 * Plays small synthetic clips through the mixer and checks the samples, voice states and positions
 * that come out. Time moves only through Mix or Skip, so a test controls it to the frame by the
 * counts it asks for. Play hands out an id, and later commands reach the voice through that id for
 * as long as it is current. Starts, stops and volume changes glide, which is why level checks look
 * past the first kSettled frames. All tests run on one thread except the last, which mixes on a
 * second one.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/audio_measure.h"

namespace {
// After this many frames every start, stop and volume glide has settled.
constexpr int kSettled = static_cast<int>(AudioMixer::kDeclickSeconds * AudioClip::kSampleRate) + 1;

// A clip built from its samples counts as filled, so it can sound from the first mix.
std::shared_ptr<const AudioClip> MakeClip(std::vector<float> samples) {
  return std::make_shared<const AudioClip>("test", std::move(samples));
}

std::shared_ptr<const AudioClip> Constant(float value, int frames) {
  return MakeClip(std::vector<float>(frames, value));
}

// Rising by `slope` each frame, so linear interpolation is exact and every frame differs.
std::shared_ptr<const AudioClip> Ramp(int frames, float slope = 1e-4f) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = slope * i;
  return MakeClip(std::move(samples));
}

std::shared_ptr<const AudioClip> Sine(float frequency, int frames) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) {
    samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * frequency * i / AudioClip::kSampleRate);
  }
  return MakeClip(std::move(samples));
}

class AudioMixerTest : public ::testing::Test {
 protected:
  // The buffer starts at 123 so that a mixer which adds to it, or leaves part of it untouched,
  // shows up. Calls share the fixture's mixer, so each goes on where the last one ended. Channels
  // are interleaved.
  std::vector<float> Render(int frames, int channels = 1) {
    std::vector<float> out(static_cast<size_t>(frames) * channels, 123.0f);
    mixer.Mix(out.data(), frames, channels);
    return out;
  }

  AudioMixer mixer;
};

struct VolumeCase {
  float volume;
  float master;
  float expected;
};

TEST_F(AudioMixerTest, VolumeAndMasterVolumeScaleTheOutput) {
  // Volume and master are each limited to 0..1 and then multiplied: 0.5 * 0.2 * 0.5 gives 0.05,
  // while a volume of 1.7 or a master of 3 acts as 1 and a volume of -1 as 0.
  const VolumeCase cases[] = {
      {1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.25f}, {1.0f, 0.5f, 0.25f}, {0.2f, 0.5f, 0.05f},
      {0.0f, 1.0f, 0.0f}, {1.7f, 1.0f, 0.5f},  {-1.0f, 1.0f, 0.0f}, {1.0f, 3.0f, 0.5f},
  };
  for (const VolumeCase& c : cases) {
    AudioMixer fresh;
    fresh.SetMasterVolume(c.master);
    fresh.Play(Constant(0.5f, 48000), c.volume);
    std::vector<float> out(2 * kSettled);
    fresh.Mix(out.data(), 2 * kSettled, 1);
    EXPECT_NEAR(out.back(), c.expected, 1e-6) << "volume " << c.volume << " master " << c.master;
  }
}

TEST_F(AudioMixerTest, SilenceWithoutVoicesOverwritesTheBuffer) {
  std::vector<float> out = Render(1000, 2);
  EXPECT_EQ(Peak(out), 0.0f);
}

TEST_F(AudioMixerTest, EveryChannelCarriesTheVoice) {
  mixer.Play(Sine(440, 48000));
  std::vector<float> out = Render(2000, 2);
  for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << "frame " << i / 2;
  EXPECT_GT(Peak(out), 0.4f);
}

TEST_F(AudioMixerTest, ChangingVolumeWhilePlayingGlidesInsteadOfClicking) {
  VoiceId id = mixer.Play(Constant(0.5f, 48000));
  Render(kSettled);
  mixer.SetVolume(id, 0.0f);
  std::vector<float> out = Render(kSettled);
  // The first frame after the change must still be near the old level, as a jump there would be
  // heard as a click. A voice at volume zero keeps playing and holds its slot.
  EXPECT_GT(out.front(), 0.49f);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(id));
}

struct PitchCase {
  float pitch;
  int framesToEnd;
};

TEST_F(AudioMixerTest, PitchSetsHowFastAClipEnds) {
  const PitchCase cases[] = {{1.0f, 4800}, {2.0f, 2400}, {0.5f, 9600}, {3.0f, 1600}};
  for (const PitchCase& c : cases) {
    AudioMixer fresh;
    VoiceId id = fresh.Play(Sine(440, 4800), 1.0f, c.pitch);
    std::vector<float> out(c.framesToEnd);
    // One frame short of the end, then two more to cross it. At pitch 3, 1599 frames reach
    // position 4797 of 4800, and 1601 pass it.
    fresh.Mix(out.data(), c.framesToEnd - 1, 1);
    EXPECT_TRUE(fresh.IsPlaying(id)) << "pitch " << c.pitch;
    fresh.Mix(out.data(), 2, 1);
    EXPECT_FALSE(fresh.IsPlaying(id)) << "pitch " << c.pitch;
    EXPECT_EQ(fresh.ActiveVoiceCount(), 0);
  }
}

// 9600 frames are 0.2 s, so 500 Hz crosses zero about 200 times, and about 400 times at double
// pitch. The tolerance covers crossings at the edges.
TEST_F(AudioMixerTest, PitchTwoPlaysAnOctaveUp) {
  auto clip = Sine(500, 48000);
  AudioMixer normal;
  normal.Play(clip, 1.0f, 1.0f);
  std::vector<float> atOne(9600);
  normal.Mix(atOne.data(), 9600, 1);

  mixer.Play(clip, 1.0f, 2.0f);
  std::vector<float> atTwo = Render(9600);
  EXPECT_NEAR(ZeroCrossings(atTwo), 2 * ZeroCrossings(atOne), 4);
}

TEST_F(AudioMixerTest, ResamplingInterpolatesBetweenFrames) {
  mixer.Play(Ramp(4000), 1.0f, 0.5f);
  std::vector<float> out = Render(1000);
  // At half speed output frame 301 reads clip position 150.5, so it must be 0.01505. Taking the
  // nearest frame would miss by 5e-5, far over the tolerance. Checks begin at kSettled because the
  // start glide scales earlier frames.
  for (int frame : {kSettled, 301, 777, 999}) {
    EXPECT_NEAR(out[frame], 1e-4f * frame * 0.5f, 1e-6) << "frame " << frame;
  }
}

TEST_F(AudioMixerTest, PitchZeroHoldsTheVoiceStill) {
  VoiceId id = mixer.Play(Ramp(4000), 1.0f, 0.0f);
  Render(1000);
  EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_EQ(mixer.PositionSeconds(id), 0.0);
  mixer.SetPitch(id, 1.0f);
  Render(480);
  EXPECT_NEAR(mixer.PositionSeconds(id), 0.01, 1e-9);
}

TEST_F(AudioMixerTest, LoopWrapsAndNeverEnds) {
  VoiceId id = mixer.Play(Ramp(1000), 1.0f, 1.0f, true);
  std::vector<float> out = Render(5500);
  EXPECT_TRUE(mixer.IsPlaying(id));
  // 5500 frames are five rounds of 1000 and 500 more. The frames compared below lie exactly one
  // round apart, so they must match to the bit.
  EXPECT_NEAR(mixer.PositionSeconds(id), 500.0 / AudioClip::kSampleRate, 1e-9);
  for (int k = 0; k < 1000; k += 37) ASSERT_EQ(out[3000 + k], out[2000 + k]) << k;
}

TEST_F(AudioMixerTest, LoopInterpolatesAcrossTheSeam) {
  mixer.Play(Ramp(1000), 1.0f, 0.5f, true);
  std::vector<float> out = Render(2000);
  // Frame 1999 sits halfway between the clip's last frame and its first.
  EXPECT_NEAR(out[1999], (1e-4f * 999 + 0.0f) / 2, 1e-6);
}

TEST_F(AudioMixerTest, TurningLoopOffLetsTheVoiceEndAtTheClipEnd) {
  VoiceId id = mixer.Play(Ramp(1000), 1.0f, 1.0f, true);
  Render(2500);
  mixer.SetLoop(id, false);
  // The voice stands at 500 in its third round with 500 frames left: 499 more keep it alive, and
  // the next two carry it over the end.
  Render(499);
  EXPECT_TRUE(mixer.IsPlaying(id));
  Render(2);
  EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST_F(AudioMixerTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
  VoiceId id = mixer.Play(Ramp(48000), 1.0f, 1.0f);
  Render(1000);
  mixer.Pause(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_TRUE(mixer.IsPaused(id));
  // IsPlaying changes at once, but the sound still fades out, so the position is taken as held
  // only after the fade.
  Render(kSettled);
  double held = mixer.PositionSeconds(id);
  std::vector<float> whilePaused = Render(5000);
  EXPECT_EQ(Peak(whilePaused), 0.0f);
  EXPECT_EQ(mixer.PositionSeconds(id), held);

  mixer.Resume(id);
  EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_FALSE(mixer.IsPaused(id));
  Render(480);
  EXPECT_NEAR(mixer.PositionSeconds(id), held + 0.01, 1e-9);
}

TEST_F(AudioMixerTest, PauseAndStopFadeOutInsteadOfClicking) {
  for (bool stop : {false, true}) {
    AudioMixer fresh;
    VoiceId id = fresh.Play(Constant(0.5f, 48000));
    std::vector<float> out(kSettled);
    fresh.Mix(out.data(), kSettled, 1);
    if (stop) {
      fresh.Stop(id);
    } else {
      fresh.Pause(id);
    }
    fresh.Mix(out.data(), kSettled, 1);
    EXPECT_GT(out.front(), 0.49f) << (stop ? "stop" : "pause");
    EXPECT_EQ(out.back(), 0.0f) << (stop ? "stop" : "pause");
  }
}

TEST_F(AudioMixerTest, StopEndsTheVoiceAndItsIdGoesStale) {
  VoiceId id = mixer.Play(Constant(0.5f, 48000));
  Render(100);
  mixer.Stop(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_FALSE(mixer.IsPaused(id));
  // The stopped voice needs its slot until the fade-out is over; only then does the count drop to
  // zero.
  Render(kSettled);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);

  mixer.Resume(id);
  mixer.SetVolume(id, 1.0f);
  EXPECT_EQ(Peak(Render(1000)), 0.0f);

  // The slot goes to the next voice; the old id must not reach it.
  VoiceId next = mixer.Play(Constant(0.5f, 48000));
  EXPECT_EQ(next.slot, id.slot);
  // The slot is the same, so the id must carry something besides it to tell the two voices apart.
  // Commands with the old id are ignored, and its position reads as 0.
  EXPECT_NE(next, id);
  mixer.Stop(id);
  mixer.Pause(id);
  EXPECT_TRUE(mixer.IsPlaying(next));
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_EQ(mixer.PositionSeconds(id), 0.0);
}

TEST_F(AudioMixerTest, StoppingAPausedVoiceFreesItAtOnce) {
  VoiceId id = mixer.Play(Constant(0.5f, 48000));
  mixer.Pause(id);
  Render(kSettled);
  // The pause has already faded to silence, so nothing is left to fade and the slot is free
  // without another mix.
  mixer.Stop(id);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

// When no slot is free, Play takes over the slot of the one-shot that started first. The new voice
// plays there at once and the count stays at kVoiceCount.
TEST_F(AudioMixerTest, AFullPoolStealsTheOldestNonLoopingVoice) {
  auto clip = Constant(0.001f, 48000);
  std::vector<VoiceId> ids;
  for (int i = 0; i < AudioMixer::kVoiceCount; ++i) ids.push_back(mixer.Play(clip));
  VoiceId extra = mixer.Play(clip);
  ASSERT_TRUE(extra);
  EXPECT_FALSE(mixer.IsPlaying(ids[0]));
  EXPECT_EQ(extra.slot, ids[0].slot);
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(ids[i])) << i;
  EXPECT_TRUE(mixer.IsPlaying(extra));
  EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kVoiceCount);
}

TEST_F(AudioMixerTest, LoopingVoicesAreNeverStolen) {
  auto clip = Constant(0.001f, 48000);
  std::vector<VoiceId> loops;
  // Leaves one slot, taken by a one-shot. That voice is the youngest, yet it is the one replaced,
  // since loops are passed over. Once its successor loops too, nothing can be replaced and Play
  // returns an id that tests false.
  for (int i = 0; i < AudioMixer::kVoiceCount - 1; ++i) loops.push_back(mixer.Play(clip, 1, 1, true));
  VoiceId newest = mixer.Play(clip);
  VoiceId extra = mixer.Play(clip);
  ASSERT_TRUE(extra);
  EXPECT_FALSE(mixer.IsPlaying(newest));
  for (VoiceId id : loops) EXPECT_TRUE(mixer.IsPlaying(id));

  mixer.SetLoop(extra, true);
  EXPECT_FALSE(mixer.Play(clip));
  for (VoiceId id : loops) EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_TRUE(mixer.IsPlaying(extra));
}

TEST_F(AudioMixerTest, ManyLoudVoicesSaturateInsteadOfWrapping) {
  for (float level : {1.0f, -1.0f}) {
    AudioMixer fresh;
    auto clip = Constant(level, 48000);
    for (int i = 0; i < AudioMixer::kVoiceCount; ++i) fresh.Play(clip);
    std::vector<float> out(4000);
    fresh.Mix(out.data(), 4000, 1);
    for (int i = kSettled; i < 4000; ++i) {
      ASSERT_LE(std::fabs(out[i]), 1.0f);
      // Multiplying by the level makes one check serve both signs: a sum that wrapped round would
      // change sign and fail it.
      ASSERT_GT(out[i] * level, AudioMixer::kSoftClipThreshold) << "frame " << i;
    }
  }
}

TEST_F(AudioMixerTest, LouderInputNeverComesOutQuieter) {
  float previous = 0;
  for (int voices = 1; voices <= 8; ++voices) {
    AudioMixer fresh;
    auto clip = Constant(0.3f, 4800);
    for (int i = 0; i < voices; ++i) fresh.Play(clip);
    std::vector<float> out(1000);
    fresh.Mix(out.data(), 1000, 1);
    // Strictly greater, so the limiter may never go flat. A hard clamp at 1 would give the same
    // output for four voices (1.2) and five (1.5).
    EXPECT_GT(out.back(), previous) << voices << " voices";
    previous = out.back();
  }
}

TEST_F(AudioMixerTest, AMissingOrEmptyClipPlaysNothing) {
  EXPECT_FALSE(mixer.Play(nullptr));
  EXPECT_FALSE(mixer.Play(MakeClip({})));
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST_F(AudioMixerTest, AVoiceKeepsItsClipAliveAfterTheCallerLetsGo) {
  auto clip = Constant(0.5f, 48000);
  VoiceId id = mixer.Play(clip);
  // Drops the test's only reference, so the samples can now live on only through the voice's own.
  clip.reset();
  std::vector<float> out = Render(1000);
  EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_NEAR(out.back(), 0.5f, 1e-6);
}

TEST_F(AudioMixerTest, AClipStillBeingMadeKeepsTimeInSilenceAndSoundsOnceFilled) {
  auto clip = std::make_shared<AudioClip>("late", 48000);
  VoiceId id = mixer.Play(clip, 1.0f, 1.0f);
  ASSERT_TRUE(id);
  // Mixing must not wait for the samples: the fill comes later on this same thread, so a waiting
  // mixer would hang here.
  EXPECT_EQ(Peak(Render(1000)), 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(id));
  EXPECT_NEAR(mixer.PositionSeconds(id), 1000.0 / AudioClip::kSampleRate, 1e-9);

  clip->Fill(std::vector<float>(48000, 0.5f));
  std::vector<float> out = Render(100);
  EXPECT_NEAR(out.front(), 0.5f, 1e-6) << "the start's glide went by in the silence";
  EXPECT_NEAR(out.back(), 0.5f, 1e-6);
}

enum class Act { Advance, Pause, Resume, Stop, LoopOff, Volume };

struct Step {
  Act act;
  // Read only by Advance; the other acts take no time.
  int frames = 0;
};

struct SkipCase {
  const char* what;
  float pitch;
  bool loop;
  std::vector<Step> steps;
};

using VoiceState = std::tuple<bool, bool, double, int>;  // playing, paused, position, voices

// Plays the steps on a mixer of its own and notes the voice's state after each one. The mix flag
// decides only whether time passes through Mix or Skip, so two runs of one case can be compared
// directly.
std::vector<VoiceState> Follow(const SkipCase& c, bool mix) {
  AudioMixer mixer;
  VoiceId id = mixer.Play(Ramp(3000), 0.8f, c.pitch, c.loop);
  std::vector<VoiceState> states;
  std::vector<float> out;
  for (const Step& step : c.steps) {
    switch (step.act) {
      case Act::Advance:
        out.resize(step.frames);
        if (mix) {
          mixer.Mix(out.data(), step.frames, 1);
        } else {
          mixer.Skip(step.frames);
        }
        break;
      case Act::Pause: mixer.Pause(id); break;
      case Act::Resume: mixer.Resume(id); break;
      case Act::Stop: mixer.Stop(id); break;
      case Act::LoopOff: mixer.SetLoop(id, false); break;
      case Act::Volume: mixer.SetVolume(id, 0.1f); break;
    }
    states.emplace_back(mixer.IsPlaying(id), mixer.IsPaused(id), mixer.PositionSeconds(id),
                        mixer.ActiveVoiceCount());
  }
  return states;
}

// Positions are compared as exact doubles, so Skip must arrive at the same value as Mix, not
// merely a close one. In "looping turned off", 2500 frames at 1.5 wrap to position 750, the next
// 1000 reach 2250, and the last 1000 pass 3000 and end the voice.
TEST_F(AudioMixerTest, SkippingMovesVoicesOnExactlyAsMixingDoes) {
  const Act advance = Act::Advance;
  const SkipCase cases[] = {
      {"a one-shot to its end", 1.3f, false, {{advance, 100}, {advance, 1000}, {advance, 1200}, {advance, 1}}},
      {"a loop round and round", 0.7f, true, {{advance, 2999}, {advance, 5000}, {advance, 77}, {advance, 4000}}},
      {"a pause held, then resumed", 1.0f, false,
       {{advance, 500}, {Act::Pause}, {advance, 50}, {advance, 1000}, {Act::Resume}, {advance, 300}}},
      {"a stop fading out", 2.0f, false, {{advance, 300}, {Act::Stop}, {advance, 100}, {advance, 200}}},
      {"a volume glide", 0.5f, true, {{advance, 400}, {Act::Volume}, {advance, 50}, {advance, 500}}},
      {"looping turned off", 1.5f, true, {{advance, 2500}, {Act::LoopOff}, {advance, 1000}, {advance, 1000}}},
      {"held still", 0.0f, false, {{advance, 5000}}},
  };
  for (const SkipCase& c : cases) {
    EXPECT_EQ(Follow(c, false), Follow(c, true)) << c.what;
  }
}

TEST_F(AudioMixerTest, TheGameThreadMaySteerVoicesWhileTheAudioThreadMixes) {
  std::atomic<bool> done = false;
  std::atomic<float> loudest = 0;
  // Only this thread raises the peak, so its separate load and store cannot lose an update. The
  // buffer holds 256 frames of two channels.
  std::thread audio([&] {
    std::vector<float> out(512);
    while (!done) {
      mixer.Mix(out.data(), 256, 2);
      loudest = std::max(loudest.load(), Peak(out));
    }
  });
  auto clip = Sine(330, 2400);
  std::vector<VoiceId> ids;
  for (int i = 0; i < 3000; ++i) {
    VoiceId id = mixer.Play(clip, 0.8f, 0.5f + (i % 7) * 0.25f, i % 5 == 0);
    // Play may refuse once loops fill the pool, so only valid ids are kept. The first call meets
    // an empty mixer and succeeds, which keeps the modulo below from dividing by zero.
    if (id) ids.push_back(id);
    // Picks from every id handed out so far, so many commands carry stale ids whose slots may
    // already belong to other voices.
    VoiceId some = ids[(i * 31) % ids.size()];
    switch (i % 4) {
      case 0: mixer.Stop(some); break;
      case 1: mixer.Pause(some); break;
      case 2: mixer.Resume(some); break;
      case 3: mixer.SetPitch(some, 1.5f); break;
    }
    mixer.SetMasterVolume((i % 10) / 10.0f);
  }
  // Must come before the join, or the audio loop would never end. The peak is read only after that
  // thread has finished.
  done = true;
  audio.join();
  EXPECT_LE(loudest.load(), 1.0f);
}
}  // namespace
