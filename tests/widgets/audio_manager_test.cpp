/*
 * Checks how the audio service plays, pauses, mutes and looks up sounds by tag. Set-up gives an
 * entry one primary source; a play draws volume and pitch for it, while a play that overlaps a
 * sounding primary adds a temporary copy on the same object. The tests follow both kinds by
 * counting the sources and reading their state, and where actual output matters they render from a
 * backend opened on the engine's mixer. Scene time, moved by the harness, and rendered audio are
 * advanced separately. The service is a single instance, so a test that wants another has to
 * remove the first.
 */
#include "widgets/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/audio_measure.h"
#include "platform/audio/null_audio_backend.h"

namespace {

// Effects are shorter than music so that the removal times of their copies can be told apart.
constexpr float kEffectLength = 0.5f;
constexpr float kMusicLength = 1.0f;

// Constant samples of 0.5 make the rendered peak predictable: one voice at volume v should peak at
// 0.5 * v, wherever in the clip the rendering happens to be.
std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.5f);
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

// The volume range leaves out 1.0, the value a source has before its first play, so an undrawn
// volume fails ExpectDrawnFrom(). The lower end also matters: 0.5 * 0.3 gives a peak of 0.15,
// which keeps even the quietest draw above the 0.1 threshold used by the loudness checks.
Sound Entry(const std::string& tag, float length, bool loop = false) {
  Sound sound;
  sound.tag = tag;
  sound.clip = Tone(tag, length);
  sound.minVolume = 0.3f;
  sound.maxVolume = 0.7f;
  sound.minPitch = 0.8f;
  sound.maxPitch = 1.2f;
  sound.loop = loop;
  return sound;
}

std::vector<Sound> Effects() { return {Entry("Swing", kEffectLength), Entry("Kill", kEffectLength)}; }
std::vector<Sound> Musics() { return {Entry("MergeBackground", kMusicLength, true)}; }

void ExpectDrawnFrom(const Sound& sound, const AudioSource& source) {
  EXPECT_GE(source.volume(), sound.minVolume) << sound.tag;
  EXPECT_LE(source.volume(), sound.maxVolume) << sound.tag;
  EXPECT_GE(source.pitch(), sound.minPitch) << sound.tag;
  EXPECT_LE(source.pitch(), sound.maxPitch) << sound.tag;
}

// Compares with exactly zero, as muting is expected to set both values outright instead of scaling
// them down.
void ExpectMuted(const AudioSource& source) {
  EXPECT_EQ(source.volume(), 0.0f);
  EXPECT_EQ(source.pitch(), 0.0f);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // The harness, backend and service are members built in that order before this body runs, so the
  // service exists before the backend opens. The destructor closes the backend while the engine it
  // was opened on is still alive.
  AudioManagerTest() { backend.Open(h.engine.audio()); }
  ~AudioManagerTest() override { backend.Close(); }

  AudioManager* AddService(std::vector<Sound> sounds, std::vector<Sound> musics, const char* name = "Audio") {
    GameObject* object = h.scene().CreateObject(name);
    return object->AddComponent<AudioManager>(std::move(sounds), std::move(musics));
  }

  // The loudest sample a device would hear over the next `seconds`, glides settled first.
  float Loudness(double seconds = 0.05) {
    // This first block is thrown away, so a volume still gliding to its new value is not measured.
    // The extra sample makes up for the fraction lost when the length is cut to a whole number.
    backend.Render(static_cast<int>(AudioMixer::kDeclickSeconds * AudioClip::kSampleRate) + 1);
    return Peak(backend.Render(static_cast<int>(seconds * AudioClip::kSampleRate)));
  }

  // The scene's one service makes way for another.
  void ReplaceService(std::vector<Sound> sounds, std::vector<Sound> musics) {
    // The step is needed between the two services: destruction has to take effect first, or the
    // new one would find the slot taken and remove its own object.
    h.scene().Destroy(&audio->gameObject());
    h.Step();
    audio = AddService(std::move(sounds), std::move(musics));
  }

  // Counts primaries and copies together, since both live on the service's object. With the
  // default entries, 3 means that no copy exists.
  int SourceCount() const { return static_cast<int>(audio->gameObject().GetComponents<AudioSource>().size()); }
  Sound& Effect(int i) { return audio->sounds[i]; }
  Sound& Music() { return audio->musics[0]; }

  Harness h;
  NullAudioBackend backend{1};
  AudioManager* audio = AddService(Effects(), Musics());
};

