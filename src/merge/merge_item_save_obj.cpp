/*
 * Converts item records and their component records to and from their saved form. CreateOfType
 * picks the concrete class for a kind name, the Serialize and Deserialize hooks convert fields or
 * pass the call on to the components, and the chest record writes and reads its list by hand. For
 * a record read from text, ReadFields must run before Deserialize, because it notes whether the
 * component list was there.
 */
#include "merge/merge_item_save_obj.h"

#include "platform/core/log.h"

std::unique_ptr<MergeItemComponentSaveObj> MergeItemComponentSaveObj::CreateOfType(std::string_view kind) {
  if (kind == MergeItemGeneratorSaveObj::kTypeName) return std::make_unique<MergeItemGeneratorSaveObj>();
  if (kind == MergeItemLimitedGeneratorSaveObj::kTypeName)
    return std::make_unique<MergeItemLimitedGeneratorSaveObj>();
  if (kind == kTypeName) return std::make_unique<MergeItemComponentSaveObj>();
  return nullptr;
}

void MergeItemGeneratorSaveObj::Serialize() {
  cooldownStartTimeBinary = cooldownStartTime.ToBinary(utcOffsetSeconds);
}

void MergeItemGeneratorSaveObj::Deserialize() {
  // The packed value stays untouched, so the hook can run again after `utcOffsetSeconds` changes.
  cooldownStartTime = DateTime::FromBinary(cooldownStartTimeBinary, utcOffsetSeconds);
}

void MergeItemLimitedGeneratorSaveObj::WriteFields(JsonTextWriter& out) const {
  out.Key("remainingItems");
  out.BeginArray();
  for (const LimitedGeneratorItem& item : remainingItems) {
    out.BeginObject();
    out.Key("name");
    out.String(item.name);
    out.Key("level");
    out.Int(item.level);
    out.EndObject();
  }
  out.EndArray();
}

bool MergeItemLimitedGeneratorSaveObj::ReadFields(const Json& in, std::string& error) {
  remainingItems.clear();
  auto list = in.find("remainingItems");
  // A missing list counts as an empty one, not as an error.
  if (list == in.end()) return true;
  if (!list->is_array()) {
    error = "remainingItems/not an array";
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    const std::string at = "remainingItems/" + std::to_string(i) + "/";
    if (!entry.is_object()) {
      error = at + "not an object";
      return false;
    }
    LimitedGeneratorItem item;
    JsonFieldReader reader(entry, error);
    reader("name", item.name);
    reader("level", item.level);
    if (!reader.ok) {
      // The entry's path goes in front of the reader's text, so a bad second entry is reported
      // under "remainingItems/1/". Entries read before it stay in the list although the call
      // fails.
      error = at + error;
      return false;
    }
    remainingItems.push_back(std::move(item));
  }
  return true;
}

void MergeItemSaveObj::Serialize() {
  SaveObj::Serialize();
  for (const auto& record : componentSaveObjs)
    if (record) record->Serialize();
}

void MergeItemSaveObj::Deserialize() {
  SaveObj::Deserialize();
  if (!hasComponentList_) {
    Log::Warning("List is missing");
    return;
  }
  for (const auto& record : componentSaveObjs)
    if (record) record->Deserialize();
}

bool MergeItemSaveObj::ReadFields(const Json& in, std::string& error) {
  // The flag defaults to true, so a record built in memory never counts as lacking its list.
  hasComponentList_ = in.contains("componentSaveObjs");
  return SaveRecord<MergeItemSaveObj>::ReadFields(in, error);
}
