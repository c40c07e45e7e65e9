/*
 * Feeds JSON to SynthRecipeReader and checks the recipe that comes out or the problem that is
 * reported. The fixture chains an error list, a JsonReader that files problems into it and the
 * recipe reader on top, so a test sees both the result and the errors. A recipe with a problem
 * gives an empty optional plus an entry holding file, path and text. Instruments are remembered by
 * the reader, so ReadInstruments has to run before a recipe that names one.
 */
#include "platform/audio/synth_recipe_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Json = SynthRecipeReader::Json;

// Where the recipe is said to stand in its file. The reader puts this in front of the paths it
// reports, so the expected paths below can be written relative to the recipe.
constexpr const char* kPath = "/effects/0/synth";

class SynthRecipeReaderTest : public ::testing::Test {
 protected:
  // `loop` asks for a looping recipe, which makes the reader fill in loopSeconds; without it that
  // stays 0.
  std::optional<SynthRecipe> Read(const char* text, bool loop = false) {
    return reader.ReadRecipe(Json::parse(text), kPath, loop);
  }

  // Order matters: members are built from top to bottom, and each of the next two is handed the
  // one before it.
  std::vector<ContentError> errors;
  JsonReader json{"audio.json", errors};
  SynthRecipeReader reader{json};
};

struct ExpectedNote {
  float frequency;
  double start;
  double duration;
};

// Compares notes by position, so their order in the recipe counts too. The size check returns from
// this helper before the loop could index past the shorter list; the calling test still runs on.
void ExpectNotes(const SynthRecipe& recipe, const std::vector<ExpectedNote>& expected) {
  ASSERT_EQ(recipe.notes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(recipe.notes[i].frequency, expected[i].frequency, 0.01) << "note " << i;
    EXPECT_NEAR(recipe.notes[i].start, expected[i].start, 1e-9) << "note " << i;
    EXPECT_NEAR(recipe.notes[i].duration, expected[i].duration, 1e-6) << "note " << i;
  }
}

// Shows the pattern signs at work: "-" holds the note before it for another step, "." rests, "+"
// joins notes into a chord, "x" plays the track's own note, and "|" takes no time.
TEST_F(SynthRecipeReaderTest, APatternBecomesNotesAtTheTempo) {
  // 120 beats a minute, half a beat a step: 0.25 s a step.
  auto recipe = Read(R"({"tempo": 120, "tracks": [{"note": "A4", "step": 0.5, "repeat": 2,
                         "pattern": "C4 - . E4+G4 | x -"}]})",
                     true);
  // The message is built only when the assertion fails, so errors.at(0) is not reached while the
  // list is empty.
  ASSERT_TRUE(recipe) << FormatContentError(errors.at(0));
  const float c4 = 261.626f, e4 = 329.628f, g4 = 391.995f;
  // C4 with its hold fills steps 0 and 1, so it lasts 0.5 s; the chord at step 3 starts at 3 *
  // 0.25 = 0.75; "x" at step 4 starts at 1.0 and is held to 1.5. The pass has 6 steps, or 1.5 s,
  // so the repeat adds 1.5 to each start and the loop is 2 * 1.5 = 3 s.
  ExpectNotes(*recipe, {{c4, 0, 0.5}, {e4, 0.75, 0.25}, {g4, 0.75, 0.25}, {440, 1.0, 0.5},
                        {c4, 1.5, 0.5}, {e4, 2.25, 0.25}, {g4, 2.25, 0.25}, {440, 2.5, 0.5}});
  EXPECT_NEAR(recipe->loopSeconds, 3.0, 1e-9);
}

TEST_F(SynthRecipeReaderTest, APatternMayBeWrittenAsBarsAndGated) {
  auto recipe = Read(R"({"tempo": 60, "tracks": [{"step": 1, "gate": 0.5,
                         "pattern": ["C4 -", "D4 ."]}]})");
  ASSERT_TRUE(recipe);
  // The bars are read as one run of 1 s steps. The gate scales the whole held length, 2 * 0.5 =
  // 1.0, and leaves the starts alone: D4 still begins at step 2.
  ExpectNotes(*recipe, {{261.626f, 0, 1.0}, {293.665f, 2, 0.5}});
  EXPECT_EQ(recipe->loopSeconds, 0.0);
}

TEST_F(SynthRecipeReaderTest, ALoopLastsAsLongAsItsLongestPartTrailingRestsIncluded) {
  auto recipe = Read(R"({"tempo": 60, "tracks": [{"step": 1, "pattern": "C4 . . ."}],
                         "layers": [{"note": "C5", "start": 1, "duration": 2}]})",
                     true);
  ASSERT_TRUE(recipe);
  // The pattern spans 4 steps of 1 s though its only note ends after the first, while the layer
  // ends at 1 + 2 = 3 s. Measuring by the last sounding note would cut the loop to 3 s.
  EXPECT_NEAR(recipe->loopSeconds, 4.0, 1e-9);
}

