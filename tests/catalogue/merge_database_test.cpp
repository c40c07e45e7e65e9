/*
 * Checks that creating a MergeDatabase leaves both its item and task catalogues ready for lookup,
 * and that databases made from one item catalogue hand out the same entries. The first test uses
 * repeated keys on purpose: the warnings they cause show when the maps are built.
 */
#include "catalogue/merge_database.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_test_data.h"
#include "platform/core/log.h"

namespace {
MergeItemDatabase ItemsWithRepeatedChain() {
  MergeItemDatabase items;
  items.unitList = {MakeChain("Crystal", {MakeEntry("Crystal", 1)}),
                    MakeChain("Crystal", {MakeEntry("Crystal", 2)})};
  return items;
}

MergeTaskDatabase TasksWithRepeatedID() {
  MergeTaskDatabase tasks;
  tasks.unitList = {std::make_shared<MergeTaskSO>(1, ItemRequirement{}, nullptr),
                    std::make_shared<MergeTaskSO>(1, ItemRequirement{}, nullptr)};
  return tasks;
}

TEST(MergeDatabaseTest, BuildsItemThenTaskMapsWhenCreated) {
  Log::SetEcho(false);
  // Has to exist before the database, since the warnings under test are logged while it is being
  // constructed.
  LogCapture log;
  MergeDatabase database(ItemsWithRepeatedChain(), TasksWithRepeatedID());

  // One warning from each catalogue, items first, all logged by creation itself.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Duplicate Key", "Duplicate Key"}));
  // Empties the capture so the last check covers the lookups alone: they must find their units
  // without logging or building again.
  log.Clear();
  EXPECT_NE(database.GetItemDatabase().GetUnit("Crystal"), nullptr);
  EXPECT_NE(database.GetTaskDatabase().GetUnit(1), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(MergeDatabaseTest, DatabasesMadeFromOneCatalogueShareItsEntries) {
  // Each scene makes its own MergeDatabase; items from either compare as the same entry.
  MergeItemDatabase items;
  items.unitList = {MakeChain("Crystal", {MakeEntry("Crystal", 1)})};
  // The catalogue is passed by name and used again below, so both databases start from the same
  // entries. The empty braces stand for a catalogue without tasks.
  MergeDatabase mainScene(items, {});
  MergeDatabase tutorialScene(items, {});

  // This compares which object is returned, not its contents; an equal but separately made entry
  // would fail.
  EXPECT_EQ(mainScene.GetItemDatabase().GetUnit("Crystal")->GetItemBase(1),
            tutorialScene.GetItemDatabase().GetUnit("Crystal")->GetItemBase(1));
}
}  // namespace
