/*
 * Checks what the info panel tells about the selected item and when a recycle request leaves it.
 * The fixture builds the widget tree inside a build scope, hands the labels and the button to the
 * panel, and counts RecycleEvent in recycles. The tests then drive the panel through UpdatePanel,
 * SetRecycleEnabled or simulated touches, and read back the label texts and the button's active
 * flag. Touches and the generator's countdown are checked after the harness has stepped a frame.
 */
#include "ui/info_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "harness.h"
#include "catalogue/merge_item_generator_base.h"
#include "merge/merge_item.h"
#include "merge/merge_item_generator.h"
#include "platform/widgets.h"

namespace {

// The merge screen's panel: two description lines and the recycle button with its amount.
class InfoPanelTest : public ::testing::Test {
 protected:
  InfoPanelTest() {
    Scene::BuildScope build(h.scene());  // wired before it wakes, as a scene builder does
    GameObject* root = MakeWidget(h.scene(), "InfoPanel", {540, 1700}, {1000, 200});
    primary = MakeWidget(h.scene(), "Primary", {-100, -40}, {700, 60}, root)->AddComponent<Text>();
    secondary = MakeWidget(h.scene(), "Secondary", {-100, 40}, {700, 60}, root)->AddComponent<Text>();
    // Child positions are offsets from the root, so the button lies at 540 + 400 = 940 across and
    // 1700 down, the point the recycle test touches.
    GameObject* buttonObject = MakeWidget(h.scene(), "RecycleButton", {400, 0}, {160, 160}, root);
    button = buttonObject->AddComponent<CustomButton>();
    amount = MakeWidget(h.scene(), "Amount", {0, 0}, {160, 60}, buttonObject)->AddComponent<Text>();
    amount->text = "stale";
    panel = root->AddComponent<InfoPanel>();
    panel->primaryDescrLabel = primary;
    panel->secondaryDescrLabel = secondary;
    panel->recycleAmountLabel = amount;
    panel->recycleButton = button;
    level = MakeWidget(h.scene(), "Level", {-100, -90}, {700, 30}, root)->AddComponent<Text>();
    state = MakeWidget(h.scene(), "State", {-100, 90}, {700, 30}, root)->AddComponent<Text>();
    panel->levelLabel = level;
    panel->stateLabel = state;
    panel->RecycleEvent.Subscribe([this] { ++recycles; });
  }
  /// A two-level chain "Sword" and a one-level generator chain "Forge", known to the panel.
  void GiveThePanelADatabase() {
    MergeItemDatabase items;
    for (const char* name : {"Sword", "Forge"}) {
      MergeItemUnit chain;
      chain.name = name;
      // The name is a plain char pointer, so it is compared through std::string to match the
      // contents and not the address. Sword gets entries for levels 1 and 2, Forge for level 1,
      // which gives the "of 2" and "of 1" in the level label.
      for (int level = 1; level <= (name == std::string("Sword") ? 2 : 1); ++level) {
        auto entry = std::make_shared<MergeItemBase>();
        entry->mergeItemName = name;
        entry->level = level;
        chain.list.push_back(entry);
      }
      items.unitList.push_back(chain);
    }
    // The tests that don't read the level label leave the database unset, so the panel must cope
    // without one.
    panel->database = std::make_shared<MergeDatabase>(items, MergeTaskDatabase{});
  }
  MergeItem* MakeGenerator() {
    auto entry = std::make_shared<MergeItemBase>();
    entry->mergeItemName = "Forge";
    entry->level = 1;
    // The 4 and the 60 seconds come back in the state label, as "4 of 4 left before cooldown" and
    // "Ready in 1:00".
    entry->components.push_back(std::make_shared<MergeItemGeneratorBase>(
        std::vector<ItemProbPair>{{"Sword", 1, 1.0f}}, 4, 60.0f, 1));
    auto* item = h.scene().CreateObject("Forge")->AddComponent<MergeItem>();
    item->SetItemBase(entry);
    return item;
  }
  // Each call makes its own entry, so two items of the same name and level can differ in whether
  // they are recyclable.
  MergeItem* MakeItem(bool recyclable, int recycleAmount) {
    auto entry = std::make_shared<MergeItemBase>();
    entry->mergeItemName = "Sword";
    entry->level = 2;
    entry->isRecyclable = recyclable;
    entry->recycleAmount = recycleAmount;
    entry->primaryDescrText = "Sword, level 2";
    entry->secondaryDescrText = "Merge two to make a level 3 sword.";
    auto* item = h.scene().CreateObject("Item")->AddComponent<MergeItem>();
    item->SetItemBase(entry);
    return item;
  }
  // Reads the button's own flag, which is what the panel switches; the state of its parents plays
  // no part.
  bool ButtonShown() const { return button->gameObject().activeSelf(); }