TEST_F(SynthRecipeReaderTest, NoteNamesGiveEqualTemperedFrequencies) {
  // Frequencies follow 440 * 2^(n / 12), with n counted in semitones from A4. C-1 lies 69 below,
  // giving 8.1758, and its minus sign belongs to the octave. G9 lies 58 above. E#4 has no black
  // key of its own and sounds as F4.
  const std::pair<const char*, float> cases[] = {
      {"A4", 440.0f},     {"C4", 261.626f}, {"F#3", 184.997f}, {"Bb2", 116.541f},
      {"C-1", 8.1758f}, {"G9", 12543.85f}, {"E#4", 349.228f},
  };
  for (const auto& [name, frequency] : cases) {
    Json layer = {{"note", name}, {"duration", 0.1}};
    auto recipe = reader.ReadRecipe(Json{{"layers", Json::array({layer})}}, kPath, false);
    ASSERT_TRUE(recipe) << name;
    // The tolerance grows with the pitch, so the check is equally strict in semitones for the
    // lowest and the highest note.
    EXPECT_NEAR(recipe->notes[0].frequency, frequency, frequency * 1e-5) << name;
  }
}

TEST_F(SynthRecipeReaderTest, ALayerTakesANamedInstrumentAndOverridesSomeOfIt) {
  // Must come first: the layers below look "bell" up by name, and an unknown name is an error.
  reader.ReadInstruments(Json::parse(R"({"bell": {"wave": "triangle", "volume": 0.5,
      "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.3, "release": 0.4},
      "filter": {"type": "lowpass", "cutoff": 900, "cutoffEnd": 300}}})"),
                         "/instruments");
  auto recipe = Read(R"({"layers": [
      {"instrument": "bell", "note": "C5", "duration": 0.1, "envelope": {"release": 0.9}},
      {"instrument": "bell", "freq": 300, "duration": 0.1, "filter": {"cutoff": 2000}},
      {"instrument": {"wave": "saw"}, "freq": 100, "duration": 0.1}]})");
  ASSERT_TRUE(recipe) << FormatContentError(errors.at(0));
  // Only the release is overridden, so the rest of the envelope has to come through from "bell";
  // replacing the envelope as a whole would lose attack and sustain.
  const Instrument& first = recipe->notes[0].instrument;
  EXPECT_EQ(first.wave, Waveform::Triangle);
  EXPECT_EQ(first.volume, 0.5f);
  EXPECT_EQ(first.envelope.attack, 0.01f);
  EXPECT_EQ(first.envelope.sustain, 0.3f);
  EXPECT_EQ(first.envelope.release, 0.9f);
  // A cutoff given alone holds still rather than gliding to the inherited end.
  const Filter& second = recipe->notes[1].instrument.filter;
  EXPECT_EQ(second.type, FilterType::LowPass);
  EXPECT_EQ(second.cutoff, 2000.0f);
  EXPECT_EQ(second.cutoffEnd, 2000.0f);
  // An instrument written in place starts from the defaults, so its volume is 1 and not the 0.5 of
  // "bell" used by the layers before it.
  EXPECT_EQ(recipe->notes[2].instrument.wave, Waveform::Saw);
  EXPECT_EQ(recipe->notes[2].instrument.volume, 1.0f);
}

TEST_F(SynthRecipeReaderTest, RecipeWideSettingsAreRead) {
  auto recipe = Read(R"({"peak": 0.5, "echo": {"delay": 0.3, "feedback": 0.2, "mix": 0.4},
                         "layers": [{"wave": "noise", "freq": 48000, "start": 0.5, "duration": 0.1,
                                     "seed": 7, "sweep": -3, "sweepTime": 0.05, "duty": 0.2,
                                     "vibrato": {"rate": 5, "depth": 0.5, "delay": 0.1}}]})");
  ASSERT_TRUE(recipe) << FormatContentError(errors.at(0));
  // Delay, feedback and mix have different values in the text, so two of them read into each
  // other's place would show.
  EXPECT_EQ(recipe->peak, 0.5f);
  EXPECT_EQ(recipe->echo.delay, 0.3f);
  EXPECT_EQ(recipe->echo.feedback, 0.2f);
  EXPECT_EQ(recipe->echo.mix, 0.4f);
  const Instrument& noise = recipe->notes[0].instrument;
  EXPECT_EQ(noise.wave, Waveform::Noise);
  EXPECT_EQ(noise.seed, 7u);
  EXPECT_EQ(noise.sweep, -3.0f);
  EXPECT_EQ(noise.sweepTime, 0.05f);
  EXPECT_EQ(noise.duty, 0.2f);
  EXPECT_EQ(noise.vibrato.depth, 0.5f);
  EXPECT_EQ(recipe->notes[0].start, 0.5);
}

