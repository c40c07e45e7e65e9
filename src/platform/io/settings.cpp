#include "platform/io/settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/log.h"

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
}  // namespace

Settings::Settings(Storage& storage) : storage_(storage) { Load(); }

void Settings::Load() {
  const std::optional<std::string> text = storage_.ReadAll(kFileName);
  if (!text) return;
  const Json parsed = Json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning(
        "settings.json is unreadable; kept aside as settings.json.corrupt, "
        "starting with empty settings");
    storage_.Rename(kFileName, kCorruptFileName);
    return;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (std::optional<Json> setting = SettingValue(value))
      values_[key] = std::move(*setting);
    else
      Log::Warning("Ignoring setting '" + key + "' with unsupported value " + value.dump());
  }
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(std::string(key));
  return it != values_.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_number()) return defaultValue;
  return it->is_number_float() ? static_cast<float>(it->get<double>())
                               : static_cast<float>(it->get<int>());
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(std::string(key));
  return it != values_.end() && it->is_string() ? it->get<std::string>()
                                                : std::string(defaultValue);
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

bool Settings::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }

void Settings::DeleteKey(std::string_view key) {
  if (values_.erase(std::string(key)) > 0) Save();
}

void Settings::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Save();
}

void Settings::Set(std::string_view key, Json value) {
  Json& slot = values_[std::string(key)];
  // Energy stores its values every frame while it regenerates; unchanged ones cost no write.
  // Types count too: 3 and 3.0 are equal numbers but different settings.
  if (slot.type() == value.type() && slot == value) return;
  slot = std::move(value);
  Save();
}

void Settings::Save() {
  storage_.WriteAll(kFileName, values_.dump(-1, ' ', false, Json::error_handler_t::replace));
}