TEST_F(AudioManagerTest, SetUpGivesEveryEntryItsOwnPrimarySource) {
  EXPECT_EQ(AudioManager::instance(), audio);
  std::vector<std::string> order;
  // The list has to hold effects before musics, and lookups by a shared tag depend on that order.
  for (const Sound* sound : audio->allSounds) order.push_back(sound->tag);
  EXPECT_EQ(order, (std::vector<std::string>{"Swing", "Kill", "MergeBackground"}));
  EXPECT_EQ(SourceCount(), 3);

  std::set<const AudioSource*> distinct;
  for (const Sound* sound : audio->allSounds) {
    const AudioSource* source = sound->source.Get();
    ASSERT_NE(source, nullptr) << sound->tag;
    distinct.insert(source);
    ASSERT_EQ(sound->sources.size(), 1u);
    EXPECT_EQ(sound->sources[0].Get(), source);
    EXPECT_EQ(source->clip(), sound->clip);
    EXPECT_EQ(source->loop(), sound->loop);
    EXPECT_EQ(source->volume(), 1.0f);  // drawn at the first play
    EXPECT_EQ(source->pitch(), 1.0f);
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_FLOAT_EQ(audio->GetSoundLength("Kill"), kEffectLength);
  EXPECT_FLOAT_EQ(audio->GetSoundLength("MergeBackground"), kMusicLength);
}

TEST_F(AudioManagerTest, UnknownNamesAreWarnedAndChangeNothing) {
  LogCapture log;
  // The near misses differ from a real tag by case or by a trailing space, so matching has to be
  // exact. Play, Pause and GetSoundLength each warn once, giving 3 warnings per name and 12 for
  // the four names.
  for (const char* name : {"Nope", "swing", "Swing ", ""}) {
    audio->Play(name);
    audio->Pause(name);
    EXPECT_EQ(audio->GetSoundLength(name), 0.0f);
    EXPECT_EQ(log.CountWarning("the sound " + std::string(name) + " doesnot exist!"), 3) << '"' << name << '"';
  }
  EXPECT_EQ(log.Warnings().size(), 12u);
  EXPECT_EQ(SourceCount(), 3);
  EXPECT_EQ(h.engine.audio().ActiveVoiceCount(), 0);
  for (const Sound* sound : audio->allSounds) EXPECT_EQ(sound->source->volume(), 1.0f);
}

TEST_F(AudioManagerTest, EveryPlayDrawsItsVolumeAndPitchAfresh) {
  std::set<float> volumes, pitches;
  for (int play = 0; play < 20; ++play) {
    audio->Play("Swing");
    AudioSource& primary = *Effect(0).source;
    ASSERT_TRUE(primary.isPlaying());
    ExpectDrawnFrom(Effect(0), primary);
    volumes.insert(primary.volume());
    pitches.insert(primary.pitch());
    audio->Pause("Swing");  // not sounding, so the next play is a fresh one
  }
  // Twenty draws should be nearly all different; asking for more than 15 distinct values leaves
  // room for a few chance repeats.
  EXPECT_GT(volumes.size(), 15u);
  EXPECT_GT(pitches.size(), 15u);
  EXPECT_EQ(SourceCount(), 3);

  // Both ends of the range are included: equal ends give that value exactly.
  Sound& kill = Effect(1);
  kill.minVolume = kill.maxVolume = 0.45f;
  kill.minPitch = kill.maxPitch = 1.25f;
  audio->Play("Kill");
  EXPECT_EQ(kill.source->volume(), 0.45f);
  EXPECT_EQ(kill.source->pitch(), 1.25f);
}

TEST_F(AudioManagerTest, AnOverlappingPlayAddsACopyThatGoesAfterTheClipsLength) {
  audio->Play("Swing");
  AudioSource& primary = *Effect(0).source;
  const float volume = primary.volume(), pitch = primary.pitch();
  h.Step();
  audio->Play("Swing");

  std::vector<AudioSource*> all = audio->gameObject().GetComponents<AudioSource>();
  ASSERT_EQ(all.size(), 4u);
  // Relies on components being listed in the order they were added, so the last source is the
  // newest copy. Other tests here pick the copy in the same way.
  AudioSource* copy = all.back();
  EXPECT_NE(copy, &primary);
  EXPECT_TRUE(copy->isPlaying());
  EXPECT_EQ(copy->clip(), Effect(0).clip);
  EXPECT_EQ(copy->volume(), volume);  // copied, not drawn again
  EXPECT_EQ(copy->pitch(), pitch);
  ASSERT_EQ(Effect(0).sources.size(), 1u);  // the groups reach only the primary
  EXPECT_EQ(Effect(0).sources[0].Get(), &primary);
  EXPECT_TRUE(primary.isPlaying());
  EXPECT_EQ(primary.volume(), volume);
  EXPECT_EQ(primary.pitch(), pitch);

  // Brackets the removal: 0.45 s after the copy was made it must still be there, and at 0.55 s it
  // must be gone. The test renders no audio, so scene time alone removes the copy, while the
  // primary is still expected to be playing.
  h.StepSeconds(kEffectLength - 0.05);
  EXPECT_EQ(SourceCount(), 4);
  h.StepSeconds(0.1);
  EXPECT_EQ(SourceCount(), 3);
  EXPECT_EQ(Effect(0).source.Get(), &primary);
  EXPECT_TRUE(primary.isPlaying());
}

TEST_F(AudioManagerTest, EachCopyLivesForItsOwnClipAndNeverLoops) {
  audio->Play("MergeBackground");
  audio->Play("Swing");
  audio->Play("MergeBackground");  // a copy of the 1 s track
  h.StepSeconds(0.2);
  audio->Play("Swing");  // a copy of the 0.5 s effect
  audio->Play("Swing");  // and another
  // Three primaries, one music copy and two effect copies make 6.
  EXPECT_EQ(SourceCount(), 6);
  for (AudioSource* source : audio->gameObject().GetComponents<AudioSource>()) {
    // Only the music primary may loop. The copy made from it has to drop the flag although its
    // entry is set to loop.
    if (source != Music().source.Get()) {
      EXPECT_FALSE(source->loop());
    }
  }

  // Scene time reaches 0.2 + 0.55 = 0.75 s here, just past the end of the effect copies but well
  // before that of the music copy.
  h.StepSeconds(kEffectLength + 0.05);
  EXPECT_EQ(SourceCount(), 4);  // the effect copies went at 0.7 s
  // Adds 1.0 - 0.5 - 0.2 = 0.3 s, which brings scene time to 1.05 s, just past the end of the
  // music copy.
  h.StepSeconds(kMusicLength - kEffectLength - 0.2);
  EXPECT_EQ(SourceCount(), 3);  // the music copy at 1 s
  EXPECT_TRUE(Music().source->isPlaying());
}

TEST_F(AudioManagerTest, EachGroupMutesAndUnmutesOnItsOwn) {
  audio->Play("Swing");
  audio->Play("MergeBackground");
  const float musicVolume = Music().source->volume();

  audio->DisableSounds();
  ExpectMuted(*Effect(0).source);
  ExpectMuted(*Effect(1).source);  // muted even before its first play
  EXPECT_EQ(Music().source->volume(), musicVolume);
  EXPECT_TRUE(Music().source->isPlaying());

  audio->DisableMusics();
  ExpectMuted(*Music().source);

  audio->EnableSounds();
  ExpectDrawnFrom(Effect(0), *Effect(0).source);
  ExpectDrawnFrom(Effect(1), *Effect(1).source);
  ExpectMuted(*Music().source);

  audio->EnableMusics();
  ExpectDrawnFrom(Music(), *Music().source);
}

TEST_F(AudioManagerTest, MutedMusicLoopsOnSilentlyAndIsHeardAgainWhenUnmuted) {
  audio->Play("MergeBackground");
  EXPECT_GT(Loudness(), 0.1f);

  audio->DisableMusics();
  EXPECT_TRUE(Music().source->isPlaying());
  // The window is twice the track's length, so a single pass that ran out would show in the
  // isPlaying() check that follows.
  EXPECT_EQ(Loudness(2 * kMusicLength), 0.0f);
  EXPECT_TRUE(Music().source->isPlaying());

  audio->EnableMusics();  // no new play
  EXPECT_TRUE(Music().source->isPlaying());
  EXPECT_GT(Loudness(), 0.1f);
  EXPECT_EQ(SourceCount(), 3);
}

TEST_F(AudioManagerTest, AMutedEffectPlaysSilentlyAndStaysQuietWhenUnmuted) {
  audio->DisableSounds();
  audio->Play("Swing");
  AudioSource& primary = *Effect(0).source;
  EXPECT_TRUE(primary.isPlaying());
  ExpectMuted(primary);
  EXPECT_EQ(Loudness(), 0.0f);

  audio->Play("Swing");  // while the silent one holds: a silent copy
  EXPECT_EQ(SourceCount(), 4);
  ExpectMuted(*audio->gameObject().GetComponents<AudioSource>().back());
  EXPECT_EQ(Loudness(), 0.0f);

  // Unmuting draws fresh values at once, but the play made while muted is over: it does
  // not burst out now, long after its moment.
  audio->EnableSounds();
  ExpectDrawnFrom(Effect(0), primary);
  // Differs from looping music, which carries on after unmuting: a muted effect is stopped, and
  // only a new play makes it heard.
  EXPECT_FALSE(primary.isPlaying());
  EXPECT_EQ(Loudness(), 0.0f);

  audio->Play("Swing");
  EXPECT_GT(Loudness(), 0.1f);
}

TEST_F(AudioManagerTest, ACopyFinishesAtTheVolumeItCopied) {
  audio->Play("Swing");
  audio->Play("Swing");
  AudioSource* copy = audio->gameObject().GetComponents<AudioSource>().back();
  const float copied = copy->volume();

  audio->DisableSounds();
  ExpectMuted(*Effect(0).source);
  EXPECT_EQ(copy->volume(), copied);
  EXPECT_TRUE(copy->isPlaying());
  // The primary is muted and adds nothing, so the peak comes from the copy alone. A copied volume
  // of 0.4, for example, has to give 0.5 * 0.4 = 0.2.
  EXPECT_NEAR(Loudness(0.01), 0.5f * copied, 1e-4);
}

TEST_F(AudioManagerTest, PauseHoldsOnlyThePrimaryAndPlayTakesItUpAgain) {
  audio->Play("MergeBackground");
  audio->Play("MergeBackground");
  audio->Pause("MergeBackground");
  EXPECT_FALSE(Music().source->isPlaying());
  EXPECT_TRUE(audio->gameObject().GetComponents<AudioSource>().back()->isPlaying());

  audio->Play("MergeBackground");  // not sounding: the primary itself plays, no copy
  EXPECT_TRUE(Music().source->isPlaying());
  ExpectDrawnFrom(Music(), *Music().source);
  // Three primaries plus the copy from the second play; resuming the paused primary must not add a
  // fifth source.
  EXPECT_EQ(SourceCount(), 4);
}

TEST_F(AudioManagerTest, AnEffectAndAMusicSharingATagAnswerAsTheEffect) {
  // The two entries differ in length, so GetSoundLength() also tells which one answered: 0.5 s for
  // the effect, 1 s for the music.
  ReplaceService({Entry("Theme", kEffectLength)}, {Entry("Theme", kMusicLength, true)});
  AudioSource& effect = *Effect(0).source;
  AudioSource& music = *Music().source;

  audio->Play("Theme");
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FLOAT_EQ(audio->GetSoundLength("Theme"), kEffectLength);
  audio->Pause("Theme");
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(AudioManagerTest, ASecondServiceRemovesItsOwnObject) {
  AudioManager* second = AddService(Effects(), Musics(), "SecondAudio");
  // The second service gives way as soon as it is added, but its object is only gone after the
  // next step, so its fields can still be read here.
  EXPECT_TRUE(second->allSounds.empty());  // never set up
  EXPECT_EQ(AudioManager::instance(), audio);
  h.Step();
  EXPECT_EQ(h.scene().Find("SecondAudio"), nullptr);
  EXPECT_EQ(AudioManager::instance(), audio);
  audio->Play("Swing");
  EXPECT_TRUE(Effect(0).source->isPlaying());

  // Once the first is gone the slot is free for the next scene's service.
  h.scene().Destroy(&audio->gameObject());
  // After this step the fixture's audio pointer refers to a destroyed component. Until it is
  // assigned again below, only instance() and the backend may be used.
  h.Step();
  EXPECT_EQ(AudioManager::instance(), nullptr);
  EXPECT_EQ(Loudness(), 0.0f);  // its sources went with it
  audio = AddService(Effects(), Musics(), "NextAudio");
  EXPECT_EQ(AudioManager::instance(), audio);
}

TEST_F(AudioManagerTest, StoredSwitchesAreNotReadByTheService) {
  // Both switches are stored before the service is replaced, so the new one starts with them at 0.
  // Its plays must still get drawn volumes, which leaves applying the switches to its callers.
  h.settings.SetInt("Sound", 0);
  h.settings.SetInt("Music", 0);
  ReplaceService(Effects(), Musics());
  audio->Play("Swing");
  audio->Play("MergeBackground");
  ExpectDrawnFrom(Effect(0), *Effect(0).source);
  ExpectDrawnFrom(Music(), *Music().source);
}

}  // namespace