// A faulty recipe with the one problem it should raise. The path is relative to kPath, and an
// empty one means the recipe itself; the problem must match word for word.
struct BadRecipe {
  const char* json;
  const char* path;
  const char* problem;
};

TEST_F(SynthRecipeReaderTest, EveryProblemIsReportedWithItsPath) {
  // Each row holds a single fault in an otherwise valid recipe. Pattern steps are numbered from 1
  // in the text of a problem, whereas array entries in a path count from 0, so the second bar is
  // /pattern/1. A hold needs a sounding note right before it, so it fails both as the first step
  // and after a rest. The length limit is reported where it is passed: a layer ending at 100 + 60
  // = 160 s blames the recipe, a track of 61 * 2 = 122 s blames the track.
  const BadRecipe cases[] = {
      {R"([])", "", "expected an object, found an array"},
      {R"({"sound": 1, "layers": [{"note": "C4", "duration": 1}]})", "/sound", "unknown field; expected one of peak, tempo, echo, layers, tracks"},
      {R"({"layers": {}})", "/layers", "expected an array, found an object"},
      {R"({"layers": [5]})", "/layers/0", "expected an object, found 5"},
      {R"({"layers": []})", "", "plays no note"},
      {R"({"peak": 1.5, "layers": [{"note": "C4", "duration": 1}]})", "/peak",
       "must be at most 0.99, found 1.5"},
      {R"({"echo": {"delay": 0.2, "wet": 1}, "layers": [{"note": "C4", "duration": 1}]})",
       "/echo/wet", "unknown field; expected one of delay, feedback, mix"},
      {R"({"layers": [{"wave": "sine", "note": "C4"}]})", "/layers/0/duration", "missing required field"},
      {R"({"layers": [{"wave": "sawtooth", "note": "C4", "duration": 1}]})", "/layers/0/wave",
       "expected one of sine, square, triangle, saw, noise, found \"sawtooth\""},
      {R"({"layers": [{"note": "C4", "duration": 1, "volume": 2}]})", "/layers/0/volume",
       "must be at most 1, found 2"},
      {R"({"layers": [{"note": "C4", "duration": 1, "colour": 1}]})", "/layers/0/colour",
       "unknown field; expected one of instrument, note, freq, start, duration, wave, volume, duty, sweep, sweepTime, envelope, vibrato, filter, seed"},
      {R"({"layers": [{"note": "H4", "duration": 1}]})", "/layers/0/note",
       "must be a note name such as \"C4\" or \"F#3\""},
      {R"({"layers": [{"note": "C10", "duration": 1}]})", "/layers/0/note",
       "must be a note name such as \"C4\" or \"F#3\""},
      {R"({"layers": [{"duration": 1}]})", "/layers/0", "needs a \"note\" or a \"freq\""},
      {R"({"layers": [{"note": "C4", "freq": 3, "duration": 1}]})", "/layers/0",
       "has both \"note\" and \"freq\""},
      {R"({"layers": [{"freq": 0, "duration": 1}]})", "/layers/0/freq", "must be at least 1, found 0"},
      {R"({"layers": [{"note": "C4", "duration": 1, "envelope": {"sustain": "high"}}]})",
       "/layers/0/envelope/sustain", "expected a number, found a string"},
      {R"({"layers": [{"note": "C4", "duration": 1, "envelope": 3}]})", "/layers/0/envelope",
       "expected an object, found 3"},
      {R"({"layers": [{"note": "C4", "duration": 1, "vibrato": {"speed": 3}}]})",
       "/layers/0/vibrato/speed", "unknown field; expected one of rate, depth, delay"},
      {R"({"layers": [{"note": "C4", "duration": 1, "filter": {"type": "notch"}}]})",
       "/layers/0/filter/type", "expected one of none, lowpass, highpass, bandpass, found \"notch\""},
      {R"({"layers": [{"note": "C4", "duration": 1, "filter": {"cutoff": 5}}]})",
       "/layers/0/filter/cutoff", "must be at least 20, found 5"},
      {R"({"layers": [{"note": "C4", "duration": 1, "seed": -3}]})", "/layers/0/seed",
       "must be a whole number from 1 to 4294967295, found -3"},
      {R"({"layers": [{"instrument": "organ", "note": "C4", "duration": 1}]})",
       "/layers/0/instrument", "names no instrument \"organ\""},
      {R"({"layers": [{"instrument": 4, "note": "C4", "duration": 1}]})", "/layers/0/instrument",
       "expected an instrument name or an instrument object, found 4"},
      {R"({"layers": [{"instrument": {"note": "C4"}, "note": "C4", "duration": 1}]})",
       "/layers/0/instrument/note", "unknown field; expected one of wave, volume, duty, sweep, sweepTime, envelope, vibrato, filter, seed"},
      {R"({"layers": [{"note": "C4", "start": 100, "duration": 60}]})", "",
       "makes a clip longer than 120 s"},
      {R"({"tracks": [{"pattern": "C4"}]})", "/tempo", "missing required field"},
      {R"({"tempo": 120, "tracks": [{"pattern": "C4 Q7"}]})", "/tracks/0/pattern",
       "step 2: \"Q7\" is not a note"},
      {R"({"tempo": 120, "tracks": [{"pattern": "C4+ E4"}]})", "/tracks/0/pattern",
       "step 1: \"\" is not a note"},
      {R"({"tempo": 120, "tracks": [{"pattern": "- C4"}]})", "/tracks/0/pattern",
       "step 1: \"-\" holds no note"},
      {R"({"tempo": 120, "tracks": [{"pattern": "C4 . -"}]})", "/tracks/0/pattern",
       "step 3: \"-\" holds no note"},
      {R"({"tempo": 120, "tracks": [{"pattern": " | "}]})", "/tracks/0/pattern", "has no steps"},
      {R"({"tempo": 120, "tracks": [{"pattern": ["C4", 3]}]})", "/tracks/0/pattern/1",
       "expected a string, found 3"},
      {R"({"tempo": 120, "tracks": [{"pattern": 3}]})", "/tracks/0/pattern",
       "expected a string or an array of strings, found 3"},
      {R"({"tempo": 120, "tracks": [{}]})", "/tracks/0/pattern", "missing required field"},
      {R"({"tempo": 120, "tracks": [{"pattern": "C4", "repeat": 1.5}]})", "/tracks/0/repeat",
       "expected a whole number, found 1.5"},
      {R"({"tempo": 120, "tracks": [{"pattern": "C4", "start": 1}]})", "/tracks/0/start",
       "unknown field; expected one of instrument, note, freq, step, gate, repeat, pattern, wave, volume, duty, sweep, sweepTime, envelope, vibrato, filter, seed"},
      {R"({"tempo": 1000, "tracks": [{"pattern": "C4"}]})", "/tempo", "must be at most 400, found 1000"},
      {R"({"tempo": 60, "tracks": [{"pattern": "C4 -", "step": 1, "repeat": 61}]})", "/tracks/0",
       "makes a clip longer than 120 s"},
  };
  for (const BadRecipe& c : cases) {
    // The rows share one reader and one list, so an earlier row's error would otherwise be counted
    // here.
    errors.clear();
    EXPECT_FALSE(Read(c.json)) << c.json;
    // Demanding exactly one also catches follow-on errors, such as a bad layer that is then
    // reported a second time as a recipe without notes. It guards errors[0] below as well.
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_EQ(errors[0].file, "audio.json");
    EXPECT_EQ(errors[0].path, std::string(kPath) + c.path) << c.json;
    EXPECT_EQ(errors[0].problem, c.problem) << c.json;
  }
}

// One bad entry must not cost the others: "gong" is reported under the path passed for the table,
// and "ok" can still be used by a recipe read later.
TEST_F(SynthRecipeReaderTest, ABadInstrumentInTheTableIsReportedWhereItStands) {
  reader.ReadInstruments(Json::parse(R"({"gong": {"wave": "bong"}, "ok": {"wave": "sine"}})"),
                         "/instruments");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "/instruments/gong/wave");
  // Drops the "gong" error so that the last check speaks only for the recipe.
  errors.clear();
  EXPECT_TRUE(Read(R"({"layers": [{"instrument": "ok", "note": "C4", "duration": 1}]})"));
  EXPECT_TRUE(errors.empty());
}

TEST(ContentErrorTest, FormatsAsFilePathProblem) {
  EXPECT_EQ(FormatContentError({"audio.json", "/effects/2/name", "is missing"}),
            "audio.json: /effects/2/name: is missing");
  // With no path, its separator goes too, so the text does not show two colons in a row.
  EXPECT_EQ(FormatContentError({"audio.json", "", "cannot be read"}), "audio.json: cannot be read");
}
}  // namespace
