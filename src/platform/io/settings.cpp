#include "platform/io/settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "platform/io/save_file.h"

using Json = nlohmann::ordered_json;

namespace {
// The float's shortest decimal form as a double, so the file shows 0.8 rather than
// 0.800000011920929 and reads back as the same value it wrote.
double StoredFloat(float value) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0;
  std::from_chars(text, end, shortest);
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

// Ints, floats and texts are what settings hold; an int is brought to the int type.
std::optional<Json> SettingValue(const Json& value) {
  if (value.is_string()) return value;
  // Halfway between the largest float and the next power of two: beyond it a float is infinite.
  constexpr double kFloatOverflow = 0x1.ffffffp127;
  if (value.is_number_float() && std::abs(value.get<double>()) < kFloatOverflow) return value;
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return Json(value.get<int>());
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const std::int64_t number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
      return Json(static_cast<int>(number));
  }
  return std::nullopt;
}
// One top-level entry of the file: a key with its value, or with a nested array or object,
// which settings never hold and whose contents are not kept.
struct FileEntry {
  std::string key;
  Json value;
  const char* nested = nullptr;  ///< "an array" or "an object" for a nested value
};

// Reads the top-level object of the file entry by entry. The parser itself keeps no call
// stack per level, and nothing below the top level is stored, so deep nesting costs
// neither stack nor memory.
class TopLevelReader : public nlohmann::json_sax<Json> {
 public:
  std::vector<FileEntry> entries;
  bool isObject = false;

  bool null() override { return Scalar(nullptr); }
  bool boolean(bool value) override { return Scalar(value); }
  bool number_integer(number_integer_t value) override { return Scalar(value); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(value); }
  bool number_float(number_float_t value, const string_t&) override { return Scalar(value); }
  bool string(string_t& value) override { return Scalar(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    if (depth_ == 1) key_ = std::move(key);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Scalar(Json value) {
    if (depth_ == 1) entries.push_back({std::move(key_), std::move(value)});
    // A bare value at the top is no settings object.
    return depth_ > 0;
  }
  bool Open(bool object) {
    if (depth_ == 0) {
      isObject = object;
      if (!isObject) return false;
    } else if (depth_ == 1) {
      entries.push_back({std::move(key_), Json(), object ? "an object" : "an array"});
    }
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }

  std::string key_;
  long depth_ = 0;
};
}  // namespace

Settings::Settings(Storage& storage) : storage_(storage) { Load(); }

void Settings::Load() {
  SaveFile::Load(
      storage_, kFileName,
      [this](const std::string& text, std::string& problem) {
        TopLevelReader reader;
        if (!Json::sax_parse(text, &reader) || !reader.isObject) {
          problem = "not a JSON object";
          return false;
        }
        for (FileEntry& entry : reader.entries) {
          if (entry.nested) {
            // Only the kind: a nested value may be huge, and has no place in settings anyway.
            Log::Warning("Ignoring setting '" + entry.key + "' with unsupported value (" + entry.nested + ")");
          } else if (std::optional<Json> setting = SettingValue(entry.value)) {
            const auto [at, added] = index_.try_emplace(entry.key, entries_.size());
            if (added)
              entries_.emplace_back(std::move(entry.key), std::move(*setting));
            else
              entries_[at->second].second = std::move(*setting);  // a repeated key: the last one counts
          } else {
            Log::Warning("Ignoring setting '" + entry.key + "' with unsupported value " + entry.value.dump());
          }
        }
        return true;
      },
      kMaxFileBytes);
}

const Json* Settings::Find(std::string_view key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  const Json* value = Find(key);
  return value && value->is_number_integer() ? value->get<int>() : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  const Json* value = Find(key);
  if (!value || !value->is_number()) return defaultValue;
  return value->is_number_float() ? static_cast<float>(value->get<double>())
                                  : static_cast<float>(value->get<int>());
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const Json* value = Find(key);
  return value && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) { Set(key, Json(value)); }

void Settings::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Refusing to store a non-finite value for setting '" + std::string(key) + "'");
    return;
  }
  Set(key, Json(StoredFloat(value)));
}

void Settings::SetString(std::string_view key, std::string_view value) {
  Set(key, Json(std::string(value)));
}

bool Settings::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Settings::DeleteKey(std::string_view key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return;
  const std::size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
  Save();
}

void Settings::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  index_.clear();
  Save();
}

void Settings::Set(std::string_view key, Json value) {
  const auto [at, added] = index_.try_emplace(std::string(key), entries_.size());
  if (added) entries_.emplace_back(std::string(key), Json());
  Json& slot = entries_[at->second].second;
  // Energy stores its values every frame while it regenerates; unchanged ones cost no write.
  // Types count too: 3 and 3.0 are equal numbers but different settings.
  if (!added && slot.type() == value.type() && slot == value) return;
  slot = std::move(value);
  Save();
}

void Settings::Save() {
  // Written entry by entry: an ordered JSON object finds each key by a linear search.
  auto text = [](const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::string out = "{";
  for (const auto& [key, value] : entries_) {
    if (out.size() > 1) out += ',';
    out += text(Json(key));
    out += ':';
    out += text(value);
  }
  out += '}';
  SaveFile::Write(storage_, kFileName, out);
}
