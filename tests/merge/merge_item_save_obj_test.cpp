/*
 * Checks how an item's save record turns into text and back when its component records are of
 * different kinds. Each component record carries its kind in "$type", which reading uses to build
 * the right class behind the base pointer. Serialize runs before the text is made and Deserialize
 * after it is read; the cooldown time depends on both, since the text carries it only in binary
 * form. The remaining tests cover records that cannot be read and an item whose component list is
 * absent.
 */
#include "merge/merge_item_save_obj.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/io/save_manager.h"

namespace {

// Both component kinds have a field called remainingItems, a count in one and a list in the other,
// so a record read as the wrong kind could not pass. The binary form of the cooldown time is left
// unset, for Serialize to fill.
MergeItemSaveObj ItemWithBothKinds() {
  MergeItemSaveObj item;
  item.itemName = "Spring";
  item.itemLevel = 2;
  item.row = 1;
  item.col = 4;
  auto generator = std::make_unique<MergeItemGeneratorSaveObj>();
  generator->remainingItems = 5;
  generator->cooldownStartTime = DateTime(2026, 12, 23, 13, 0, 0, DateTimeKind::Local);
  generator->isOnCooldown = true;
  generator->isSaved = true;
  // A fixed offset keeps the expected text independent of the machine's time zone: 13:00 local at
  // 3600 s is 12:00 UTC.
  generator->utcOffsetSeconds = 3600;
  item.componentSaveObjs.push_back(std::move(generator));
  auto chest = std::make_unique<MergeItemLimitedGeneratorSaveObj>();
  chest->remainingItems = {{"Gem", 2}, {"Rock", 1}};
  item.componentSaveObjs.push_back(std::move(chest));
  return item;
}

TEST(MergeItemSaveObjTest, ComponentRecordsReadBackAsTheirOwnKinds) {
  MergeItemSaveObj item = ItemWithBothKinds();
  item.Serialize();  // runs the generator record's hook too
  const std::string text = SaveManager::ToText(item);
  // The whole text is compared, so field names and their order are part of the saved format. The
  // offset is not written, and cooldownStartTime comes out as an empty object.
  EXPECT_EQ(text,
            "{\"itemName\":\"Spring\",\"itemLevel\":2,\"row\":1,\"col\":4,\"componentSaveObjs\":["
            "{\"$type\":\"MergeItemGeneratorSaveObj\",\"remainingItems\":5,\"cooldownStartTime\":{},"
            "\"cooldownStartTimeBinary\":-8584035796854775808,\"isOnCooldown\":true,\"isSaved\":true},"
            "{\"$type\":\"MergeItemLimitedGeneratorSaveObj\",\"remainingItems\":"
            "[{\"name\":\"Gem\",\"level\":2},{\"name\":\"Rock\",\"level\":1}]}]}");

  std::string error;
  std::unique_ptr<MergeItemSaveObj> read = SaveManager::FromText<MergeItemSaveObj>(text, error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->componentSaveObjs.size(), 2u);
  auto* generator = dynamic_cast<MergeItemGeneratorSaveObj*>(read->componentSaveObjs[0].get());
  auto* chest = dynamic_cast<MergeItemLimitedGeneratorSaveObj*>(read->componentSaveObjs[1].get());
  ASSERT_TRUE(generator && chest);
  EXPECT_EQ(generator->remainingItems, 5);
  EXPECT_TRUE(generator->isOnCooldown);
  EXPECT_EQ(chest->remainingItems, (std::vector<LimitedGeneratorItem>{{"Gem", 2}, {"Rock", 1}}));

  // Read back after the device moved a zone east: same instant, later local reading.
  generator->utcOffsetSeconds = 7200;
  // The instant saved was 12:00 UTC; with 7200 s of offset it reads as 14:00 instead of 13:00.
  read->Deserialize();
  EXPECT_EQ(generator->cooldownStartTime, DateTime(2026, 12, 23, 14, 0, 0));
  EXPECT_EQ(generator->cooldownStartTime.Kind(), DateTimeKind::Local);
}

// In order: a kind that does not exist, no kind at all, a list entry that is no object, and text
// where a count belongs. One bad component gives up the whole item and leaves a message in error,
// so nothing half read is returned.
TEST(MergeItemSaveObjTest, UnreadableComponentRecordsFailTheWholeRecord) {
  const char* texts[] = {
      R"({"componentSaveObjs":[{"$type":"MergeItemTeleporterSaveObj"}]})",
      R"({"componentSaveObjs":[{"remainingItems":3}]})",
      R"({"componentSaveObjs":[{"$type":"MergeItemLimitedGeneratorSaveObj","remainingItems":[7]}]})",
      R"({"componentSaveObjs":[{"$type":"MergeItemGeneratorSaveObj","remainingItems":"three"}]})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_EQ(SaveManager::FromText<MergeItemSaveObj>(text, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(MergeItemSaveObjTest, ARecordWithoutItsListWarnsWhenDeserialized) {
  Log::SetEcho(false);
  std::string error;
  auto withList = SaveManager::FromText<MergeItemSaveObj>(R"({"itemName":"Gem","componentSaveObjs":[]})", error);
  auto without = SaveManager::FromText<MergeItemSaveObj>(R"({"itemName":"Gem"})", error);
  ASSERT_TRUE(withList && without);
  // Both texts parse, so a missing list is no read error. Capturing starts here so that just the
  // warnings of Deserialize are counted.
  LogCapture log;
  withList->Deserialize();
  EXPECT_TRUE(log.Warnings().empty());
  without->Deserialize();
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"List is missing"}));
}

}  // namespace
