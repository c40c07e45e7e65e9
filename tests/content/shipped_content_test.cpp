// Rules the shipped merge content keeps so that the game stays playable and fair; the
// loader checks the format, these check the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/merge_database.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "catalogue/stat_reward.h"
#include "content/shipped_content.h"

namespace {

using ItemKey = std::pair<std::string, int>;

// The shipped catalogue with its lookup maps built, once for the suite.
const MergeDatabase& ShippedDatabase() {
  static const MergeDatabase database(ShippedContent().merge.itemDatabase, ShippedContent().merge.taskDatabase);
  return database;
}

class ShippedContentTest : public ::testing::Test {
 protected:
  const BoardContent& board() const { return ShippedContent().merge.board; }
  const MergeItemDatabase& Items() const { return ShippedDatabase().GetItemDatabase(); }
  const MergeTaskDatabase& Tasks() const { return ShippedDatabase().GetTaskDatabase(); }
  std::shared_ptr<const MergeItemBase> Entry(const std::string& chain, int level) const {
    const MergeItemUnit* unit = Items().GetUnit(chain);
    return unit ? unit->GetItemBase(level) : nullptr;
  }
  bool HasNextLevel(const MergeItemBase& entry) const {
    return Items().GetUnit(entry.mergeItemName)->IsLevelAvailable(entry.level + 1);
  }
  template <typename Component>
  static const Component* Find(const MergeItemBase& entry) {
    for (const auto& component : entry.components)
      if (auto* found = dynamic_cast<const Component*>(component.get())) return found;
    return nullptr;
  }
  bool IsOpenAtStart(int row, int col) const {
    const auto& open = board().unlockedTiles;
    return std::find(open.begin(), open.end(), TileCoord{row, col}) != open.end();
  }
};

// A closed tile opens only when an item is merged into the one resting on it, so a cell
// without a mergeable item would stay closed for good.
TEST_F(ShippedContentTest, EveryClosedCellHoldsAnItemThatCanBeMergedInto) {
  std::map<std::pair<int, int>, std::shared_ptr<const MergeItemBase>> items;
  for (const ItemToAddToBoard& item : board().boardItems) items[{item.row, item.col}] = Entry(item.name, item.level);
  int freeOpenCells = 0, startingGenerators = 0;
  for (const TileSetup& tile : board().tiles) {
    SCOPED_TRACE("cell " + std::to_string(tile.row) + " " + std::to_string(tile.col));
    auto item = items.find({tile.row, tile.col});
    if (IsOpenAtStart(tile.row, tile.col)) {
      if (item == items.end())
        ++freeOpenCells;
      else if (Find<MergeItemGeneratorBase>(*item->second))
        ++startingGenerators;
      continue;
    }
    ASSERT_NE(item, items.end());
    EXPECT_TRUE(HasNextLevel(*item->second)) << item->second->mergeItemName << " " << item->second->level;
  }
  EXPECT_GE(startingGenerators, 1);
  EXPECT_GT(freeOpenCells, static_cast<int>(board().stackItems.size())) << "room to unpack the stack and produce";
}

// A newcomer who only taps, the stack and then the generator the board starts with, reaches
// that generator's cooldown before the opening board is full: a board full in the first
// seconds leaves nothing to do but merge, before merging has been learnt.
TEST_F(ShippedContentTest, TappingTheStackAndTheFirstGeneratorLeavesATileFreeUntilItCoolsDown) {
  int freeOpenCells = 0, firstCycles = 0;
  for (const TileSetup& tile : board().tiles)
    if (IsOpenAtStart(tile.row, tile.col)) ++freeOpenCells;
  for (const ItemToAddToBoard& item : board().boardItems) {
    if (!IsOpenAtStart(item.row, item.col)) continue;
    --freeOpenCells;
    if (const auto* generator = Find<MergeItemGeneratorBase>(*Entry(item.name, item.level)))
      firstCycles += generator->GetMaxGenerated();
  }
  EXPECT_GT(freeOpenCells, static_cast<int>(board().stackItems.size()) + firstCycles);
}

// Only a won level fills a chest; one placed at the start would stay empty, and a merge
// of two chests would drop what the merged one held.
TEST_F(ShippedContentTest, ChestsNeitherStartOnTheBoardNorMerge) {
  for (const ItemToAddToBoard& item : board().boardItems)
    EXPECT_EQ(Find<MergeItemLimitedGeneratorBase>(*Entry(item.name, item.level)), nullptr) << item.name;
  for (const ItemToAddToBoard& item : board().stackItems)
    EXPECT_EQ(Find<MergeItemLimitedGeneratorBase>(*Entry(item.name, item.level)), nullptr) << item.name;
  int chests = 0;
  for (const MergeItemUnit& chain : Items().unitList)
    for (const auto& entry : chain.list)
      if (Find<MergeItemLimitedGeneratorBase>(*entry)) {
        ++chests;
        EXPECT_FALSE(HasNextLevel(*entry)) << chain.name;
      }
  EXPECT_GE(chests, 2);
}

// The most energy an item can still bring back: recycled or used as it is, or merged
// with a twin into the next level first.
std::map<ItemKey, double> EnergyBackPerItem(const MergeItemDatabase& items) {
  std::map<ItemKey, double> back;
  for (const MergeItemUnit& chain : items.unitList) {
    std::vector<std::shared_ptr<const MergeItemBase>> byLevel = chain.list;
    std::sort(byLevel.begin(), byLevel.end(), [](const auto& a, const auto& b) { return a->level > b->level; });
    for (const auto& entry : byLevel) {
      double own = entry->isRecyclable ? entry->recycleAmount : 0;
      for (const auto& component : entry->components)
        if (auto consumable = std::dynamic_pointer_cast<const MergeItemConsumableBase>(component))
          own = std::max(own, double(consumable->GetAmount()));
      auto next = back.find({chain.name, entry->level + 1});
      back[{chain.name, entry->level}] = std::max(own, next == back.end() ? 0 : next->second / 2);
    }
  }
  return back;
}

// Otherwise producing and recycling (or using the batteries produced) would be an
// endless source of energy.
TEST_F(ShippedContentTest, NoGeneratorPaysBackTheEnergyItSpends) {
  const std::map<ItemKey, double> back = EnergyBackPerItem(Items());
  int generators = 0;
  for (const MergeItemUnit& chain : Items().unitList)
    for (const auto& entry : chain.list)
      if (const auto* generator = Find<MergeItemGeneratorBase>(*entry)) {
        ++generators;
        double expected = 0;
        for (const ItemProbPair& pair : generator->GetItemProbPairs())
          expected += pair.prob * back.at({pair.name, pair.level});
        EXPECT_LT(expected, generator->GetReqEnergy()) << chain.name << " " << entry->level;
      }
  EXPECT_GE(generators, 3);
}

// The lowest level of each chain that some generator in `generators` produces.
std::map<std::string, int> LowestProduced(const std::vector<const MergeItemGeneratorBase*>& generators) {
  std::map<std::string, int> lowest;
  for (const MergeItemGeneratorBase* generator : generators)
    for (const ItemProbPair& pair : generator->GetItemProbPairs()) {
      auto [it, added] = lowest.try_emplace(pair.name, pair.level);
      if (!added) it->second = std::min(it->second, pair.level);
    }
  return lowest;
}

TEST_F(ShippedContentTest, TasksAskForItemsThatCanBeMadeAndTheFirstOnesForWhatTheStartMakes) {
  std::vector<const MergeItemGeneratorBase*> all, atStart;
  for (const MergeItemUnit& chain : Items().unitList)
    for (const auto& entry : chain.list)
      if (const auto* generator = Find<MergeItemGeneratorBase>(*entry)) all.push_back(generator);
  for (const ItemToAddToBoard& item : board().boardItems)
    if (IsOpenAtStart(item.row, item.col))
      if (const auto* generator = Find<MergeItemGeneratorBase>(*Entry(item.name, item.level)))
        atStart.push_back(generator);
  for (const ItemToAddToBoard& item : board().stackItems)
    if (const auto* generator = Find<MergeItemGeneratorBase>(*Entry(item.name, item.level)))
      atStart.push_back(generator);
  const std::map<std::string, int> made = LowestProduced(all), madeAtStart = LowestProduced(atStart);

  const auto& tasks = Tasks().unitList;
  EXPECT_GE(tasks.size(), 40u);
  for (const auto& task : tasks) {
    SCOPED_TRACE("task " + std::to_string(task->ID));
    const auto& required = task->GetRequirements().requiredItems;
    EXPECT_GE(required.size(), 1u);
    EXPECT_LE(required.size(), 3u);
    for (const auto& item : required) {
      const auto& reachable = task->ID <= 3 ? madeAtStart : made;
      auto lowest = reachable.find(item->mergeItemName);
      ASSERT_NE(lowest, reachable.end()) << item->mergeItemName;
      EXPECT_GE(item->level, lowest->second) << item->mergeItemName;
    }
  }
}

// The card shows the text, the stats get the modifier: the two must tell the same.
TEST_F(ShippedContentTest, EveryRewardTextSaysWhatItsModifierDoes) {
  const std::map<std::string, std::string> labels = {{"Health", "Health"},
                                                     {"MeleeDamage", "Melee Damage"},
                                                     {"BlasterDamage", "Blaster Damage"},
                                                     {"Ammo", "Ammo"},
                                                     {"AttackSpeed", "Attack Speed"}};
  std::set<std::string> statsRewarded;
  for (const auto& task : Tasks().unitList) {
    SCOPED_TRACE("task " + std::to_string(task->ID));
    auto reward = std::dynamic_pointer_cast<const StatReward>(task->GetReward());
    ASSERT_NE(reward, nullptr);
    const StatModifier& modifier = reward->GetStatModifier();
    ASSERT_EQ(labels.count(modifier.statName), 1u) << modifier.statName;
    statsRewarded.insert(modifier.statName);
    std::string expected;
    if (modifier.operationName == "Add") {
      ASSERT_EQ(modifier.value, std::round(modifier.value)) << "whole numbers read best on a card";
      expected = "+" + std::to_string(static_cast<int>(modifier.value)) + " " + labels.at(modifier.statName);
    } else {
      ASSERT_EQ(modifier.operationName, "Multiply");
      EXPECT_GT(modifier.priority, 0) << "percentages apply after the additions";
      expected = "+" + std::to_string(static_cast<int>(std::lround((modifier.value - 1) * 100))) + "% " +
                 labels.at(modifier.statName);
    }
    EXPECT_EQ(task->GetRewardText(), expected);
  }
  EXPECT_EQ(statsRewarded.size(), labels.size()) << "every stat can be earned";
}

}  // namespace
