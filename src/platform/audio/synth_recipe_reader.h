#pragma once
// Reads synthesiser recipes from JSON. A recipe holds free "layers" (one note each, placed
// in seconds) and "tracks" (a pattern of steps at the recipe's "tempo"), e.g.
//
//   {"tempo": 120, "peak": 0.7, "echo": {"delay": 0.25, "feedback": 0.3, "mix": 0.3},
//    "layers": [{"wave": "sine", "note": "C5", "start": 0, "duration": 0.1,
//                "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.5, "release": 0.1}}],
//    "tracks": [{"instrument": "bass", "step": 0.5, "repeat": 4, "pattern": "C2 - G2 . | x"}]}
//
// A pattern is a list of steps separated by spaces ("|" is only for the eye): a note name
// ("C4", "F#3", "Bb2") or a chord ("C4+E4+G4") starts notes, "x" plays the track's own
// "note", "-" holds the previous step's notes one step longer, "." is a rest. Layers and
// tracks take instrument fields directly, or name an instrument of the shared table and
// override some of its fields. Every problem is reported through a JsonReader, with its file
// and JSON path.

#include <map>
#include <optional>
#include <string>

#include "platform/audio/sound_synth.h"
#include "platform/io/json_reader.h"

class SynthRecipeReader {
 public:
  using Json = JsonReader::Json;

  /// Longest clip a recipe may make, so a typo cannot ask for hours of samples.
  static constexpr double kMaxClipSeconds = 120;

  /// Problems go to `reader`, which must outlive this.
  explicit SynthRecipeReader(JsonReader& reader);

  /// Adds the named instruments of `table` (an object of instrument objects) at `path`.
  void ReadInstruments(const Json& table, const std::string& path);
  /// Reads the recipe at `path`; a looping one is as long as its longest track or layer.
  /// Empty when the recipe has a problem (reported) or plays no note.
  std::optional<SynthRecipe> ReadRecipe(const Json& json, const std::string& path, bool loop);

 private:
  /// The frequency from "note" or "freq"; empty when neither is there or it is bad.
  std::optional<float> ReadPitch(const Json& json, const std::string& path);
  void ApplyInstrumentFields(const Json& json, const std::string& path, Instrument& instrument);
  void ReadFilter(const Json& json, const std::string& path, Filter& filter);
  Instrument ReadInstrumentOf(const Json& json, const std::string& path);
  void ReadLayer(const Json& json, const std::string& path, SynthRecipe& recipe);
  /// Adds the track's notes; returns its length in seconds.
  double ReadTrack(const Json& json, const std::string& path, float tempo, SynthRecipe& recipe);

  JsonReader& reader_;
  std::map<std::string, Instrument> instruments_;
};
