#pragma once
// The item records of Board.data: one MergeItemSaveObj per item, holding one component
// record per behaviour of the item. Component records form a polymorphic list; each entry
// carries its kind in "$type", so a generator record reads back as a generator record.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/merge_item_limited_generator_base.h"
#include "platform/io/date_time.h"
#include "platform/io/save_obj.h"

/// Base of the records that behaviours write into their item's record. It has no fields.
class MergeItemComponentSaveObj : public SaveRecord<MergeItemComponentSaveObj> {
 public:
  static constexpr std::string_view kTypeName = "MergeItemComponentSaveObj";

  /// A new record of the kind named `kind`, or null for a kind this game does not know.
  static std::unique_ptr<MergeItemComponentSaveObj> CreateOfType(std::string_view kind);

  std::string_view TypeName() const override { return kTypeName; }
  template <class V>
  void Fields(V&) {}
};

/// A generator's state. The two hooks convert between the in-memory start time and its
/// packed form; the generator runs them itself, around writing and reading, after
/// setting `utcOffsetSeconds` to the device's offset now (engine().clock().UtcOffset()).
class MergeItemGeneratorSaveObj : public SaveRecord<MergeItemGeneratorSaveObj, MergeItemComponentSaveObj> {
 public:
  static constexpr std::string_view kTypeName = "MergeItemGeneratorSaveObj";

  int remainingItems = 0;
  /// Local time; in memory only.
  DateTime cooldownStartTime;
  /// `cooldownStartTime` in the packed time form (a local time as UTC ticks, kind bits 2).
  std::int64_t cooldownStartTimeBinary = 0;
  bool isOnCooldown = false;
  /// True in every record a generator writes.
  bool isSaved = false;
  /// Not saved: local minus UTC, used by both hooks.
  int utcOffsetSeconds = 0;

  std::string_view TypeName() const override { return kTypeName; }
  /// cooldownStartTimeBinary := packed cooldownStartTime.
  void Serialize() override;
  /// cooldownStartTime := cooldownStartTimeBinary unpacked (a local value to local time now).
  void Deserialize() override;

  template <class V>
  void Fields(V& v) {
    // The file keeps the start time only in its packed form; this one stays in memory.
    IgnoredField timeInMemoryOnly;
    v("remainingItems", remainingItems);
    v("cooldownStartTime", timeInMemoryOnly);
    v("cooldownStartTimeBinary", cooldownStartTimeBinary);
    v("isOnCooldown", isOnCooldown);
    v("isSaved", isSaved);
  }
};

/// A chest's items still to give, next first.
class MergeItemLimitedGeneratorSaveObj : public MergeItemComponentSaveObj {
 public:
  static constexpr std::string_view kTypeName = "MergeItemLimitedGeneratorSaveObj";

  std::vector<LimitedGeneratorItem> remainingItems;

  std::string_view TypeName() const override { return kTypeName; }
  /// {"remainingItems": [{"name": ..., "level": ...}, ...]}
  void WriteFields(JsonTextWriter& out) const override;
  bool ReadFields(const Json& in, std::string& error) override;
};

/// One item: its chain and level, its cell (-1, -1 for stack items) and its behaviours'
/// records in the order the behaviours were added.
class MergeItemSaveObj : public SaveRecord<MergeItemSaveObj> {
 public:
  std::string itemName;
  int itemLevel = 0;
  int row = 0;
  int col = 0;
  std::vector<std::unique_ptr<MergeItemComponentSaveObj>> componentSaveObjs;

  /// The base hook, then every component record's Serialize().
  void Serialize() override;
  /// The base hook, then every component record's Deserialize(); a record read from
  /// text without the list warns "List is missing" instead.
  void Deserialize() override;
  bool ReadFields(const Json& in, std::string& error) override;

  template <class V>
  void Fields(V& v) {
    v("itemName", itemName);
    v("itemLevel", itemLevel);
    v("row", row);
    v("col", col);
    v("componentSaveObjs", componentSaveObjs);
  }

 private:
  bool hasComponentList_ = true;
};
