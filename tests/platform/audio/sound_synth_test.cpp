/*
 * Renders small recipes through SoundSynth and judges the sound by measuring the samples, so no
 * reference recordings are needed. Note and OneNote build a recipe, a test adjusts the fields it
 * cares about, Render turns it into samples, and Peak, Mean, ZeroCrossings or LargestStep reduces
 * them to a number; Window first cuts out a stretch of time where the moment matters. The length,
 * silence and fingerprint checks also question SoundSynth about the recipe itself. Tests share no
 * state, so they can run in any order.
 */
#include "platform/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio_measure.h"

namespace {
constexpr int kRate = AudioClip::kSampleRate;

// The duration is the time the note is held; the envelope's release sounds after it, so a clip
// usually outlasts start + duration.
SynthNote Note(Waveform wave, float frequency, double start, double duration,
               Envelope envelope = {}) {
  SynthNote note;
  note.instrument.wave = wave;
  note.instrument.envelope = envelope;
  note.frequency = frequency;
  note.start = start;
  note.duration = duration;
  return note;
}

SynthRecipe OneNote(SynthNote note) {
  SynthRecipe recipe;
  recipe.notes.push_back(note);
  return recipe;
}

// Views the samples from one time up to, but not including, another, both in seconds. Only the end
// is clamped to the clip, so `from` must lie inside it, and the vector must outlive the view.
std::span<const float> Window(const std::vector<float>& samples, double from, double to) {
  auto first = static_cast<size_t>(from * kRate);
  auto last = std::min(samples.size(), static_cast<size_t>(to * kRate));
  return std::span<const float>(samples).subspan(first, last - first);
}

TEST(SoundSynthTest, EveryWaveStartsAndEndsAtRestBelowItsPeak) {
  // Attack and release of 0 ask for hard edges; the synthesiser must still not click.
  const Envelope sharp{0.0f, 0.05f, 0.6f, 0.0f};
  for (Waveform wave :
       {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
    // The same sharp envelope goes to each wave. Noise gets a far higher frequency than the 440 of
    // the pitched waves.
    SynthRecipe recipe = OneNote(Note(wave, wave == Waveform::Noise ? 48000.0f : 440.0f, 0, 0.3, sharp));
    std::vector<float> samples = SoundSynth::Render(recipe);
    // Stops here on an empty clip, since front(), back() and first(10) below need samples to read.
    ASSERT_FALSE(samples.empty());
    SCOPED_TRACE(static_cast<int>(wave));
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_EQ(samples.back(), 0.0f);
    // Ten samples hold nine steps. A square wave starting at full level would jump by its whole
    // height in one of them, far over 0.05.
    EXPECT_LT(LargestStep(std::span(samples).first(10)), 0.05f);
    EXPECT_LT(LargestStep(std::span(samples).last(10)), 0.05f);
    EXPECT_NEAR(Peak(samples), recipe.peak, 1e-5);
    // A mean away from zero would show a constant offset under the wave.
    EXPECT_NEAR(Mean(samples), 0.0, 0.005);
  }
}

// One note and the clip length it should give; `what` is printed when the case fails.
struct LengthCase {
  const char* what;
  double start;
  double duration;
  Envelope envelope;
  double seconds;
};

TEST(SoundSynthTest, TheClipLastsUntilItsLastNoteFallsSilent) {
  // Worked lengths: the first is 0.1 + 0.3 held + 0.2 release = 0.6. With a sustain of 0 the
  // second ends after attack and decay, 0.01 + 0.1 = 0.11, and its release adds nothing. The third
  // is let go at 0.05, before 0.11, so its release still counts: 0.05 + 0.3 = 0.35.
  const LengthCase cases[] = {
      {"held, then released", 0.1, 0.3, {0.01f, 0.1f, 0.5f, 0.2f}, 0.6},
      {"struck: silent after its decay however long it is held", 0, 0.5, {0.01f, 0.1f, 0.0f, 0.3f}, 0.11},
      {"released while still decaying", 0, 0.05, {0.01f, 0.1f, 0.0f, 0.3f}, 0.35},
      {"a release too short to be clean is lengthened", 0, 0.2, {0.01f, 0.1f, 0.5f, 0.0f},
       0.2 + SoundSynth::kMinEdgeSeconds},
  };
  for (const LengthCase& c : cases) {
    SynthRecipe recipe = OneNote(Note(Waveform::Sine, 440, c.start, c.duration, c.envelope));
    EXPECT_NEAR(SoundSynth::LengthSeconds(recipe), c.seconds, 1e-6) << c.what;
    // Rounds rather than truncates: a length such as 0.11 has no exact binary form, and a product
    // a hair under a whole number would lose a frame.
    EXPECT_EQ(SoundSynth::Render(recipe).size(), static_cast<size_t>(std::llround(c.seconds * kRate)))
        << c.what;
    EXPECT_EQ(static_cast<size_t>(SoundSynth::FrameCount(recipe)), SoundSynth::Render(recipe).size()) << c.what;
  }
}

// Counts crossings instead of measuring frequency. The note lasts equally long in each render, so
// the ratio of the counts is the ratio of the pitches: 2^(12/12) = 2, 2^(7/12) = 1.498 and
// 2^(-12/12) = 0.5.
TEST(SoundSynthTest, TransposingMovesThePitchBySemitones) {
  SynthRecipe recipe = OneNote(Note(Waveform::Sine, 440, 0, 0.5));
  const double base = ZeroCrossings(SoundSynth::Render(recipe));
  EXPECT_NEAR(ZeroCrossings(SoundSynth::Render(recipe, 12)) / base, 2.0, 0.01);
  EXPECT_NEAR(ZeroCrossings(SoundSynth::Render(recipe, 7)) / base, 1.498, 0.01);
  EXPECT_NEAR(ZeroCrossings(SoundSynth::Render(recipe, -12)) / base, 0.5, 0.01);
}

TEST(SoundSynthTest, ASweepGlidesThePitch) {
  // The 5 ms attack is over before the first window opens, and a sustain of 1 keeps the level flat
  // while the pitch moves.
  SynthNote note = Note(Waveform::Triangle, 400, 0, 0.4, {0.005f, 0, 1, 0.005f});
  note.instrument.sweep = 12;
  note.instrument.sweepTime = 0.2f;
  std::vector<float> samples = SoundSynth::Render(OneNote(note));
  double early = ZeroCrossings(Window(samples, 0.01, 0.05));
  double late = ZeroCrossings(Window(samples, 0.25, 0.29));
  // The early window is centred on 0.03 s, where the glide has covered 0.03 / 0.2 of its 12
  // semitones, a factor of 2^0.15 = 1.11. The late window lies past 0.2 s, at the full factor of
  // 2, so the ratio is about 1.80. The early window holds only some 35 crossings, so one more or
  // less moves the ratio by about 0.05, hence the wide tolerance.
  EXPECT_NEAR(late / early, 2.0 / std::exp2(0.03 / 0.2), 0.1);
}

TEST(SoundSynthTest, VibratoWobblesThePitch) {
  // Slides a 0.04 s window over the middle of the clip and returns the gap between the busiest and
  // the quietest one. The first and last tenth of a second are left out, away from the note's
  // edges.
  auto spread = [](const std::vector<float>& samples) {
    int lowest = 1 << 30, highest = 0;
    for (double at = 0.1; at < 0.9; at += 0.04) {
      int crossings = ZeroCrossings(Window(samples, at, at + 0.04));
      lowest = std::min(lowest, crossings);
      highest = std::max(highest, crossings);
    }
    return highest - lowest;
  };
  SynthNote note = Note(Waveform::Sine, 1000, 0, 1.0);
  // A steady 1000 Hz tone crosses zero 2000 times a second, about 80 times a window. The allowance
  // of 1 is for a crossing that falls on either side of a window's edge.
  EXPECT_LE(spread(SoundSynth::Render(OneNote(note))), 1);
  note.instrument.vibrato = {5, 1, 0};
  EXPECT_GE(spread(SoundSynth::Render(OneNote(note))), 6);
}

TEST(SoundSynthTest, FiltersShapeTheSpectrum) {
  SynthNote noise = Note(Waveform::Noise, 48000, 0, 0.5);
  const int open = ZeroCrossings(SoundSynth::Render(OneNote(noise)));
  // Equal cutoff and cutoffEnd hold the filter still, so one count describes the whole clip.
  noise.instrument.filter = {FilterType::LowPass, 500, 500, 0.707f};
  const int lowPassed = ZeroCrossings(SoundSynth::Render(OneNote(noise)));
  noise.instrument.filter = {FilterType::HighPass, 8000, 8000, 0.707f};
  const int highPassed = ZeroCrossings(SoundSynth::Render(OneNote(noise)));
  // Crossings stand in for brightness: taking out the highs leaves slow swings that cross zero
  // seldom, and taking out the lows leaves fast ones that cross more often than the open noise.
  EXPECT_LT(lowPassed, open / 5);
  EXPECT_GT(highPassed, open);
}

TEST(SoundSynthTest, AnEchoRepeatsTheSoundAfterItsDelay) {
  SynthRecipe recipe = OneNote(Note(Waveform::Sine, 880, 0, 0.05, {0.005f, 0.0f, 1.0f, 0.01f}));
  const size_t dry = SoundSynth::Render(recipe).size();
  recipe.echo = {0.2f, 0.4f, 0.5f};
  std::vector<float> samples = SoundSynth::Render(recipe);
  // The dry note lasts 0.05 + 0.01 = 0.06 s. Growing by more than 0.4 s, two delays of 0.2 s,
  // shows that the clip makes room for more than a single repeat.
  EXPECT_GT(samples.size(), dry + static_cast<size_t>(0.4 * kRate));
  // From 0.1 to 0.19 s the dry note is over and the first repeat, due at 0.2 s, has not begun, so
  // the gap must be almost silent.
  EXPECT_LT(Peak(Window(samples, 0.1, 0.19)), 0.01f);
  EXPECT_GT(Peak(Window(samples, 0.2, 0.25)), 0.2f);
  EXPECT_EQ(samples.back(), 0.0f);
}

TEST(SoundSynthTest, ALoopIsExactlyItsLengthAndItsTailsWrapToTheStart) {
  SynthRecipe recipe;
  recipe.loopSeconds = 1.0;
  recipe.notes.push_back(Note(Waveform::Sine, 440, 0.3, 0.3));
  // This note is held until 1.1 s and released until 1.2 s, so its last 0.2 s runs past the 1 s
  // loop and has to land at the start.
  recipe.notes.push_back(Note(Waveform::Sine, 330, 0.9, 0.2, {0.01f, 0.1f, 0.7f, 0.1f}));
  for (Echo echo : {Echo{}, Echo{0.25f, 0.4f, 0.4f}}) {
    recipe.echo = echo;
    std::vector<float> samples = SoundSynth::Render(recipe);
    ASSERT_EQ(samples.size(), static_cast<size_t>(kRate));
    // The other note begins at 0.3 s, so whatever sounds this early has wrapped round from the
    // end.
    EXPECT_GT(Peak(Window(samples, 0.0, 0.15)), 0.1f);
    // The step across the seam is no bigger than any step inside the clip.
    EXPECT_LE(std::fabs(samples.front() - samples.back()), LargestStep(samples));
    EXPECT_LE(Peak(samples), recipe.peak + 1e-5f);
  }
}

TEST(SoundSynthTest, SilentNotesRenderSilenceNotNoise) {
  SynthNote note = Note(Waveform::Saw, 440, 0, 0.2);
  // With no volume the raw peak is 0, and scaling that up to recipe.peak would have nothing to
  // divide by.
  note.instrument.volume = 0;
  SynthRecipe recipe = OneNote(note);
  std::vector<float> samples = SoundSynth::Render(recipe);
  // Checked before the peak, because Peak of no samples is 0 as well and would pass without
  // proving anything.
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(Peak(samples), 0.0f);
  EXPECT_TRUE(SoundSynth::IsSilent(recipe));

  recipe.notes.push_back(Note(Waveform::Sine, 440, 0.1, 0.1));
  EXPECT_FALSE(SoundSynth::IsSilent(recipe));
  EXPECT_GT(Peak(SoundSynth::Render(recipe)), 0.0f);
}

// A named edit to one part of a recipe. Lambdas without captures convert to the plain function
// pointer.
struct Change {
  const char* what;
  void (*apply)(SynthRecipe&);
};

// The fingerprint files a rendered clip away; a change that alters the sound must alter it.
TEST(SoundSynthTest, EqualRecipesShareAFingerprintAndAnyChangeMakesAnother) {
  SynthRecipe base = OneNote(Note(Waveform::Square, 440, 0.1, 0.2));
  base.notes.push_back(Note(Waveform::Sine, 660, 0.2, 0.2));
  const std::uint64_t fingerprint = SoundSynth::Fingerprint(base);
  // The copy keeps its notes in a vector of its own, so the fingerprint must come from the values
  // and not from where they are stored.
  EXPECT_EQ(SoundSynth::Fingerprint(SynthRecipe(base)), fingerprint);
  EXPECT_NE(SoundSynth::Fingerprint(base, 2), fingerprint) << "transposed";

  // Each row must set a value that differs from the one in base, or the fingerprint would rightly
  // stay the same. A new field that affects the sound needs a row here. The duty row edits note 0,
  // the square wave.
  const Change changes[] = {
      {"loop", [](SynthRecipe& r) { r.loopSeconds = 1; }},
      {"peak", [](SynthRecipe& r) { r.peak = 0.5f; }},
      {"echo delay", [](SynthRecipe& r) { r.echo.delay = 0.2f; }},
      {"echo feedback", [](SynthRecipe& r) { r.echo.feedback = 0.2f; }},
      {"echo mix", [](SynthRecipe& r) { r.echo.mix = 0.2f; }},
      {"a note fewer", [](SynthRecipe& r) { r.notes.pop_back(); }},
      {"frequency", [](SynthRecipe& r) { r.notes[1].frequency = 661; }},
      {"start", [](SynthRecipe& r) { r.notes[1].start = 0.25; }},
      {"duration", [](SynthRecipe& r) { r.notes[1].duration = 0.25; }},
      {"wave", [](SynthRecipe& r) { r.notes[1].instrument.wave = Waveform::Saw; }},
      {"volume", [](SynthRecipe& r) { r.notes[1].instrument.volume = 0.5f; }},
      {"duty", [](SynthRecipe& r) { r.notes[0].instrument.duty = 0.25f; }},
      {"sweep", [](SynthRecipe& r) { r.notes[1].instrument.sweep = 3; }},
      {"sweep time", [](SynthRecipe& r) { r.notes[1].instrument.sweepTime = 0.1f; }},
      {"attack", [](SynthRecipe& r) { r.notes[1].instrument.envelope.attack = 0.01f; }},
      {"decay", [](SynthRecipe& r) { r.notes[1].instrument.envelope.decay = 0.2f; }},
      {"sustain", [](SynthRecipe& r) { r.notes[1].instrument.envelope.sustain = 0.3f; }},
      {"release", [](SynthRecipe& r) { r.notes[1].instrument.envelope.release = 0.2f; }},
      {"vibrato rate", [](SynthRecipe& r) { r.notes[1].instrument.vibrato.rate = 5; }},
      {"vibrato depth", [](SynthRecipe& r) { r.notes[1].instrument.vibrato.depth = 0.5f; }},
      {"vibrato delay", [](SynthRecipe& r) { r.notes[1].instrument.vibrato.delay = 0.1f; }},
      {"filter type", [](SynthRecipe& r) { r.notes[1].instrument.filter.type = FilterType::LowPass; }},
      {"cutoff", [](SynthRecipe& r) { r.notes[1].instrument.filter.cutoff = 900; }},
      {"cutoff end", [](SynthRecipe& r) { r.notes[1].instrument.filter.cutoffEnd = 900; }},
      {"resonance", [](SynthRecipe& r) { r.notes[1].instrument.filter.resonance = 2; }},
      {"seed", [](SynthRecipe& r) { r.notes[1].instrument.seed = 7; }},
  };
  for (const Change& change : changes) {
    // Starting from a fresh copy keeps the edits from piling up, so a failure points to the one
    // field named.
    SynthRecipe changed = base;
    change.apply(changed);
    EXPECT_NE(SoundSynth::Fingerprint(changed), fingerprint) << change.what;
  }
}

TEST(SoundSynthTest, TheSameRecipeAlwaysSoundsTheSame) {
  SynthRecipe recipe = OneNote(Note(Waveform::Noise, 48000, 0, 0.2));
  // Compares the renders sample by sample with no tolerance: noise must come from the recipe's
  // seed, not from state left by an earlier render.
  EXPECT_EQ(SoundSynth::Render(recipe), SoundSynth::Render(recipe));
  SynthRecipe reseeded = recipe;
  reseeded.notes[0].instrument.seed = 99;
  EXPECT_NE(SoundSynth::Render(recipe), SoundSynth::Render(reseeded));
}
}  // namespace
