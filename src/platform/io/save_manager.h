#pragma once
// SaveManager: whole-file JSON saving and loading of a record as a save file (SaveFile:
// the previous generation is kept, an unreadable file is kept aside, writes join an open
// SaveChange).

#include <memory>
#include <string>

#include "platform/io/save_file.h"
#include "platform/io/save_obj.h"
#include "platform/io/storage.h"

class SaveManager {
 public:
  /// Runs the record's Serialize(), writes it as compact JSON and replaces `name`.
  /// False when the file was not written. The text is made in one buffer kept for every
  /// save on this thread, so a save allocates no more than the copy handed to the writer.
  template <class T>
  static bool SaveObject(T& record, Storage& storage, const std::string& name) {
    record.Serialize();
    thread_local std::string buffer;
    ToText(record, buffer);
    return SaveFile::Write(storage, name, buffer);
  }

  /// `fileExists` tells whether there was a file. The record comes from the file, or from
  /// its previous generation when the file is not a readable record; null when neither
  /// is. Deserialize() runs on the record returned.
  template <class T>
  static std::unique_ptr<T> LoadObject(Storage& storage, const std::string& name, bool& fileExists) {
    fileExists = storage.Exists(name);
    std::unique_ptr<T> record;
    SaveFile::Load(storage, name, [&record](const std::string& text, std::string& problem) {
      record = FromText<T>(text, problem);
      return record != nullptr;
    });
    if (record) record->Deserialize();
    return record;
  }

  /// The record as compact JSON in `out`, replacing what it held.
  template <class T>
  static void ToText(const T& record, std::string& out) {
    JsonTextWriter writer(out);
    writer.BeginObject();
    record.WriteFields(writer);
    writer.EndObject();
  }
  template <class T>
  static std::string ToText(const T& record) {
    std::string out;
    ToText(record, out);
    return out;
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
    // An object without any of the record's fields is some other text, not an empty record.
    FieldPresence presence{j};
    record->Fields(presence);
    if (!presence.any) {
      error = "none of the record's fields";
      return nullptr;
    }
    if (!record->ReadFields(j, error)) return nullptr;
    return record;
  }

 private:
  /// Visits a record's fields and notes whether `in` holds any of them.
  struct FieldPresence {
    const Json& in;
    bool any = false;
    template <class V>
    void operator()(const char* name, V&) {
      any = any || in.contains(name);
    }
  };
};
