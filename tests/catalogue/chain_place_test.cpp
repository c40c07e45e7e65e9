/*
 * Checks the place ChainPlace::Of works out for an entry, and the two texts made from it, against
 * small catalogues built by hand. The entry asked about is a fresh object outside the catalogue,
 * so the answer has to come from its chain name and level, not from its identity. An unknown chain
 * gives an empty optional.
 */
#include "catalogue/chain_place.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<const MergeItemBase> Entry(const std::string& chain, int level) {
  auto entry = std::make_shared<MergeItemBase>();
  entry->mergeItemName = chain;
  entry->level = level;
  return entry;
}

MergeItemUnit Chain(const std::string& name, std::initializer_list<int> levels) {
  MergeItemUnit unit;
  unit.name = name;
  for (int level : levels) unit.list.push_back(Entry(name, level));
  return unit;
}

TEST(ChainPlaceTest, TellsTheLevelAgainstTheChainsHighestLevel) {
  MergeItemDatabase database;
  // Levels listed out of order: the top is the highest, not the last listed.
  database.unitList = {Chain("Crystal", {1, 2, 8, 3}), Chain("Anvil", {1}), Chain("CrystalGenerator", {1, 2})};
  // Has to follow the filling of unitList, because the name and level maps are built from it here.
  database.List2Dict();
  struct Case {
    std::string chain;
    int level;
    std::string describe, badge;
  };
  // A level equal to the chain's highest gets the suffix and the star, even in Anvil's chain of
  // one. CrystalGenerator shows the chain name split before its inner capital.
  const Case cases[] = {
      {"Crystal", 3, "Crystal · Level 3 of 8", "3"},
      {"Crystal", 8, "Crystal · Level 8 of 8 · Top", "8★"},
      {"Anvil", 1, "Anvil · Level 1 of 1 · Top", "1★"},
      {"CrystalGenerator", 1, "Crystal Generator · Level 1 of 2", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.describe);
    const std::optional<ChainPlace> place = ChainPlace::Of(database, *Entry(c.chain, c.level));
    // Stops the test here on an empty optional, before place is dereferenced below.
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Describe(), c.describe);
    EXPECT_EQ(place->BadgeText(), c.badge);
  }
}

TEST(ChainPlaceTest, AnEntryOfAnUnknownChainHasNoPlace) {
  MergeItemDatabase database;
  database.unitList = {Chain("Crystal", {1})};
  database.List2Dict();
  EXPECT_FALSE(ChainPlace::Of(database, *Entry("Saber", 1)));
}

}  // namespace
