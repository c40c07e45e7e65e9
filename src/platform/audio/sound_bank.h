#pragma once
// Every sound of the game, synthesised at load from one content file (audio.json):
//
//   {"instruments": {"<name>": {instrument}, ...},
//    "effects":  [{"name": "Swing", "minVolume": 0.4, "maxVolume": 0.6,
//                  "minPitch": 0.9, "maxPitch": 1.1, "loop": false, "synth": {recipe}}],
//    "families": [{"prefix": "MergeLv", "scale": [0, 2, 4, 7, 9], ..., "synth": {recipe}}],
//    "music":    [{"name": "Background", "loop": true, ..., "synth": {recipe}}]}
//
// A family makes one effect per level, "<prefix>1" up to "<prefix><maxLevel>": level 1 is
// the recipe as written, each next level one step further up `scale` (semitones within an
// octave, starting at 0; past its end the scale repeats an octave higher). Recipes are
// described in synth_recipe_reader.h. Entries with a problem are left out and reported.
//
// With a SoundCache, a clip made once is read back on later loads instead of synthesised.
// Music may be made on a thread of the bank's own: the bank is complete at once (every
// entry, every clip with its length), and a track sounds as soon as its samples are there.
// The bank waits for that thread when it goes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_cache.h"
#include "platform/io/json_reader.h"

/// One named sound with the ranges its volume and pitch are drawn from at each play.
struct SoundBankEntry {
  std::string tag;
  std::shared_ptr<const AudioClip> clip;
  float minVolume = 0.4f;
  float maxVolume = 0.6f;
  float minPitch = 1.0f;
  float maxPitch = 1.5f;
  bool loop = false;
};

/// How a bank makes its clips. The defaults synthesise every clip before FromJson returns.
struct SoundBankOptions {
  /// Where clips are kept between runs.
  std::optional<SoundCache> cache;
  /// Music is read or synthesised on the bank's own thread after FromJson returns; effects
  /// are always made at once. Storing new clips in the cache happens there too.
  bool musicInBackground = false;
};

class SoundBank {
 public:
  /// Makes the sounds that `root` describes, families up to `maxLevel`, as `options` say;
  /// problems go to `reader`, which read `root`.
  static SoundBank FromJson(const JsonReader::Json& root, JsonReader& reader, int maxLevel,
                            SoundBankOptions options = {});

  /// Waits until every clip has its samples and new ones are in the cache.
  void WaitUntilMade();

  /// Effects in file order, each family's levels after the plain effects.
  const std::vector<SoundBankEntry>& Effects() const { return effects_; }
  const std::vector<SoundBankEntry>& Music() const { return music_; }
  /// The first entry with exactly this tag, effects before music; null when there is none.
  const SoundBankEntry* Find(std::string_view tag) const;
  /// Every clip, effects then music.
  std::vector<std::shared_ptr<const AudioClip>> Clips() const;

 private:
  std::vector<SoundBankEntry> effects_;
  std::vector<SoundBankEntry> music_;
  // Makes the music and keeps new clips in the cache. It holds clips of its own, not
  // entries, so a bank may be moved or copied while it works; copies share it (as they share
  // the clips), and the last of them to go waits for it.
  std::shared_ptr<std::jthread> maker_;
};
