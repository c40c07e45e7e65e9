#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/audio/sound_synth.h"
#include "platform/audio/synth_recipe_reader.h"

namespace {
using Json = nlohmann::ordered_json;

bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
         });
}

class BankReader {
 public:
  BankReader(const std::string& file, int maxLevel, std::vector<ContentError>& errors)
      : file_(file), maxLevel_(maxLevel), errors_(errors), recipes_(file, errors) {}

  void Read(const Json& root, std::vector<SoundBankEntry>& effects,
            std::vector<SoundBankEntry>& music) {
    if (!root.is_object()) {
      Report("", "must be an object");
      return;
    }
    for (const auto& [key, value] : root.items()) {
      if (key != "instruments" && key != "effects" && key != "families" && key != "music") {
        Report(Child("", key), "is not a known field");
      }
    }
    if (auto instruments = root.find("instruments"); instruments != root.end()) {
      recipes_.ReadInstruments(*instruments, "/instruments");
    }
    std::set<std::string> effectTags, musicTags;
    ForEachEntry(root, "effects", [&](const Json& json, const std::string& path) {
      ReadNamed(json, path, effectTags, effects);
    });
    ForEachEntry(root, "families", [&](const Json& json, const std::string& path) {
      ReadFamily(json, path, effectTags, effects);
    });
    ForEachEntry(root, "music", [&](const Json& json, const std::string& path) {
      ReadNamed(json, path, musicTags, music);
    });
  }

 private:
  static std::string Child(const std::string& path, const std::string& key) {
    return SynthRecipeReader::Child(path, key);
  }

  void Report(const std::string& path, const std::string& problem) {
    errors_.push_back({file_, path, problem});
  }

  template <typename Visit>
  void ForEachEntry(const Json& root, const char* key, Visit visit) {
    auto list = root.find(key);
    if (list == root.end()) return;
    std::string path = Child("", key);
    if (!list->is_array()) {
      Report(path, "must be a list");
      return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& json = (*list)[i];
      std::string at = Child(path, std::to_string(i));
      if (json.is_object()) {
        visit(json, at);
      } else {
        Report(at, "must be an object");
      }
    }
  }

  void ReadRange(const Json& json, const std::string& path, const char* lowKey,
                 const char* highKey, float lowest, float highest, float& low, float& high) {
    ReadNumber(json, lowKey, path, lowest, highest, low);
    ReadNumber(json, highKey, path, lowest, highest, high);
    if (low > high) Report(Child(path, lowKey), std::string("must not exceed ") + highKey);
  }

  void ReadNumber(const Json& json, const char* key, const std::string& path, float low,
                  float high, float& value) {
    auto found = json.find(key);
    if (found == json.end()) return;
    if (!found->is_number() || !(found->get<double>() >= low && found->get<double>() <= high)) {
      std::ostringstream problem;
      problem << "must be a number between " << low << " and " << high;
      Report(Child(path, key), problem.str());
      return;
    }
    value = found->get<float>();
  }

  // The fields an effect, a family and a music entry share; empty when one is bad.
  std::optional<SoundBankEntry> ReadEntryFields(const Json& json, const std::string& path,
                                                std::optional<SynthRecipe>& recipe) {
    size_t before = errors_.size();
    SoundBankEntry entry;
    ReadRange(json, path, "minVolume", "maxVolume", 0, 1, entry.minVolume, entry.maxVolume);
    ReadRange(json, path, "minPitch", "maxPitch", 0.1f, 3, entry.minPitch, entry.maxPitch);
    if (auto loop = json.find("loop"); loop != json.end()) {
      if (loop->is_boolean()) {
        entry.loop = loop->get<bool>();
      } else {
        Report(Child(path, "loop"), "must be true or false");
      }
    }
    if (auto synth = json.find("synth"); synth == json.end()) {
      Report(Child(path, "synth"), "is missing");
    } else {
      recipe = recipes_.ReadRecipe(*synth, Child(path, "synth"), entry.loop);
    }
    if (errors_.size() != before || !recipe) return std::nullopt;
    return entry;
  }

