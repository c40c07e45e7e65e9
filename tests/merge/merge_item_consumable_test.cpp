/*
 * Uses a consumable on a small board and follows the effects outward: energy added, sound logged,
 * tile freed, item absent from the save and, one frame later, the object gone. A crash at any
 * point of the use must leave the stored play wholly before or wholly after it. The item's saved
 * component list stays empty.
 */
#include "merge/merge_item_consumable.h"

#include <gtest/gtest.h>

#include <vector>

#include "play_fixture.h"

namespace {

using namespace play_test;

TEST(MergeItemConsumableTest, UsingOneGivesItsAmountPlaysItsLevelSoundAndRemovesIt) {
  PlayHarness h(OpenBoardWith(1, 3, {{0, 0, "Battery", 2}, {0, 1, "Gem", 1}}));
  // Set before Launch so that play begins with 4 energy; the level 2 amount of 7 then makes 11.
  h.settings.SetInt("totalEnergy", 4);
  h.Launch();
  std::vector<int> added;
  h.board().energyAddEvent.Subscribe([&](int amount) { added.push_back(amount); });
  MergeItem* battery = h.ItemAt(0, 0);
  LogCapture log;

  h.Activate(0, 0);
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{Played("EnergyCollectLv2")}));
  EXPECT_EQ(added, (std::vector<int>{7}));
  EXPECT_EQ(h.energy->totalEnergy(), 11);
  EXPECT_FALSE(h.At(0, 0)->IsTileFilled());
  EXPECT_TRUE(h.At(0, 0)->IsTileAvailable());
  Json saved = h.SavedJson();
  ASSERT_EQ(saved["itemSaveObjs"].size(), 1u);
  EXPECT_EQ(saved["itemSaveObjs"][0]["itemName"], "Gem");

  const Ref<MergeItem> gone = battery;
  h.Step();
  EXPECT_TRUE(gone.IsNull());
}

TEST(MergeItemConsumableTest, ACrashAnywhereInItsUseGivesTheEnergyOnlyWithTheItemGone) {
  AtEveryCrashPoint([] { return Launched(OpenBoardWith(1, 2, {{0, 0, "Battery", 1}})); },
                    [](PlayHarness& h) { h.Activate(0, 0); },
                    [](Storage& next, bool toTheEnd) {
                      // The total may pass kMaxEnergy: a level 1 item adds its 3 on top.
                      ExpectBeforeOrAfter(Saved(next), SavedPlay{{"Battery 1"}, kMaxEnergy},
                                          SavedPlay{{}, kMaxEnergy + 3}, toTheEnd);
                    });
}

TEST(MergeItemConsumableTest, ItKeepsNoRecord) {
  PlayHarness h(OpenBoardWith(1, 1, {{0, 0, "Battery", 1}}));
  h.Launch();
  Json saved = h.SavedJson();
  EXPECT_EQ(saved["itemSaveObjs"][0]["componentSaveObjs"], Json::array());
}

}  // namespace
