/*
 * Checks the sentence ItemOrigin gives for where an item comes from, using three generator chains
 * with overlapping tables. Of searches the catalogue for generators that make the item's chain at
 * its level or lower, and Describe turns the result into text for the level it is given. When none
 * qualifies, the text falls back to battles and chests.
 */
#include "catalogue/item_origin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/merge_item_generator_base.h"

namespace {

std::shared_ptr<MergeItemBase> Entry(const std::string& chain, int level, const std::string& name) {
  auto entry = std::make_shared<MergeItemBase>();
  entry->mergeItemName = chain;
  entry->level = level;
  entry->primaryDescrText = name;
  return entry;
}

// Makes a chain with a single level 1 entry that carries the generator. The chain and the entry
// have different names, and the origin text shows the entry's.
MergeItemUnit Generator(const std::string& chain, const std::string& name, std::vector<ItemProbPair> table) {
  auto entry = Entry(chain, 1, name);
  entry->components.push_back(std::make_shared<MergeItemGeneratorBase>(std::move(table), 5, 60.0f, 1));
  MergeItemUnit unit;
  unit.name = chain;
  unit.list.push_back(entry);
  return unit;
}

TEST(ItemOriginTest, NamesTheGeneratorAndWhetherTheItemIsMergedUpFromWhatItMakes) {
  MergeItemDatabase database;
  database.unitList = {Generator("Quarry", "Rock Pile", {{"Crystal", 1, 0.9f}, {"Ore", 2, 0.1f}}),
                       Generator("Forge", "Anvil", {{"Ore", 2, 0.5f}, {"Gold", 1, 0.0f}}),
                       Generator("Mine", "Deep Mine", {{"Ore", 3, 1.0f}})};
  database.List2Dict();
  struct Case {
    std::string chain;
    int level;
    std::string origin;
  };
  // Crystal is made at level 1, so level 4 is reached by merging. Ore is made at 2 and 3 only, and
  // merging never lowers a level, so Ore 1 has no generator.
  const Case cases[] = {
      {"Crystal", 1, "Made by Rock Pile"},
      {"Crystal", 4, "Made by Rock Pile, then merged up to level 4"},
      // Two generators make level 2; the one that makes level 3 is not below it.
      {"Ore", 2, "Made by Rock Pile and others"},
      {"Ore", 1, "Won in battles and found in chests"},
      // A weight of 0 never draws.
      {"Gold", 1, "Won in battles and found in chests"},
      {"Saber", 1, "Won in battles and found in chests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain + " " + std::to_string(c.level));
    EXPECT_EQ(ItemOrigin::Of(database, *Entry(c.chain, c.level, "")).Describe(c.level), c.origin);
  }
}

}  // namespace