  std::optional<std::string> ReadName(const Json& json, const std::string& path, const char* key) {
    auto name = json.find(key);
    if (name == json.end()) {
      Report(Child(path, key), "is missing");
      return std::nullopt;
    }
    if (!name->is_string() || !IsPlainName(name->get<std::string>())) {
      Report(Child(path, key), "must be a name of letters, digits, '_' or '-'");
      return std::nullopt;
    }
    return name->get<std::string>();
  }

  // Adds the finished entry unless its tag is taken or its clip is silent.
  void Add(SoundBankEntry entry, const SynthRecipe& recipe, float semitones,
           const std::string& path, std::set<std::string>& tags,
           std::vector<SoundBankEntry>& entries) {
    if (!tags.insert(entry.tag).second) {
      Report(path, "repeats the sound name \"" + entry.tag + "\"");
      return;
    }
    std::vector<float> samples = SoundSynth::Render(recipe, semitones);
    if (std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; })) {
      Report(Child(path, "synth"), "renders silence");
      return;
    }
    entry.clip = std::make_shared<const AudioClip>(entry.tag, std::move(samples));
    entries.push_back(std::move(entry));
  }

  void ReadNamed(const Json& json, const std::string& path, std::set<std::string>& tags,
                 std::vector<SoundBankEntry>& entries) {
    for (const auto& [key, value] : json.items()) {
      if (key != "name" && key != "minVolume" && key != "maxVolume" && key != "minPitch" &&
          key != "maxPitch" && key != "loop" && key != "synth") {
        Report(Child(path, key), "is not a known field");
      }
    }
    std::optional<std::string> name = ReadName(json, path, "name");
    std::optional<SynthRecipe> recipe;
    std::optional<SoundBankEntry> entry = ReadEntryFields(json, path, recipe);
    if (!name || !entry) return;
    entry->tag = *name;
    Add(std::move(*entry), *recipe, 0, path, tags, entries);
  }

  std::optional<std::vector<int>> ReadScale(const Json& json, const std::string& path) {
    std::string at = Child(path, "scale");
    auto scale = json.find("scale");
    if (scale == json.end()) {
      Report(at, "is missing");
      return std::nullopt;
    }
    std::vector<int> steps;
    bool rising = scale->is_array() && !scale->empty();
    for (size_t i = 0; rising && i < scale->size(); ++i) {
      const Json& step = (*scale)[i];
      rising = step.is_number_integer() && step.get<int>() >= (i == 0 ? 0 : steps.back() + 1) &&
               step.get<int>() < 12 && (i > 0 || step.get<int>() == 0);
      if (rising) steps.push_back(step.get<int>());
    }
    if (!rising) {
      Report(at, "must list rising semitones within an octave, starting at 0");
      return std::nullopt;
    }
    return steps;
  }

  void ReadFamily(const Json& json, const std::string& path, std::set<std::string>& tags,
                  std::vector<SoundBankEntry>& entries) {
    for (const auto& [key, value] : json.items()) {
      if (key != "prefix" && key != "scale" && key != "minVolume" && key != "maxVolume" &&
          key != "minPitch" && key != "maxPitch" && key != "loop" && key != "synth") {
        Report(Child(path, key), "is not a known field");
      }
    }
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
      float semitones = 12.0f * (step / stepsPerOctave) + (*scale)[step % stepsPerOctave];
      Add(std::move(levelEntry), *recipe, semitones, path, tags, entries);
    }
  }

  std::string file_;
  int maxLevel_;
  std::vector<ContentError>& errors_;
  SynthRecipeReader recipes_;
};
}  // namespace

SoundBank SoundBank::Load(const std::filesystem::path& file, int maxLevel,
                          std::vector<ContentError>& errors) {
  std::ifstream stream(file);
  if (!stream) {
    errors.push_back({file.string(), "", "cannot be read"});
    return {};
  }
  Json root;
  try {
    root = Json::parse(stream);
  } catch (const Json::parse_error& error) {
    errors.push_back({file.string(), "", std::string("is not valid JSON: ") + error.what()});
    return {};
  }
  return FromJson(root, file.string(), maxLevel, errors);
}

SoundBank SoundBank::FromJson(const Json& root, const std::string& file, int maxLevel,
                              std::vector<ContentError>& errors) {
  SoundBank bank;
  BankReader(file, maxLevel, errors).Read(root, bank.effects_, bank.music_);
  return bank;
}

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
