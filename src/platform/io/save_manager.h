#pragma once
// SaveManager: whole-file JSON saving and loading of a record through Storage.

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/io/save_obj.h"
#include "platform/io/storage.h"

class SaveManager {
 public:
  /// Runs the record's Serialize(), writes it as compact JSON and replaces `name`.
  /// False (with a warning from Storage) when the file could not be written.
  template <class T>
  static bool SaveObject(T& record, Storage& storage, const std::string& name) {
    record.Serialize();
    return storage.WriteAll(name, ToText(record));
  }

  /// `fileExists` tells whether there was a file. The record is null when there was
  /// none or when its text is not a readable record; Deserialize() runs on success.
  template <class T>
  static std::unique_ptr<T> LoadObject(Storage& storage, const std::string& name, bool& fileExists) {
    fileExists = false;
    if (!storage.Exists(name)) return nullptr;
    std::optional<std::string> text = storage.ReadAll(name);
    if (!text) return nullptr;
    fileExists = true;
    std::string error;
    std::unique_ptr<T> record = FromText<T>(*text, error);
    if (!record) {
      Log::Warning(name + " is not a readable record: " + error);
      return nullptr;
    }
    record->Deserialize();
    return record;
  }

  template <class T>
  static std::string ToText(const T& record) {
    Json j = Json::object();
    record.WriteFields(j);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  template <class T>
  static std::unique_ptr<T> FromText(const std::string& text, std::string& error) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
      error = "not valid JSON";
      return nullptr;
    }
    if (!j.is_object()) {
      error = "not a JSON object";
      return nullptr;
    }
    auto record = std::make_unique<T>();
    if (!record->ReadFields(j, error)) return nullptr;
    return record;
  }
};
