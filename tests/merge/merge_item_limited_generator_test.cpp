/*
 * Plays chests on small one-row boards through the play harness and checks the board, the chest's
 * own list and the saved text after each tap. A chest starts without a list; FillItems gives it
 * one, and each activation moves the front entry onto a free tile. Three states matter and are
 * kept apart here: no list at all, an empty list, and a list with entries left. The later tests
 * launch the same harness twice, so the second launch reads what the first one saved.
 */
#include "merge/merge_item_limited_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_fixture.h"

namespace {

using namespace play_test;
using Items = std::vector<LimitedGeneratorItem>;
using Names = std::vector<std::string>;

// An empty tile yields an empty string, so the result has one entry per tile and also shows where
// each item landed.
Names BoardItems(PlayHarness& h) {
  Names items;
  for (Tile* tile : h.built.tiles) items.push_back(ItemOn(tile));
  return items;
}

TEST(MergeItemLimitedGeneratorTest, GivesItsEntriesInOrderForFreeAndGoesWithTheLast) {
  PlayHarness h(OpenBoardWith(1, 4, {{0, 0, "Chest", 1}}));
  h.Launch();
  const Items levelChest = {{"Gem", 2}, {"Rock", 1}};
  h.BehaviourAt<MergeItemLimitedGenerator>(0, 0)->FillItems(levelChest);
  // Held by reference because the second activation empties the tile, after which ItemAt(0, 0)
  // could no longer find the chest.
  const Ref<MergeItem> chest = h.ItemAt(0, 0);

  h.Activate(0, 0);
  EXPECT_EQ(BoardItems(h), (Names{"Chest 1", "Gem 2", "", ""}));
  EXPECT_EQ(*chest->GetComponent<MergeItemLimitedGenerator>()->GetItems(), (Items{{"Rock", 1}}));

  h.Activate(0, 0);
  EXPECT_EQ(BoardItems(h), (Names{"", "Gem 2", "Rock 1", ""}));
  EXPECT_TRUE(h.At(0, 0)->IsTileAvailable());
  EXPECT_EQ(h.energy->totalEnergy(), kMaxEnergy) << "a chest costs nothing";
  EXPECT_EQ(levelChest, (Items{{"Gem", 2}, {"Rock", 1}})) << "the level's chest stays whole";
  Json saved = h.SavedJson();
  ASSERT_EQ(saved["itemSaveObjs"].size(), 2u);
  EXPECT_EQ(saved["itemSaveObjs"][0]["itemName"], "Gem") << "saved without the chest";

  // The tile is free at once, but the chest object itself is gone only after a frame has run.
  h.Step();
  EXPECT_TRUE(chest.IsNull()) << "removed";
}

TEST(MergeItemLimitedGeneratorTest, OnAFullBoardItGivesNothingAndStays) {
  PlayHarness h(OpenBoardWith(1, 2, {{0, 0, "Chest", 1}, {0, 1, "Rock", 1}}));
  h.Launch();
  auto* chest = h.BehaviourAt<MergeItemLimitedGenerator>(0, 0);
  // One entry is left and no tile is free: if the entry were taken off before looking for a tile,
  // the Gem would be lost.
  chest->FillItems({{"Gem", 1}});

  h.Activate(0, 0);
  EXPECT_EQ(h.boardFullCount, 1);
  EXPECT_EQ(*chest->GetItems(), (Items{{"Gem", 1}}));
  EXPECT_EQ(BoardItems(h), (Names{"Chest 1", "Rock 1"}));
}

TEST(MergeItemLimitedGeneratorTest, AnUnfilledChestStaysAndAnEmptyOneGoes) {
  PlayHarness h(OpenBoardWith(1, 3, {{0, 0, "Chest", 1}, {0, 1, "Chest", 1}}));
  h.Launch();
  // The chest at (0, 1) gets a list with nothing in it, while the one at (0, 0) gets no list, so
  // the two differ in has_value() and not in size.
  h.BehaviourAt<MergeItemLimitedGenerator>(0, 1)->FillItems({});

  h.Activate(0, 0);
  h.Activate(0, 1);
  EXPECT_EQ(BoardItems(h), (Names{"Chest 1", "", ""}));
  EXPECT_FALSE(h.BehaviourAt<MergeItemLimitedGenerator>(0, 0)->GetItems().has_value());
}

TEST(MergeItemLimitedGeneratorTest, ItsRecordKeepsTheItemsStillToGive) {
  PlayHarness h(OpenBoardWith(1, 4, {{0, 0, "Chest", 1}}));
  h.Launch();
  h.BehaviourAt<MergeItemLimitedGenerator>(0, 0)->FillItems({{"Gem", 2}, {"Rock", 1}, {"Gem", 3}});
  h.Activate(0, 0);

  Json saved = h.SavedJson();
  const Json& record = saved["itemSaveObjs"][0]["componentSaveObjs"][0];
  EXPECT_EQ(record["$type"], "MergeItemLimitedGeneratorSaveObj");
  EXPECT_EQ(record["remainingItems"], Json::parse(R"([{"name":"Rock","level":1},{"name":"Gem","level":3}])"));

  h.Launch();
  auto* loaded = h.BehaviourAt<MergeItemLimitedGenerator>(0, 0);
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->GetItems().has_value());
  EXPECT_EQ(*loaded->GetItems(), (Items{{"Rock", 1}, {"Gem", 3}}));
  // The Gem 2 given before the save still lies at (0, 1), so the next entry, Rock 1, goes to (0,
  // 2).
  h.Activate(0, 0);
  EXPECT_EQ(ItemOn(h.At(0, 2)), "Rock 1");
}

TEST(MergeItemLimitedGeneratorTest, WithoutARecordItKeepsItsList) {
  PlayHarness h(OpenBoardWith(1, 2, {{0, 0, "Chest", 1}}));
  h.Launch();
  h.EditSave([](Json& saved) { saved["itemSaveObjs"][0]["componentSaveObjs"] = Json::array(); });
  // Capturing starts after the first launch, so the message must come from the second one.
  LogCapture log;
  h.Launch();
  EXPECT_TRUE(log.HasInfo("First Time Chest"));
  EXPECT_FALSE(h.BehaviourAt<MergeItemLimitedGenerator>(0, 0)->GetItems().has_value());
}

}  // namespace
