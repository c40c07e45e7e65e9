#include "platform/audio/synth_recipe_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "platform/audio/audio_clip.h"

namespace {
using Json = SynthRecipeReader::Json;

constexpr std::initializer_list<const char*> kInstrumentKeys = {
    "wave", "volume", "duty", "sweep", "sweepTime", "envelope", "vibrato", "filter", "seed"};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool Contains(std::initializer_list<const char*> keys, const std::string& key) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// "C4" is middle C; sharps with '#', flats with 'b', octaves -1 to 9.
std::optional<float> NoteFrequency(const std::string& name) {
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
  std::string octaveText = name.substr(at);
  if (octaveText != "-1" && (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9')) {
    return std::nullopt;
  }
  int midi = 12 * (std::stoi(octaveText) + 1) + semitone;
  return 440.0f * std::exp2((midi - 69) / 12.0f);
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}
}  // namespace

SynthRecipeReader::SynthRecipeReader(std::string file, std::vector<ContentError>& errors)
    : file_(std::move(file)), errors_(errors) {}

std::string SynthRecipeReader::Child(const std::string& path, const std::string& key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return path + "/" + escaped;
}

void SynthRecipeReader::Report(const std::string& path, const std::string& problem) {
  errors_.push_back({file_, path, problem});
}

bool SynthRecipeReader::CheckObject(const Json& json, const std::string& path) {
  if (json.is_object()) return true;
  Report(path, "must be an object");
  return false;
}

void SynthRecipeReader::CheckKeys(const Json& json, const std::string& path,
                                  std::initializer_list<const char*> own, bool instrumentFields) {
  for (const auto& [key, value] : json.items()) {
    if (!Contains(own, key) && !(instrumentFields && Contains(kInstrumentKeys, key))) {
      Report(Child(path, key), "is not a known field");
    }
  }
}

void SynthRecipeReader::ReadNumber(const Json& json, const char* key, const std::string& path,
                                   double low, double high, float& value) {
  auto found = json.find(key);
  if (found == json.end()) return;
  if (!found->is_number()) {
    Report(Child(path, key), "must be a number");
    return;
  }
  double number = found->get<double>();
  if (!(number >= low && number <= high)) {
    Report(Child(path, key), "must be between " + Number(low) + " and " + Number(high));
    return;
  }
  value = static_cast<float>(number);
}

std::optional<float> SynthRecipeReader::ReadPitch(const Json& json, const std::string& path) {
  bool hasNote = json.contains("note");
  bool hasFrequency = json.contains("freq");
  if (hasNote && hasFrequency) {
    Report(path, "has both \"note\" and \"freq\"");
    return std::nullopt;
  }
  if (hasNote) {
    const Json& note = json["note"];
    std::optional<float> frequency;
    if (note.is_string()) frequency = NoteFrequency(note.get<std::string>());
    if (!frequency) Report(Child(path, "note"), "must be a note name such as \"C4\" or \"F#3\"");
    return frequency;
  }
  if (hasFrequency) {
    float frequency = 0;
    size_t before = errors_.size();
    ReadNumber(json, "freq", path, 1, AudioClip::kSampleRate, frequency);
    if (errors_.size() != before) return std::nullopt;
    return frequency;
  }
  return std::nullopt;
}

void SynthRecipeReader::ApplyInstrumentFields(const Json& json, const std::string& path,
                                              Instrument& instrument) {
  if (auto wave = json.find("wave"); wave != json.end()) {
    static const std::pair<const char*, Waveform> kWaves[] = {
        {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
        {"saw", Waveform::Saw},   {"noise", Waveform::Noise}};
    auto match = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const auto& entry) {
      return wave->is_string() && wave->template get<std::string>() == entry.first;
    });
    if (match == std::end(kWaves)) {
      Report(Child(path, "wave"), "must be one of sine, square, triangle, saw, noise");
    } else {
      instrument.wave = match->second;
    }
  }
  ReadNumber(json, "volume", path, 0, 1, instrument.volume);
  ReadNumber(json, "duty", path, 0.01, 0.99, instrument.duty);
  ReadNumber(json, "sweep", path, -48, 48, instrument.sweep);
  ReadNumber(json, "sweepTime", path, 0, 10, instrument.sweepTime);

