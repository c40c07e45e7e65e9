/*
 * Checks the two-step lookup in the item catalogue: chain name to MergeItemUnit, then level to
 * entry. Both steps read maps built by Setup or List2Dict from the public lists, so a list changed
 * afterwards needs another build before lookups follow it. The first chain of a name and the first
 * entry of a level win, and each repeat logs a warning. Unknown chains also warn, while missing
 * levels stay silent. Entries are shared between copies of a catalogue, but each copy looks up its
 * own chains.
 */
#include "catalogue/merge_item_database.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_test_data.h"
#include "platform/core/log.h"

namespace {
// GoogleTest makes a new fixture for each test, so every test starts with an empty capture and its
// exact warning lists hold nothing from another test.
class MergeItemDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  LogCapture log;
};

TEST_F(MergeItemDatabaseTest, FindsAnEntryByChainThenLevel) {
  auto shard = MakeEntry("Crystal", 1), gem = MakeEntry("Crystal", 3);
  MergeItemDatabase database;
  database.unitList = {MakeChain("Generator", {MakeEntry("Generator", 1)}),
                       MakeChain("Crystal", {shard, gem})};
  // One call on the database builds the chain map and the level map of each chain it keeps; the
  // level lookups below rely on both.
  database.Setup();

  const MergeItemUnit* crystal = database.GetUnit("Crystal");
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->name, "Crystal");
  EXPECT_EQ(crystal->GetItemBase(1), shard);
  EXPECT_EQ(crystal->GetItemBase(3), gem);
  EXPECT_TRUE(crystal->IsLevelAvailable(3));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(MergeItemDatabaseTest, UnknownChainWarnsWithItsName) {
  MergeItemDatabase database;
  database.unitList = {MakeChain("Crystal", {MakeEntry("Crystal", 1)})};
  database.List2Dict();

  EXPECT_EQ(database.GetUnit("Ruby"), nullptr);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Ruby Key Does Not Exist"});
}

TEST_F(MergeItemDatabaseTest, MissingLevelIsNothingWithoutAWarning) {
  // Levels may skip numbers; the gap is simply absent.
  MergeItemDatabase database;
  database.unitList = {MakeChain("Crystal", {MakeEntry("Crystal", 1), MakeEntry("Crystal", 3)})};
  database.List2Dict();
  const MergeItemUnit* crystal = database.GetUnit("Crystal");
  ASSERT_NE(crystal, nullptr);

  EXPECT_EQ(crystal->GetItemBase(2), nullptr);
  EXPECT_FALSE(crystal->IsLevelAvailable(2));
  // Level 4 lies past the highest level, while 2 is a gap below it; both count as absent.
  EXPECT_FALSE(crystal->IsLevelAvailable(4));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MergeItemDatabaseTest, SecondChainOfANameIsIgnored) {
  // The icons differ only to tell the two apart when reading; the check below compares the objects
  // themselves.
  auto first = MakeEntry("Crystal", 1, "🔹"), second = MakeEntry("Crystal", 1, "🔶");
  MergeItemDatabase database;
  database.unitList = {MakeChain("Crystal", {first}),
                       MakeChain("Crystal", {second, MakeEntry("Crystal", 2)})};
  database.List2Dict();

  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Duplicate Key"});
  const MergeItemUnit* crystal = database.GetUnit("Crystal");
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->GetItemBase(1), first);
  // Level 2 exists only in the second chain, so finding it here would mean the two chains had been
  // merged.
  EXPECT_FALSE(crystal->IsLevelAvailable(2));
  // The skipped chain's own level map is never built.
  EXPECT_FALSE(database.unitList[1].IsLevelAvailable(1));
}

TEST_F(MergeItemDatabaseTest, FirstEntryOfALevelWins) {
  auto first = MakeEntry("Crystal", 2, "🔷"), second = MakeEntry("Crystal", 2, "🔶");
  MergeItemUnit chain = MakeChain("Crystal", {MakeEntry("Crystal", 1), first, second});
  // A chain can build its level map by itself, without a database around it.
  chain.List2Dict();

  // A repeated level puts the chain name before the text, unlike a repeated chain, which logs just
  // Duplicate Key.
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Crystal Duplicate Key"});
  EXPECT_EQ(chain.GetItemBase(2), first);
}

TEST_F(MergeItemDatabaseTest, LevelWarningNamesTheEntryItself) {
  // The text comes from the repeated entry, which names its own chain.
  MergeItemUnit chain = MakeChain("Crystal", {MakeEntry("Crystal", 1), MakeEntry("Shard", 1)});
  chain.List2Dict();
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Shard Duplicate Key"});
}

TEST_F(MergeItemDatabaseTest, RebuildingReplacesTheMaps) {
  MergeItemDatabase database;
  database.unitList = {MakeChain("Crystal", {MakeEntry("Crystal", 1)})};
  database.List2Dict();
  // Assigning the list leaves the maps as they were, so the second List2Dict has to drop Crystal
  // as well as add Battery.
  database.unitList = {MakeChain("Battery", {MakeEntry("Battery", 1)})};
  database.List2Dict();

  EXPECT_NE(database.GetUnit("Battery"), nullptr);
  EXPECT_EQ(database.GetUnit("Crystal"), nullptr);
  EXPECT_TRUE(log.HasWarning("Crystal Key Does Not Exist"));
}

TEST_F(MergeItemDatabaseTest, LookupBeforeTheMapsAreBuiltFindsNothing) {
  MergeItemDatabase database;
  database.unitList = {MakeChain("Crystal", {MakeEntry("Crystal", 1)})};
  // The chain is in unitList, yet the lookup fails, because it reads the map and never scans the
  // list.
  EXPECT_EQ(database.GetUnit("Crystal"), nullptr);
  EXPECT_FALSE(database.unitList[0].IsLevelAvailable(1));
}

TEST_F(MergeItemDatabaseTest, EmptySlotInAChainIsSkipped) {
  // The null entry comes first, so the build has to step over it and go on to reach level 1.
  MergeItemUnit chain = MakeChain("Crystal", {nullptr, MakeEntry("Crystal", 1)});
  chain.List2Dict();
  EXPECT_TRUE(chain.IsLevelAvailable(1));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MergeItemDatabaseTest, CopyLooksUpItsOwnChainsAndSharesTheEntries) {
  auto shard = MakeEntry("Crystal", 1);
  MergeItemDatabase original;
  original.unitList = {MakeChain("Crystal", {shard})};
  original.List2Dict();
  MergeItemDatabase copy = original;
  // Destroys the original's chains, so a copy whose map still pointed into them could not pass the
  // checks below.
  original.unitList.clear();

  const MergeItemUnit* crystal = copy.GetUnit("Crystal");
  ASSERT_NE(crystal, nullptr);
  // The chain has to be the copy's own element, while the entry inside it is still the shared one.
  EXPECT_EQ(crystal, &copy.unitList[0]);
  EXPECT_EQ(crystal->GetItemBase(1), shard);
}
}  // namespace
