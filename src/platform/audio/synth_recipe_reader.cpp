/*
 * Turns JSON into the SynthRecipe that SoundSynth renders, with instruments resolved and pattern
 * steps converted to seconds. ReadInstruments fills a name table that layers and tracks look up
 * later, so it has to run before a ReadRecipe that uses those names. ReadRecipe hands one growing
 * recipe to ReadLayer and ReadTrack, which append their notes to it. A bad value is reported to
 * the shared JsonReader and reading goes on with a fallback where it can, so one pass finds many
 * problems. ReadRecipe then compares error counts and drops the whole recipe if any were added, so
 * fallback values do not reach the synthesiser.
 */
#include "platform/audio/synth_recipe_reader.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/audio/audio_clip.h"

namespace {
using Json = SynthRecipeReader::Json;

// `own` and the fields an instrument takes, which layers and tracks may also carry.
JsonReader::Fields WithInstrumentFields(JsonReader::Fields own) {
  // These names have to match the fields ApplyInstrumentFields reads: a new instrument field is
  // added in both places.
  for (std::string_view field :
       {"wave", "volume", "duty", "sweep", "sweepTime", "envelope", "vibrato", "filter", "seed"})
    own.push_back(field);
  return own;
}

// In the order of the Waveform and FilterType enumerations.
const JsonReader::Fields kWaves = {"sine", "square", "triangle", "saw", "noise"};
const JsonReader::Fields kFilterTypes = {"none", "lowpass", "highpass", "bandpass"};

NumberRange Between(double low, double high) { return NumberRange::Between(low, high); }

// "C4" is middle C; sharps with '#', flats with 'b', octaves -1 to 9.
std::optional<float> NoteFrequency(const std::string& name) {
  // Semitones above C, indexed by letter from 'A'. A and B come out highest because octave numbers
  // change at C, not at A.
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // Guarantees that the table index is in range and that name[1] exists.
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[name[0] - 'A'];
  size_t at = 1;
  // Takes at most one accidental; in "C##4" the second '#' stays in the octave text and fails the
  // check below.
  if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
  std::string octaveText = name.substr(at);
  // Leaves only "-1" or a single digit, so std::stoi cannot throw. "C#" ends here with an empty
  // octave.
  if (octaveText != "-1" && (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9')) {
    return std::nullopt;
  }
  // MIDI numbering, where A4 is 69 and sounds at 440 Hz. "C4" gives 12 * 5 + 0 = 60, or about
  // 261.6 Hz; "Cb4" gives 59, the same key as "B3".
  int midi = 12 * (std::stoi(octaveText) + 1) + semitone;
  return 440.0f * std::exp2((midi - 69) / 12.0f);
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline yields no empty last part after a trailing separator, so it is added here. "C4+"
  // becomes "C4" and "", and the empty name is then reported as a bad note.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}
}  // namespace

SynthRecipeReader::SynthRecipeReader(JsonReader& reader) : reader_(reader) {}

// A missing pitch returns empty without a report, while a bad one is reported first. Callers tell
// the two apart by the error count, or simply fall back.
std::optional<float> SynthRecipeReader::ReadPitch(const Json& json, const std::string& path) {
  const Json* note = JsonReader::Member(json, "note");
  const bool hasFrequency = JsonReader::Member(json, "freq") != nullptr;
  if (note && hasFrequency) {
    reader_.Report(path, "has both \"note\" and \"freq\"");
    return std::nullopt;
  }
  if (note) {
    std::optional<float> frequency;
    if (note->is_string()) frequency = NoteFrequency(note->get<std::string>());
    if (!frequency)
      reader_.Report(JsonReader::Child(path, "note"), "must be a note name such as \"C4\" or \"F#3\"");
    return frequency;
  }
  // The upper bound suits noise, which the oscillator can change at most once per sample; it holds
  // the other waves at half the sample rate.
  if (hasFrequency) return reader_.RequireFloat(json, path, "freq", Between(1, AudioClip::kSampleRate));
  return std::nullopt;
}

// Overlays the fields present in `json` on `instrument`. Each read passes the current value as its
// default, so an absent field keeps what was inherited, and nested objects merge field by field:
// an envelope with only "decay" keeps the inherited attack, sustain and release.
void SynthRecipeReader::ApplyInstrumentFields(const Json& json, const std::string& path,
                                              Instrument& instrument) {
  if (std::optional<size_t> wave = reader_.OptionalChoice(json, path, "wave", kWaves))
    instrument.wave = static_cast<Waveform>(*wave);
  instrument.volume = reader_.OptionalFloat(json, path, "volume", instrument.volume, Between(0, 1));
  instrument.duty = reader_.OptionalFloat(json, path, "duty", instrument.duty, Between(0.01, 0.99));
  instrument.sweep = reader_.OptionalFloat(json, path, "sweep", instrument.sweep, Between(-48, 48));
  instrument.sweepTime = reader_.OptionalFloat(json, path, "sweepTime", instrument.sweepTime, Between(0, 10));

  if (const Json* envelope =
          reader_.Object(json, path, "envelope", {"attack", "decay", "sustain", "release"}, false)) {
    const std::string at = JsonReader::Child(path, "envelope");
    Envelope& shape = instrument.envelope;
    shape.attack = reader_.OptionalFloat(*envelope, at, "attack", shape.attack, Between(0, 10));
    shape.decay = reader_.OptionalFloat(*envelope, at, "decay", shape.decay, Between(0, 10));
    shape.sustain = reader_.OptionalFloat(*envelope, at, "sustain", shape.sustain, Between(0, 1));
    shape.release = reader_.OptionalFloat(*envelope, at, "release", shape.release, Between(0, 10));
  }
  if (const Json* vibrato = reader_.Object(json, path, "vibrato", {"rate", "depth", "delay"}, false)) {
    const std::string at = JsonReader::Child(path, "vibrato");
    Vibrato& wobble = instrument.vibrato;
    wobble.rate = reader_.OptionalFloat(*vibrato, at, "rate", wobble.rate, Between(0, 50));
    wobble.depth = reader_.OptionalFloat(*vibrato, at, "depth", wobble.depth, Between(0, 12));
    wobble.delay = reader_.OptionalFloat(*vibrato, at, "delay", wobble.delay, Between(0, 10));
  }
  if (const Json* filter =
          reader_.Object(json, path, "filter", {"type", "cutoff", "cutoffEnd", "resonance"}, false))
    ReadFilter(*filter, JsonReader::Child(path, "filter"), instrument.filter);
  if (const Json* seed = JsonReader::Member(json, "seed")) {
    // Compared as 64 bits before narrowing, so 4294967296 is rejected rather than wrapping to 0.
    // Negative and fractional numbers fail the unsigned test.
    if (seed->is_number_unsigned() && seed->get<std::uint64_t>() >= 1 &&
        seed->get<std::uint64_t>() <= 0xFFFFFFFFu) {
      instrument.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
    } else {
      reader_.Report(JsonReader::Child(path, "seed"),
                     "must be a whole number from 1 to 4294967295, found " + JsonReader::Describe(*seed));
    }
  }
}

void SynthRecipeReader::ReadFilter(const Json& json, const std::string& path, Filter& filter) {
  if (std::optional<size_t> type = reader_.OptionalChoice(json, path, "type", kFilterTypes))
    filter.type = static_cast<FilterType>(*type);
  filter.cutoff = reader_.OptionalFloat(json, path, "cutoff", filter.cutoff, Between(20, 20000));
  // A cutoff given alone holds still rather than gliding to an inherited end.
  const bool glides = JsonReader::Member(json, "cutoffEnd") || !JsonReader::Member(json, "cutoff");
  // Must follow the cutoff read, whose new value may be the default here. Over an inherited glide
  // from 2000 to 500, "cutoff": 800 alone gives 800 to 800, while giving neither field keeps 2000
  // to 500.
  filter.cutoffEnd = reader_.OptionalFloat(json, path, "cutoffEnd", glides ? filter.cutoffEnd : filter.cutoff,
                                           Between(20, 20000));
  filter.resonance = reader_.OptionalFloat(json, path, "resonance", filter.resonance, Between(0.1, 20));
}

void SynthRecipeReader::ReadInstruments(const Json& table, const std::string& path) {
  if (!reader_.ExpectTable(table, path)) return;
  for (const auto& [name, json] : table.items()) {
    const std::string at = JsonReader::Child(path, name);
    if (!reader_.ExpectObject(json, at, WithInstrumentFields({}))) continue;
    // Each entry starts from the built-in defaults; table instruments cannot build on one another.
    Instrument instrument;
    ApplyInstrumentFields(json, at, instrument);
    instruments_[name] = instrument;
  }
}

// Builds in three layers, later ones winning: the defaults, then the named or inline "instrument",
// then the fields written directly on the layer or track. A bad base is reported and the defaults
// stand in, so the direct fields are still checked.
Instrument SynthRecipeReader::ReadInstrumentOf(const Json& json, const std::string& path) {
  Instrument instrument;
  if (const Json* base = JsonReader::Member(json, "instrument")) {
    const std::string at = JsonReader::Child(path, "instrument");
    if (base->is_string()) {
      auto named = instruments_.find(base->get<std::string>());
      if (named == instruments_.end()) {
        reader_.Report(at, "names no instrument \"" + base->get<std::string>() + "\"");
      } else {
        // A copy, so overrides on one layer or track leave the shared instrument as it was.
        instrument = named->second;
      }
    } else if (base->is_object()) {
      reader_.ExpectObject(*base, at, WithInstrumentFields({}));
      ApplyInstrumentFields(*base, at, instrument);
    } else {
      reader_.Report(
          at, "expected an instrument name or an instrument object, found " + JsonReader::Describe(*base));
    }
  }
  ApplyInstrumentFields(json, path, instrument);
  return instrument;
}

void SynthRecipeReader::ReadLayer(const Json& json, const std::string& path, SynthRecipe& recipe) {
  if (!reader_.ExpectObject(json, path,
                            WithInstrumentFields({"instrument", "note", "freq", "start", "duration"})))
    return;
  SynthNote note;
  note.instrument = ReadInstrumentOf(json, path);
  // Counted after the instrument is read, so its errors do not hide a missing pitch, while a pitch
  // already reported as bad is not also called missing.
  const size_t before = reader_.ErrorCount();
  std::optional<float> frequency = ReadPitch(json, path);
  if (frequency) {
    note.frequency = *frequency;
  } else if (reader_.ErrorCount() == before) {
    reader_.Report(path, "needs a \"note\" or a \"freq\"");
  }
  note.start = reader_.OptionalFloat(json, path, "start", 0, Between(0, kMaxClipSeconds));
  note.duration = reader_.RequireFloat(json, path, "duration", Between(0.001, kMaxClipSeconds)).value_or(0);
  recipe.notes.push_back(note);
}

double SynthRecipeReader::ReadTrack(const Json& json, const std::string& path, float tempo,
                                    SynthRecipe& recipe) {
  if (!reader_.ExpectObject(
          json, path,
          WithInstrumentFields({"instrument", "note", "freq", "step", "gate", "repeat", "pattern"})))
    return 0;
  Instrument instrument = ReadInstrumentOf(json, path);
  // The pitch that "x" plays. Unlike a layer, a track may omit it and gets middle C.
  float ownFrequency = ReadPitch(json, path).value_or(*NoteFrequency("C4"));
  const float stepBeats = reader_.OptionalFloat(json, path, "step", 0.25f, Between(1.0 / 64, 16));
  const float gate = reader_.OptionalFloat(json, path, "gate", 1, Between(0.05, 1));
  const int repeats = reader_.OptionalInt(json, path, "repeat", 1, Between(1, 1000));

  const std::string patternPath = JsonReader::Child(path, "pattern");
  std::string pattern;
  const Json* found = reader_.RequireMember(json, path, "pattern");
  if (!found) return 0;
  if (found->is_string()) {
    pattern = found->get<std::string>();
  } else if (found->is_array()) {
    // Bars, one string each.
    for (size_t i = 0; i < found->size(); ++i) {
      const Json& bar = (*found)[i];
      if (!bar.is_string()) {
        reader_.Report(JsonReader::Child(patternPath, i),
                       "expected a string, found " + JsonReader::Describe(bar));
        return 0;
      }
      // The space keeps the last token of one bar from running into the first of the next.
      pattern += bar.get<std::string>() + " ";
    }
  } else {
    reader_.Report(patternPath,
                   "expected a string or an array of strings, found " + JsonReader::Describe(*found));
    return 0;
  }

  // Times stay in whole steps until the pattern is fully read, since a later "-" can still
  // lengthen a note.
  struct PatternNote {
    float frequency;
    int firstStep;
    int steps;
  };
  std::vector<PatternNote> notes;
  std::vector<size_t> sounding;  // indices into `notes` that a "-" would hold
  int step = 0;
  // All bars form one stream, so a "-" at the start of a bar holds notes from the bar before.
  std::istringstream tokens(pattern);
  for (std::string token; tokens >> token;) {
    if (token == "|") continue;
    std::string where = "step " + std::to_string(step + 1) + ": ";
    if (token == ".") {
      // Ends the hold: a "-" straight after a rest is an error.
      sounding.clear();
    } else if (token == "-") {
      if (sounding.empty()) reader_.Report(patternPath, where + "\"-\" holds no note");
      // Lengthens every note of a chord: "C4+E4 -" gives two notes of 2 steps each.
      for (size_t i : sounding) ++notes[i].steps;
    } else {
      sounding.clear();
      for (const std::string& name : SplitOn(token, '+')) {
        std::optional<float> frequency = name == "x" ? ownFrequency : NoteFrequency(name);
        if (!frequency) {
          reader_.Report(patternPath, where + "\"" + name + "\" is not a note");
          continue;
        }
        // Indices stay valid when `notes` grows and moves its storage; pointers would not.
        sounding.push_back(notes.size());
        notes.push_back({*frequency, step, 1});
      }
    }
    // Rests, holds and faulty tokens all take up a step, so later notes keep their place and
    // reported step numbers stay right; "|" does not.
    ++step;
  }
  if (step == 0) reader_.Report(patternPath, "has no steps");

  // At tempo 120 a step of 0.5 beats lasts 0.25 s, so 5 steps repeated 4 times span 5 s.
  const double secondsPerStep = stepBeats * 60.0 / tempo;
  const double span = repeats * step * secondsPerStep;
  // Checked before the notes are laid out, so a runaway repeat costs nothing.
  if (span > kMaxClipSeconds) {
    reader_.Report(path, "makes a clip longer than " + JsonReader::FormatNumber(kMaxClipSeconds) + " s");
    return 0;
  }
  for (int r = 0; r < repeats; ++r) {
    for (const PatternNote& note : notes) {
      // Starts are computed from the step index rather than summed, so rounding does not build up
      // over repeats. The gate shortens only the sounding part: 2 steps of 0.25 s at gate 0.5 are
      // held for 0.25 s, and the next note starts where it would anyway.
      recipe.notes.push_back({instrument, note.frequency, (r * step + note.firstStep) * secondsPerStep,
                              note.steps * secondsPerStep * gate});
    }
  }
  // Counts trailing rests, so a loop keeps the silence at the end of its pattern.
  return span;
}

std::optional<SynthRecipe> SynthRecipeReader::ReadRecipe(const Json& json, const std::string& path,
                                                         bool loop) {
  const size_t before = reader_.ErrorCount();
  if (!reader_.ExpectObject(json, path, {"peak", "tempo", "echo", "layers", "tracks"})) return std::nullopt;
  SynthRecipe recipe;
  recipe.peak = reader_.OptionalFloat(json, path, "peak", recipe.peak, Between(0.01, 0.99));
  if (const Json* echo = reader_.Object(json, path, "echo", {"delay", "feedback", "mix"}, false)) {
    const std::string at = JsonReader::Child(path, "echo");
    recipe.echo.delay = reader_.OptionalFloat(*echo, at, "delay", recipe.echo.delay, Between(0.01, 2));
    // Feedback below 1 makes each repeat quieter than the last, so the echo dies away.
    recipe.echo.feedback =
        reader_.OptionalFloat(*echo, at, "feedback", recipe.echo.feedback, Between(0, 0.9));
    recipe.echo.mix = reader_.OptionalFloat(*echo, at, "mix", recipe.echo.mix, Between(0, 1));
  }

  double heldEnd = 0;
  if (const Json* layers = reader_.Array(json, path, "layers", false)) {
    const std::string at = JsonReader::Child(path, "layers");
    for (size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], JsonReader::Child(at, i), recipe);
    // Only layers have added notes so far. Releases are left out, as a loop wraps them round to
    // its start.
    for (const SynthNote& note : recipe.notes) heldEnd = std::max(heldEnd, note.start + note.duration);
  }
  // Without tracks the tempo is optional but still checked when given. If a required one is bad,
  // 120 lets the tracks be read for further problems.
  const bool hasTracks = JsonReader::Member(json, "tracks") != nullptr;
  // Tracks count their steps in beats, so they need the tempo.
  const float tempo = hasTracks ? reader_.RequireFloat(json, path, "tempo", Between(20, 400)).value_or(120)
                                : reader_.OptionalFloat(json, path, "tempo", 120, Between(20, 400));
  if (const Json* tracks = reader_.Array(json, path, "tracks", false)) {
    const std::string at = JsonReader::Child(path, "tracks");
    for (size_t i = 0; i < tracks->size(); ++i)
      heldEnd = std::max(heldEnd, ReadTrack((*tracks)[i], JsonReader::Child(at, i), tempo, recipe));
  }

  // The reader may already hold errors from elsewhere, so only the change in its count matters.
  if (reader_.ErrorCount() != before) return std::nullopt;
  if (recipe.notes.empty()) {
    reader_.Report(path, "plays no note");
    return std::nullopt;
  }
  if (loop) recipe.loopSeconds = heldEnd;
  // Catches what the track check cannot: a layer starting at 100 s and held for 30 s, or the
  // releases and echo tail that lengthen a one-shot clip.
  if (SoundSynth::LengthSeconds(recipe) > kMaxClipSeconds) {
    reader_.Report(path, "makes a clip longer than " + JsonReader::FormatNumber(kMaxClipSeconds) + " s");
    return std::nullopt;
  }
  return recipe;
}