  if (auto envelope = json.find("envelope"); envelope != json.end()) {
    std::string at = Child(path, "envelope");
    if (CheckObject(*envelope, at)) {
      CheckKeys(*envelope, at, {"attack", "decay", "sustain", "release"});
      ReadNumber(*envelope, "attack", at, 0, 10, instrument.envelope.attack);
      ReadNumber(*envelope, "decay", at, 0, 10, instrument.envelope.decay);
      ReadNumber(*envelope, "sustain", at, 0, 1, instrument.envelope.sustain);
      ReadNumber(*envelope, "release", at, 0, 10, instrument.envelope.release);
    }
  }
  if (auto vibrato = json.find("vibrato"); vibrato != json.end()) {
    std::string at = Child(path, "vibrato");
    if (CheckObject(*vibrato, at)) {
      CheckKeys(*vibrato, at, {"rate", "depth", "delay"});
      ReadNumber(*vibrato, "rate", at, 0, 50, instrument.vibrato.rate);
      ReadNumber(*vibrato, "depth", at, 0, 12, instrument.vibrato.depth);
      ReadNumber(*vibrato, "delay", at, 0, 10, instrument.vibrato.delay);
    }
  }
  if (auto filter = json.find("filter"); filter != json.end()) {
    std::string at = Child(path, "filter");
    if (CheckObject(*filter, at)) {
      CheckKeys(*filter, at, {"type", "cutoff", "cutoffEnd", "resonance"});
      if (auto type = filter->find("type"); type != filter->end()) {
        static const std::pair<const char*, FilterType> kTypes[] = {
            {"none", FilterType::None},
            {"lowpass", FilterType::LowPass},
            {"highpass", FilterType::HighPass},
            {"bandpass", FilterType::BandPass}};
        auto match = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& entry) {
          return type->is_string() && type->template get<std::string>() == entry.first;
        });
        if (match == std::end(kTypes)) {
          Report(Child(at, "type"), "must be one of none, lowpass, highpass, bandpass");
        } else {
          instrument.filter.type = match->second;
        }
      }
      // A cutoff given alone holds still rather than gliding to an inherited end.
      if (filter->contains("cutoff") && !filter->contains("cutoffEnd")) {
        ReadNumber(*filter, "cutoff", at, 20, 20000, instrument.filter.cutoff);
        instrument.filter.cutoffEnd = instrument.filter.cutoff;
      } else {
        ReadNumber(*filter, "cutoff", at, 20, 20000, instrument.filter.cutoff);
        ReadNumber(*filter, "cutoffEnd", at, 20, 20000, instrument.filter.cutoffEnd);
      }
      ReadNumber(*filter, "resonance", at, 0.1, 20, instrument.filter.resonance);
    }
  }
  if (auto seed = json.find("seed"); seed != json.end()) {
    if (seed->is_number_unsigned() && seed->get<std::uint64_t>() >= 1 &&
        seed->get<std::uint64_t>() <= 0xFFFFFFFFu) {
      instrument.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
    } else {
      Report(Child(path, "seed"), "must be a whole number from 1 to 4294967295");
    }
  }
}

void SynthRecipeReader::ReadInstruments(const Json& table, const std::string& path) {
  if (!CheckObject(table, path)) return;
  for (const auto& [name, json] : table.items()) {
    std::string at = Child(path, name);
    if (!CheckObject(json, at)) continue;
    CheckKeys(json, at, {}, true);
    Instrument instrument;
    ApplyInstrumentFields(json, at, instrument);
    instruments_[name] = instrument;
  }
}

Instrument SynthRecipeReader::ReadInstrumentOf(const Json& json, const std::string& path) {
  Instrument instrument;
  if (auto base = json.find("instrument"); base != json.end()) {
    std::string at = Child(path, "instrument");
    if (base->is_string()) {
      auto named = instruments_.find(base->get<std::string>());
      if (named == instruments_.end()) {
        Report(at, "names no instrument \"" + base->get<std::string>() + "\"");
      } else {
        instrument = named->second;
      }
    } else if (base->is_object()) {
      CheckKeys(*base, at, {}, true);
      ApplyInstrumentFields(*base, at, instrument);
    } else {
      Report(at, "must be an instrument name or an instrument object");
    }
  }
  ApplyInstrumentFields(json, path, instrument);
  return instrument;
}

void SynthRecipeReader::ReadLayer(const Json& json, const std::string& path, SynthRecipe& recipe) {
  if (!CheckObject(json, path)) return;
  CheckKeys(json, path, {"instrument", "note", "freq", "start", "duration"}, true);
  SynthNote note;
  note.instrument = ReadInstrumentOf(json, path);
  size_t before = errors_.size();
  std::optional<float> frequency = ReadPitch(json, path);
  if (frequency) {
    note.frequency = *frequency;
  } else if (errors_.size() == before) {
    Report(path, "needs a \"note\" or a \"freq\"");
  }
  float start = 0;
  ReadNumber(json, "start", path, 0, kMaxClipSeconds, start);
  float duration = 0;
  if (!json.contains("duration")) Report(Child(path, "duration"), "is missing");
  ReadNumber(json, "duration", path, 0.001, kMaxClipSeconds, duration);
  note.start = start;
  note.duration = duration;
  recipe.notes.push_back(note);
}