  Harness h;
  Text* primary;
  Text* secondary;
  Text* amount;
  Text* level;
  Text* state;
  CustomButton* button;
  InfoPanel* panel;
  int recycles = 0;
};

// Nothing is selected here, so the hint has to come from the panel's own start-up.
TEST_F(InfoPanelTest, StartsWithTheHintAndNoRecycleButton) {
  EXPECT_EQ(primary->text, "Merge items to complete quests.");
  EXPECT_EQ(secondary->text, "");
  EXPECT_FALSE(ButtonShown());
}

TEST_F(InfoPanelTest, RecycleButtonShowsTheGain) {
  struct Case {
    bool enabled;
    int amount;
    bool shown;
    const char* label;
  };
  // A gain of 0 keeps the button but leaves the label empty instead of "+0"; a disabled button
  // shows no gain even when 5 is passed.
  for (const Case& c : {Case{true, 0, true, ""}, Case{true, 5, true, "+5"}, Case{false, 5, false, ""}}) {
    // Cleared so that the "+5" of the second case cannot still stand in the label when the third
    // expects it empty.
    amount->text = "";
    panel->SetRecycleEnabled(c.enabled, c.amount);
    EXPECT_EQ(ButtonShown(), c.shown) << c.enabled << " " << c.amount;
    EXPECT_EQ(amount->text, c.label) << c.enabled << " " << c.amount;
  }
}

TEST_F(InfoPanelTest, SelectedItemIsDescribedAndClearingRestoresTheHint) {
  panel->UpdatePanel(MakeItem(true, 3));
  EXPECT_EQ(primary->text, "Sword, level 2");
  EXPECT_EQ(secondary->text, "Merge two to make a level 3 sword.");
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(amount->text, "+3");

  // The amount is still 3, so it is the recyclable flag alone that hides the button.
  panel->UpdatePanel(MakeItem(false, 3));
  EXPECT_EQ(primary->text, "Sword, level 2");
  EXPECT_FALSE(ButtonShown());

  panel->UpdatePanel(nullptr);
  EXPECT_EQ(primary->text, "Merge items to complete quests.");
  EXPECT_EQ(secondary->text, "");
  EXPECT_FALSE(ButtonShown());
}

TEST_F(InfoPanelTest, ItemWithoutAnEntryShowsTheHint) {
  // A described item is shown first, so the hint must replace a text and a visible button, not
  // merely stay as it was.
  panel->UpdatePanel(MakeItem(true, 3));
  auto* blank = h.scene().CreateObject("Blank")->AddComponent<MergeItem>();
  panel->UpdatePanel(blank);
  EXPECT_EQ(primary->text, "Merge items to complete quests.");
  EXPECT_FALSE(ButtonShown());
}

TEST_F(InfoPanelTest, ReleasingTheRecycleButtonRaisesRecycleOnce) {
  panel->UpdatePanel(MakeItem(true, 3));
  h.Press({940, 1700});
  h.Step();
  EXPECT_EQ(recycles, 0);  // the press alone does not recycle
  h.Release({940, 1700});
  h.Step();
  EXPECT_EQ(recycles, 1);
}

TEST_F(InfoPanelTest, TellsTheChainAndLevelAndKeepsAGeneratorsStateUpToDate) {
  GiveThePanelADatabase();
  MergeItem* sword = MakeItem(true, 0);
  MergeItem* forge = MakeGenerator();
  h.Step();
  panel->UpdatePanel(sword);
  // The item's level equals the length of its chain, 2 of 2, which is what adds "Top". Sword has
  // no generator component, so its state stays empty.
  EXPECT_EQ(level->text, "Sword · Level 2 of 2 · Top");
  EXPECT_EQ(state->text, "") << "only generators have a state";

  panel->UpdatePanel(forge);
  EXPECT_EQ(level->text, "Forge · Level 1 of 1 · Top");
  EXPECT_EQ(state->text, "4 of 4 left before cooldown");
  // MakeGenerator adds only a MergeItem; the generator component is expected to exist because the
  // entry lists a generator among its components. The assert stops the test before a null pointer
  // is used.
  auto* generator = forge->GetComponent<MergeItemGenerator>();
  ASSERT_NE(generator, nullptr);
  // Starts the 60 second wait behind the panel's back. After one frame the label must have changed
  // from the count to the time, still reading a full minute.
  generator->CooldownStart();
  h.Step();
  EXPECT_EQ(state->text, "Ready in 1:00") << "followed while shown, without a new selection";

  panel->UpdatePanel(nullptr);
  EXPECT_EQ(level->text, "");
  EXPECT_EQ(state->text, "");
}

}  // namespace
