/*
 * Turns the JSON description into entries with clips, in two stages. BankReader checks the fields,
 * reports problems and adds the good entries, making a clip at once or queueing it as ClipWork.
 * FinishClips then works through the queue, filling the clips put off and writing new ones to the
 * cache, either before FromJson returns or on the bank's thread. An entry and its work item share
 * one AudioClip, so samples filled in later show up in the entry without touching the bank.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/audio/sound_synth.h"
#include "platform/audio/synth_recipe_reader.h"

namespace {
using Json = JsonReader::Json;

// A clip still to be made from its recipe, or made and only still to be kept in the cache.
struct ClipWork {
  // Not const, unlike the entry's pointer to the same clip, because FinishClips fills it.
  std::shared_ptr<AudioClip> clip;
  std::uint64_t fingerprint = 0;
  // Empty when the clip already has its samples and only the cache write is left.
  std::optional<SynthRecipe> recipe;
  float semitones = 0;
};

void FinishClips(std::vector<ClipWork>& work, std::optional<SoundCache>& cache) {
  for (ClipWork& item : work) {
    if (item.recipe) {
      std::optional<std::vector<float>> kept;
      // The length was fixed when the clip was created, so only cached samples of that same frame
      // count will do.
      if (cache) kept = cache->Read(item.fingerprint, item.clip->FrameCount());
      if (kept) {
        item.clip->Fill(std::move(*kept));
        continue;
      }
      item.clip->Fill(SoundSynth::Render(*item.recipe, item.semitones));
    }
    // Reached by clips rendered just above and by those that came without a recipe; a clip read
    // from the cache has already skipped this.
    if (cache) cache->Write(item.fingerprint, item.clip->Samples());
  }
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// These are the names ExpectObject is given as known, so a field added to ReadEntryFields must be
// added here too.
const JsonReader::Fields kEntryFields = {"minVolume", "maxVolume", "minPitch", "maxPitch", "loop", "synth"};

// `own` and the fields every kind of entry takes.
JsonReader::Fields WithEntryFields(JsonReader::Fields own) {
  own.insert(own.end(), kEntryFields.begin(), kEntryFields.end());
  return own;
}

class BankReader {
 public:
  BankReader(JsonReader& reader, int maxLevel, const SoundBankOptions& options, std::vector<ClipWork>& work)
      : reader_(reader), maxLevel_(maxLevel), recipes_(reader), options_(options), work_(work) {}

  void Read(const Json& root, std::vector<SoundBankEntry>& effects, std::vector<SoundBankEntry>& music) {
    if (!reader_.ExpectObject(root, "/", {"instruments", "effects", "families", "music"})) return;
    if (const Json* instruments = JsonReader::Member(root, "instruments"))
      recipes_.ReadInstruments(*instruments, "/instruments");
    // Effects and families share one set of tags, while music has its own. A track may therefore
    // carry an effect's name, and Find then returns the effect.
    std::set<std::string> effectTags, musicTags;
    ForEachEntry(root, "effects", [&](const Json& json, const std::string& path) {
      ReadNamed(json, path, effectTags, effects, false);
    });
    ForEachEntry(root, "families", [&](const Json& json, const std::string& path) {
      ReadFamily(json, path, effectTags, effects);
    });
    ForEachEntry(root, "music", [&](const Json& json, const std::string& path) {
      ReadNamed(json, path, musicTags, music, options_.musicInBackground);
    });
  }

 private:
  template <typename Visit>
  void ForEachEntry(const Json& root, const char* key, Visit visit) {
    const Json* list = reader_.Array(root, "/", key, false);
    if (!list) return;
    const std::string path = JsonReader::Child("/", key);
    for (size_t i = 0; i < list->size(); ++i) visit((*list)[i], JsonReader::Child(path, i));
  }

  void ReadRange(const Json& json, const std::string& path, const char* lowKey, const char* highKey,
                 float lowest, float highest, float& low, float& high) {
    const NumberRange range = NumberRange::Between(lowest, highest);
    low = reader_.OptionalFloat(json, path, lowKey, low, range);
    high = reader_.OptionalFloat(json, path, highKey, high, range);
    // A field left out keeps the entry's default, so a minVolume of 0.7 given alone is reported
    // against the default maxVolume of 0.6.
    if (low > high)
      reader_.Report(JsonReader::Child(path, lowKey), std::string("must not exceed ") + highKey);
  }

  // The fields an effect, a family and a music entry share; empty when one is bad.
  std::optional<SoundBankEntry> ReadEntryFields(const Json& json, const std::string& path,
                                                std::optional<SynthRecipe>& recipe) {
    // The optional readers hand back a value even for a bad field, so a grown error count is what
    // reveals a problem. Testing it only at the end lets one pass report every bad field of the
    // entry.
    const size_t before = reader_.ErrorCount();
    SoundBankEntry entry;
    ReadRange(json, path, "minVolume", "maxVolume", 0, 1, entry.minVolume, entry.maxVolume);
    ReadRange(json, path, "minPitch", "maxPitch", 0.1f, 3, entry.minPitch, entry.maxPitch);
    entry.loop = reader_.OptionalBool(json, path, "loop", entry.loop);
    if (const Json* synth = reader_.RequireMember(json, path, "synth"))
      recipe = recipes_.ReadRecipe(*synth, JsonReader::Child(path, "synth"), entry.loop);
    if (reader_.ErrorCount() != before || !recipe) return std::nullopt;
    return entry;
  }

  std::optional<std::string> ReadName(const Json& json, const std::string& path, const char* key) {
    std::optional<std::string> name = reader_.RequireString(json, path, key);
    if (name && !IsPlainName(*name)) {
      reader_.Report(JsonReader::Child(path, key), "must be a name of letters, digits, '_' or '-'");
      return std::nullopt;
    }
    return name;
  }

  // Adds the finished entry unless its tag is taken or its clip is silent. Its clip is read
  // from the cache or synthesised now, or, when `later`, left to FinishClips.
  void Add(SoundBankEntry entry, const SynthRecipe& recipe, float semitones, bool later,
           const std::string& path, std::set<std::string>& tags, std::vector<SoundBankEntry>& entries) {
    // The tag is claimed before the silence check, so an entry dropped as silent still makes a
    // later one of the same name a repeat.
    if (!tags.insert(entry.tag).second) {
      reader_.Report(path, "repeats the sound name \"" + entry.tag + "\"");
      return;
    }
    if (SoundSynth::IsSilent(recipe)) {
      reader_.Report(JsonReader::Child(path, "synth"), "renders silence");
      return;
    }
    // The semitones are part of the fingerprint, which gives the levels of a family separate cache
    // files although they share a recipe.
    const std::uint64_t fingerprint = SoundSynth::Fingerprint(recipe, semitones);
    const int frames = SoundSynth::FrameCount(recipe);
    std::shared_ptr<AudioClip> clip;
    if (later) {
      // Created with its name and length only; the queued item carries the recipe that FinishClips
      // needs to fill it.
      clip = std::make_shared<AudioClip>(entry.tag, frames);
      work_.push_back({clip, fingerprint, recipe, semitones});
    } else if (auto kept = options_.cache ? options_.cache->Read(fingerprint, frames) : std::nullopt) {
      clip = std::make_shared<AudioClip>(entry.tag, std::move(*kept));
    } else {
      clip = std::make_shared<AudioClip>(entry.tag, SoundSynth::Render(recipe, semitones));
      // The samples exist already, so the item goes without a recipe. Queueing the write instead
      // of doing it here lets it move to the bank's thread.
      if (options_.cache) work_.push_back({clip, fingerprint, std::nullopt, 0});
    }
    entry.clip = std::move(clip);
    entries.push_back(std::move(entry));
  }

  void ReadNamed(const Json& json, const std::string& path, std::set<std::string>& tags,
                 std::vector<SoundBankEntry>& entries, bool later) {
    if (!reader_.ExpectObject(json, path, WithEntryFields({"name"}))) return;
    std::optional<std::string> name = ReadName(json, path, "name");
    std::optional<SynthRecipe> recipe;
    std::optional<SoundBankEntry> entry = ReadEntryFields(json, path, recipe);
    // Tested only after both reads, so a bad name does not hide problems in the other fields.
    if (!name || !entry) return;
    entry->tag = *name;
    Add(std::move(*entry), *recipe, 0, later, path, tags, entries);
  }

  std::optional<std::vector<int>> ReadScale(const Json& json, const std::string& path) {
    const Json* scale = reader_.RequireMember(json, path, "scale");
    if (!scale) return std::nullopt;
    std::vector<int> steps;
    // An empty list is refused here, which keeps ReadFamily from dividing by zero steps per
    // octave.
    bool rising = scale->is_array() && !scale->empty();
    for (size_t i = 0; rising && i < scale->size(); ++i) {
      const Json& step = (*scale)[i];
      // The type is tested before the value is fetched. The first step must be 0, and each later
      // one at least one above its predecessor and below 12: [0, 2, 4, 7, 9] passes, while [0, 4,
      // 4] stops at the third step because 4 is less than 4 + 1.
      rising = step.is_number_integer() && step.get<int>() >= (i == 0 ? 0 : steps.back() + 1) &&
               step.get<int>() < 12 && (i > 0 || step.get<int>() == 0);
      if (rising) steps.push_back(step.get<int>());
    }
    if (!rising) {
      reader_.Report(JsonReader::Child(path, "scale"),
                     "must list rising semitones within an octave, starting at 0");
      return std::nullopt;
    }
    return steps;
  }

  void ReadFamily(const Json& json, const std::string& path, std::set<std::string>& tags,
                  std::vector<SoundBankEntry>& entries) {
    if (!reader_.ExpectObject(json, path, WithEntryFields({"prefix", "scale"}))) return;
    std::optional<std::string> prefix = ReadName(json, path, "prefix");
    std::optional<std::vector<int>> scale = ReadScale(json, path);
    std::optional<SynthRecipe> recipe;
    std::optional<SoundBankEntry> entry = ReadEntryFields(json, path, recipe);
    if (!prefix || !scale || !entry) return;
    const int stepsPerOctave = static_cast<int>(scale->size());
    for (int level = 1; level <= maxLevel_; ++level) {
      int step = level - 1;
      SoundBankEntry levelEntry = *entry;
      levelEntry.tag = *prefix + std::to_string(level);
      // The integer division counts whole octaves and the remainder picks the step. With the scale
      // [0, 2, 4, 7, 9], level 7 has step 6: 6 / 5 = 1 octave and 6 % 5 = 1, giving 12 + 2 = 14
      // semitones.
      float semitones = 12.0f * (step / stepsPerOctave) + (*scale)[step % stepsPerOctave];
      Add(std::move(levelEntry), *recipe, semitones, false, path, tags, entries);
    }
  }

  JsonReader& reader_;
  int maxLevel_;
  SynthRecipeReader recipes_;
  const SoundBankOptions& options_;
  std::vector<ClipWork>& work_;
};
}  // namespace

SoundBank SoundBank::FromJson(const Json& root, JsonReader& reader, int maxLevel, SoundBankOptions options) {
  SoundBank bank;
  std::vector<ClipWork> work;
  BankReader(reader, maxLevel, options, work).Read(root, bank.effects_, bank.music_);
  // With nothing queued no thread is started, and maker_ stays null.
  if (work.empty()) return bank;
  if (options.musicInBackground) {
    // The thread owns the queue and the cache by move, since options and work end with this call.
    // Its function takes no stop token, so destroying the jthread waits until the whole queue is
    // done.
    bank.maker_ = std::make_shared<std::jthread>([work = std::move(work), cache = std::move(options.cache)]() mutable {
      FinishClips(work, cache);
    });
  } else {
    FinishClips(work, options.cache);
  }
  return bank;
}

void SoundBank::WaitUntilMade() {
  // Without a thread FromJson has finished the work itself; after a first join joinable() is
  // false, so a repeated call returns at once.
  if (maker_ && maker_->joinable()) maker_->join();
}

// The result points into the bank's own vectors, so it must not be kept beyond the bank.
const SoundBankEntry* SoundBank::Find(std::string_view tag) const {
  for (const auto* list : {&effects_, &music_}) {
    auto found = std::find_if(list->begin(), list->end(),
                              [&](const SoundBankEntry& entry) { return entry.tag == tag; });
    if (found != list->end()) return &*found;
  }
  return nullptr;
}

std::vector<std::shared_ptr<const AudioClip>> SoundBank::Clips() const {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (const auto* list : {&effects_, &music_}) {
    for (const SoundBankEntry& entry : *list) clips.push_back(entry.clip);
  }
  return clips;
}