double SynthRecipeReader::ReadTrack(const Json& json, const std::string& path, float tempo,
                                    SynthRecipe& recipe) {
  if (!CheckObject(json, path)) return 0;
  CheckKeys(json, path, {"instrument", "note", "freq", "step", "gate", "repeat", "pattern"}, true);
  Instrument instrument = ReadInstrumentOf(json, path);
  float ownFrequency = ReadPitch(json, path).value_or(*NoteFrequency("C4"));
  float stepBeats = 0.25f;
  ReadNumber(json, "step", path, 1.0 / 64, 16, stepBeats);
  float gate = 1;
  ReadNumber(json, "gate", path, 0.05, 1, gate);
  float repeat = 1;
  ReadNumber(json, "repeat", path, 1, 1000, repeat);
  if (repeat != std::floor(repeat)) Report(Child(path, "repeat"), "must be a whole number");

  std::string patternPath = Child(path, "pattern");
  std::string pattern;
  auto found = json.find("pattern");
  if (found == json.end()) {
    Report(patternPath, "is missing");
    return 0;
  }
  if (found->is_string()) {
    pattern = found->get<std::string>();
  } else if (found->is_array() && std::all_of(found->begin(), found->end(),
                                              [](const Json& bar) { return bar.is_string(); })) {
    for (const Json& bar : *found) pattern += bar.get<std::string>() + " ";
  } else {
    Report(patternPath, "must be a string or a list of strings");
    return 0;
  }

  struct PatternNote {
    float frequency;
    int firstStep;
    int steps;
  };
  std::vector<PatternNote> notes;
  std::vector<size_t> sounding;  // indices into `notes` that a "-" would hold
  int step = 0;
  std::istringstream tokens(pattern);
  for (std::string token; tokens >> token;) {
    if (token == "|") continue;
    std::string where = "step " + std::to_string(step + 1) + ": ";
    if (token == ".") {
      sounding.clear();
    } else if (token == "-") {
      if (sounding.empty()) Report(patternPath, where + "\"-\" holds no note");
      for (size_t i : sounding) ++notes[i].steps;
    } else {
      sounding.clear();
      for (const std::string& name : SplitOn(token, '+')) {
        std::optional<float> frequency = name == "x" ? ownFrequency : NoteFrequency(name);
        if (!frequency) {
          Report(patternPath, where + "\"" + name + "\" is not a note");
          continue;
        }
        sounding.push_back(notes.size());
        notes.push_back({*frequency, step, 1});
      }
    }
    ++step;
  }
  if (step == 0) Report(patternPath, "has no steps");

  const double secondsPerStep = stepBeats * 60.0 / tempo;
  const int repeats = static_cast<int>(repeat);
  const double span = repeats * step * secondsPerStep;
  // Checked before the notes are laid out, so a runaway repeat costs nothing.
  if (span > kMaxClipSeconds) {
    Report(path, "makes a clip longer than " + Number(kMaxClipSeconds) + " s");
    return 0;
  }
  for (int r = 0; r < repeats; ++r) {
    for (const PatternNote& note : notes) {
      recipe.notes.push_back({instrument, note.frequency, (r * step + note.firstStep) * secondsPerStep,
                              note.steps * secondsPerStep * gate});
    }
  }
  return span;
}

std::optional<SynthRecipe> SynthRecipeReader::ReadRecipe(const Json& json, const std::string& path,
                                                         bool loop) {
  size_t before = errors_.size();
  if (!CheckObject(json, path)) return std::nullopt;
  CheckKeys(json, path, {"peak", "tempo", "echo", "layers", "tracks"});
  SynthRecipe recipe;
  ReadNumber(json, "peak", path, 0.01, 0.99, recipe.peak);
  if (auto echo = json.find("echo"); echo != json.end()) {
    std::string at = Child(path, "echo");
    if (CheckObject(*echo, at)) {
      CheckKeys(*echo, at, {"delay", "feedback", "mix"});
      ReadNumber(*echo, "delay", at, 0.01, 2, recipe.echo.delay);
      ReadNumber(*echo, "feedback", at, 0, 0.9, recipe.echo.feedback);
      ReadNumber(*echo, "mix", at, 0, 1, recipe.echo.mix);
    }
  }

  double heldEnd = 0;
  if (auto layers = json.find("layers"); layers != json.end()) {
    std::string at = Child(path, "layers");
    if (!layers->is_array()) {
      Report(at, "must be a list");
    } else {
      for (size_t i = 0; i < layers->size(); ++i) {
        ReadLayer((*layers)[i], Child(at, std::to_string(i)), recipe);
      }
      for (const SynthNote& note : recipe.notes) heldEnd = std::max(heldEnd, note.start + note.duration);
    }
  }
  if (auto tracks = json.find("tracks"); tracks != json.end()) {
    std::string at = Child(path, "tracks");
    float tempo = 120;
    if (!json.contains("tempo")) Report(Child(path, "tempo"), "is needed by tracks");
    ReadNumber(json, "tempo", path, 20, 400, tempo);
    if (!tracks->is_array()) {
      Report(at, "must be a list");
    } else {
      for (size_t i = 0; i < tracks->size(); ++i) {
        heldEnd = std::max(heldEnd, ReadTrack((*tracks)[i], Child(at, std::to_string(i)), tempo, recipe));
      }
    }
  }

  if (errors_.size() != before) return std::nullopt;
  if (recipe.notes.empty()) {
    Report(path, "plays no note");
    return std::nullopt;
  }
  if (loop) recipe.loopSeconds = heldEnd;
  if (SoundSynth::LengthSeconds(recipe) > kMaxClipSeconds) {
    Report(path, "makes a clip longer than " + Number(kMaxClipSeconds) + " s");
    return std::nullopt;
  }
  return recipe;
}
