#pragma once
// Stored settings: small int, float and text values by key that survive restarts (energy,
// level reached, sound switches, consent). They live as one JSON object in "settings.json"
// in the data folder, each value keeping its type: {"Music": 1, "CurrentLevel": 3.0,
// "nextEnergyTime": "2026-12-23 12:00:00"}. The file is rewritten on every change that
// changes something, so nothing set is lost to a crash. It is a save file (SaveFile): an
// unreadable one is kept aside and its previous generation read.
//
// Reading a value as another type gives the default, except that GetFloat reads an int
// (so a whole number stored either way reads as a float).
//
// The file is outside input: it is read only when it is a regular file under a size cap,
// and nested values are skipped while reading rather than built, so no file, however
// deep or long, takes more than one pass over its text.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/storage.h"

class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";
  /// A larger file is unreadable; the game keeps a dozen short values here.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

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
  using Json = nlohmann::ordered_json;
  /// Hashes std::string and std::string_view alike, so lookups need no copy of the key.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  void Load();
  const Json* Find(std::string_view key) const;
  void Set(std::string_view key, Json value);
  void Save();

  Storage& storage_;
  /// The values in the order their keys were first set, which is the file's order.
  std::vector<std::pair<std::string, Json>> entries_;
  /// Key to its place in entries_.
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};
