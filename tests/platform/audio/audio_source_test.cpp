/*
 * Plays clips through an AudioSource on a scene object and listens to what a one-channel null
 * backend renders from the engine's mixer. No time passes for a sound unless a test renders
 * frames, so positions and ends follow from the seconds asked for. The clips hold one constant
 * value, which makes the expected level a plain product of clip value and volume. Glides at starts
 * and volume changes are avoided by looking at the last sample heard.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "harness.h"
#include "platform/audio_measure.h"
#include "platform/audio/null_audio_backend.h"

namespace {

// After this many frames every start, stop and volume glide of the mixer has settled.
constexpr int kSettled = static_cast<int>(AudioMixer::kDeclickSeconds * AudioClip::kSampleRate) + 1;

// The length in samples is seconds times the sample rate, rounded down; every sample has the same
// value, so any other level in the output comes from volume or a glide.
std::shared_ptr<const AudioClip> Constant(float value, double seconds) {
  return std::make_shared<const AudioClip>(
      "constant", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), value));
}

int Frames(double seconds) { return static_cast<int>(seconds * AudioClip::kSampleRate); }

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // The backend renders the same mixer that the engine's sources play into, which is what lets
    // Listen hear them.
    backend.Open(h.engine.audio());
    speaker = h.scene().CreateObject("Speaker");
    source = speaker->AddComponent<AudioSource>();
  }
  ~AudioSourceTest() override { backend.Close(); }

  // What a device would hear over the next `seconds`; the last sample is the settled level.
  std::vector<float> Listen(double seconds) {
    // The samples are copied out of the backend's span, so a result does not depend on what a
    // later Render does.
    std::span<const float> out = backend.Render(Frames(seconds));
    return {out.begin(), out.end()};
  }

  Harness h;
  NullAudioBackend backend{1};
  GameObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysItsClipOnceAtItsVolumeAndThenStops) {
  source->SetClip(Constant(0.5f, 0.1));
  source->SetVolume(0.5f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->ClipLength(), 0.1f);

  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 0.5 from the clip times 0.5 volume gives 0.25.
  EXPECT_NEAR(Listen(0.05).back(), 0.25f, 1e-5);
  EXPECT_TRUE(source->isPlaying());
  // 0.05 s and 0.06 s make 0.11 s, just past the end of the 0.1 s clip.
  Listen(0.06);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Peak(Listen(0.01)), 0.0f);
}

TEST_F(AudioSourceTest, LoopingGoesOnPastTheEndUntilTurnedOff) {
  source->SetClip(Constant(0.5f, 0.1));
  source->SetLoop(true);
  source->Play();
  // Three and a half passes through the clip; with the 0.01 s below, the sound stands about 0.06 s
  // into its fourth pass, so 0.1 s more is enough to reach the end once looping is off.
  Listen(0.35);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(Listen(0.01).back(), 0.5f, 1e-5);

  source->SetLoop(false);  // reaches the playing sound: it ends at the clip's end
  Listen(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAfterPauseResumesWherePlayAfterTheEndRestarts) {
  source->SetClip(Constant(0.5f, 0.1));
  source->Play();
  Listen(0.06);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Listen(0.2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Peak(Listen(0.01)), 0.0f);

  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Listen(0.05);  // the 0.04 s left, not the whole clip again
  EXPECT_FALSE(source->isPlaying());

  // This time the sound had ended, so it starts from the beginning: 0.09 s of the 0.1 s clip still
  // leaves it playing.
  source->Play();
  Listen(0.09);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndPitchReachTheSoundingVoice) {
  source->SetClip(Constant(0.5f, 0.2));
  source->Play();
  Listen(0.01);
  source->SetVolume(0.2f);
  // 0.5 times the new volume of 0.2 gives 0.1, without another Play.
  EXPECT_NEAR(Listen(0.01).back(), 0.1f, 1e-5);

  source->SetPitch(0);  // holds it still: it never reaches its end
  Listen(1.0);
  EXPECT_TRUE(source->isPlaying());
  source->SetPitch(2);
  // About 0.18 s of the clip is left after the two short listens, and double speed covers 0.2 s of
  // it in this time.
  Listen(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClampedToWhatTheMixerPlays) {
  struct Case {
    float asked, volume, pitch;
  };
  // Each number goes to both setters, whose upper limits differ: 1.7 is cut to 1 as a volume but
  // kept as a pitch, while -1 becomes 0 for both.
  const Case cases[] = {{-1, 0, 0}, {0.5f, 0.5f, 0.5f}, {1.7f, 1, 1.7f}, {20, 1, AudioMixer::kMaxPitch}};
  for (const Case& c : cases) {
    source->SetVolume(c.asked);
    source->SetPitch(c.asked);
    EXPECT_EQ(source->volume(), c.volume) << c.asked;
    EXPECT_EQ(source->pitch(), c.pitch) << c.asked;
  }
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->ClipLength(), 0.0f);
  EXPECT_EQ(h.engine.audio().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
  source->SetClip(Constant(0.5f, 1));
  source->Play();
  // Setting a clip silences the old sound but starts nothing; the new clip waits for its own Play.
  source->SetClip(Constant(0.25f, 1));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_NEAR(Listen(0.01).back(), 0.25f, 1e-5);
}

TEST_F(AudioSourceTest, GoesQuietWhenItOrItsObjectStops) {
  // One way to silence a source, given the scene, the object and the component so that each case
  // can act on the one it needs.
  struct Case {
    const char* what;
    std::function<void(Scene&, GameObject&, AudioSource&)> silence;
  };
  const Case cases[] = {
      {"component disabled", [](Scene&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](Scene&, GameObject& o, AudioSource&) { o.SetActive(false); }},
      {"component destroyed", [](Scene& scene, GameObject&, AudioSource& s) { scene.Destroy(&s); }},
      {"object destroyed", [](Scene& scene, GameObject& o, AudioSource&) { scene.Destroy(&o); }},
      {"stopped", [](Scene&, GameObject&, AudioSource& s) { s.Stop(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new speaker for each case, since some cases destroy the object or its component. The clip
    // is long and loops, so it cannot fall silent by itself.
    speaker = h.scene().CreateObject("Speaker");
    source = speaker->AddComponent<AudioSource>();
    source->SetClip(Constant(0.5f, 10));
    source->SetLoop(true);
    source->Play();
    Listen(0.01);
    c.silence(h.scene(), *speaker, *source);
    h.Step();  // destruction lands at the frame's end
    // Lets the fade-out run to its end, after which the voice must have left the mixer.
    backend.Render(kSettled);
    EXPECT_EQ(h.engine.audio().ActiveVoiceCount(), 0);
    EXPECT_EQ(Peak(Listen(0.01)), 0.0f);
  }
}

}  // namespace
