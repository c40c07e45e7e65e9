#pragma once
// Stored settings: small int, float and text values by key that survive restarts (energy,
// level reached, sound switches, consent). They live as one JSON object in "settings.json"
// in the data folder, each value keeping its type: {"Music": 1, "CurrentLevel": 3.0,
// "nextEnergyTime": "2026-12-23 12:00:00"}. The file is rewritten on every change that
// changes something, so nothing set is lost to a crash.
//
// Reading a value as another type gives the default, except that GetFloat reads an int
// (so a whole number stored either way reads as a float).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/io/storage.h"

class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";
  /// Where an unreadable settings file is kept aside before starting empty.
  static constexpr std::string_view kCorruptFileName = "settings.json.corrupt";

  /// Loads the file from `storage`, which must outlive the settings.
  explicit Settings(Storage& storage);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  /// NaN and infinities have no JSON form and are refused with a warning.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  void Load();
  void Set(std::string_view key, nlohmann::ordered_json value);
  void Save();

  Storage& storage_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};
