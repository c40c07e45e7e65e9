/*
 * Runs a real board and looks at single items on it: their timed movement, their save records,
 * what changes when they take on another catalogue entry, how they leave their tile, and what they
 * display. Many checks depend on frames: an item's state and subscriptions change at once, while
 * destroyed objects and replaced behaviours go away when the next frame runs. The tests therefore
 * check both before and after a Step. The last test needs no board and exercises the event list
 * that items use for their handlers.
 */
#include "merge/merge_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "merge/merge_item_generator.h"

namespace {

using namespace board_test;
using Names = std::vector<std::string>;

// Launched by its constructor with three items: a plain Gem, a Spring whose generator writes a
// component record, and a Rock in the stack, which has no tile.
struct ItemHarness : BoardHarness {
  ItemHarness() : BoardHarness(Content()) { Launch(); }
  static BoardContent Content() {
    BoardContent content = OpenBoard(3, 4);
    content.boardItems = {{0, 0, "Gem", 1}, {2, 3, "Spring", 1}};
    content.stackItems = {{0, 0, "Rock", 1}};
    return content;
  }
  // Asks the tile each time, so it gives whatever item lies there now; tests that replace or
  // remove the item keep their own pointer.
  MergeItem* Gem() { return At(0, 0)->GetItemInTile(); }
  MergeItem* Spring() { return At(2, 3)->GetItemInTile(); }
};

TEST(MergeItemTest, ASecondMoveReplacesTheFirstAndEveryEndCallbackRunsOnce) {
  ItemHarness h;
  MergeItem* item = h.Gem();
  const Vec3 a = item->GetPosition(), b = {500, 100, 0}, c = {100, 500, 0};
  Names ran;
  item->MoveTo(b);
  item->MovementEndEvent.Subscribe([&] { ran.push_back("first"); });
  // A move lasts 0.15 s, so 0.08 s leaves the item between a and b.
  h.StepSeconds(0.08);
  const Vec3 midway = item->GetPosition();
  ASSERT_NE(midway, a);
  ASSERT_NE(midway, b);

  item->MoveTo(c);
  item->MovementEndEvent.Subscribe([&] { ran.push_back("second"); });
  EXPECT_EQ(item->GetPosition(), midway) << "the second move eases on from where the item is";
  // By now 0.18 s have passed since the first move began, longer than its 0.15 s, but just 0.1 s
  // of the second. Silence here shows that the first move was really dropped and did not finish
  // beside the second.
  h.StepSeconds(0.1);
  EXPECT_TRUE(ran.empty()) << "the replaced move raised nothing";
  // The second move ends within this step and runs both callbacks in the order they subscribed:
  // starting a new move keeps the callbacks of the one it replaces.
  h.StepSeconds(0.2);
  EXPECT_EQ(ran, (Names{"first", "second"}));
  EXPECT_EQ(item->GetPosition(), c);
  EXPECT_FALSE(item->IsMoving());
  EXPECT_FALSE(item->MovementEndEvent.HasSubscribers()) << "emptied after the movement";

  item->MoveTo(a);
  h.StepSeconds(0.3);
  EXPECT_EQ(ran.size(), 2u) << "callbacks run for one movement only";
}

TEST(MergeItemTest, MoveIsAQuadraticEaseInOnRealTime) {
  ItemHarness h;
  MergeItem* item = h.Gem();
  const Vec3 start = item->GetPosition();
  const Vec3 target = start + Vec3{150, 0, 0};
  // With game time stopped, the item can arrive only if the movement counts real time.
  h.engine.SetTimeScale(0);
  item->MoveTo(target);
  // Steps of 0.015 s: after the fifth the timer stands at 0.075, half the time, so a quarter of the way.
  for (int i = 0; i < 5; ++i) h.Step(1, MergeItem::kMoveStep);
  // Half the time squared is 0.25, so the item is 37.5 along; a linear move would already stand at
  // 75.
  EXPECT_NEAR(item->GetPosition().x - start.x, 150 * 0.25, 0.5);
  h.StepSeconds(0.2, MergeItem::kMoveStep);
  EXPECT_EQ(item->GetPosition(), target);
}

TEST(MergeItemTest, RecordsCarryTheCellOrMinusOneAndTheBehavioursRecords) {
  ItemHarness h;
  MergeItemSaveObj onTile = h.Spring()->GetSaveObj();
  EXPECT_EQ(onTile.itemName, "Spring");
  EXPECT_EQ(onTile.itemLevel, 1);
  EXPECT_EQ(onTile.row, 2);
  EXPECT_EQ(onTile.col, 3);
  ASSERT_EQ(onTile.componentSaveObjs.size(), 1u);
  EXPECT_EQ(onTile.componentSaveObjs[0]->TypeName(), "MergeItemGeneratorSaveObj");

  // The stacked Rock lies on no tile, hence -1 for both, which cannot be mistaken for cell (0, 0).
  MergeItemSaveObj inStack = h.stack().LookAtTop()->GetSaveObj();
  EXPECT_EQ(inStack.row, -1);
  EXPECT_EQ(inStack.col, -1);
  EXPECT_TRUE(inStack.componentSaveObjs.empty()) << "an entry without component data writes no records";
}

TEST(MergeItemTest, GetComponentSaveObjGivesTheFirstRecordOfAKind) {
  ItemHarness h;
  MergeItem* item = h.Gem();
  EXPECT_EQ(item->GetComponentSaveObj<MergeItemGeneratorSaveObj>(), nullptr);

  MergeItemSaveObj record;
  for (int remaining : {4, 9}) {
    auto generator = std::make_unique<MergeItemGeneratorSaveObj>();
    generator->remainingItems = remaining;
    record.componentSaveObjs.push_back(std::move(generator));
  }
  // The record now holds the limited generator first, then the generators with 4 and 9. The search
  // has to pass over another kind and then stop at 4.
  record.componentSaveObjs.insert(record.componentSaveObjs.begin(),
                                  std::make_unique<MergeItemLimitedGeneratorSaveObj>());
  item->LoadSaveObj(record);
  ASSERT_NE(item->GetComponentSaveObj<MergeItemGeneratorSaveObj>(), nullptr);
  EXPECT_EQ(item->GetComponentSaveObj<MergeItemGeneratorSaveObj>()->remainingItems, 4);
  EXPECT_NE(item->GetComponentSaveObj<MergeItemLimitedGeneratorSaveObj>(), nullptr);
}

TEST(MergeItemTest, SetItemBaseShowsTheEntrysBadgesAndPicture) {
  ItemHarness h;
  MergeItem* item = h.Gem();
  // The Chest entry has a badge at the bottom left and none at the bottom right. Changing to Gem 2
  // afterwards checks that a badge is switched off again when the new entry lacks it.
  item->SetItemBase(EntryOf(*h.db, "Chest", 1));
  EXPECT_EQ(item->itemImage->sprite.glyph, "🎁");
  EXPECT_TRUE(item->bottomLeftImage->enabled());
  EXPECT_EQ(item->bottomLeftImage->sprite.glyph, "🔒");
  EXPECT_FALSE(item->bottomRightImage->enabled());

  item->SetItemBase(EntryOf(*h.db, "Gem", 2));
  EXPECT_FALSE(item->bottomLeftImage->enabled());
  EXPECT_FALSE(item->bottomRightImage->enabled());
  EXPECT_EQ(item->itemImage->sprite.glyph, "🔷");
  EXPECT_EQ(item->GetItemName(), "Gem");
  EXPECT_EQ(item->GetItemLevel(), 2);
  EXPECT_EQ(item->GetItemType(), "Resource");
}

TEST(MergeItemTest, ANewEntryReplacesTheOldBehavioursAtOnce) {
  ItemHarness h;
  MergeItem* item = h.Spring();
  int ownSaves = 0;
  item->SaveEvent.Subscribe([&] { ++ownSaves; });  // not a behaviour: it stays
  auto* oldGenerator = item->GetComponent<MergeItemGenerator>();

  // The old generator must lose its subscriptions here and not when it is removed, or the record
  // taken in this same frame would hold two generator records.
  item->SetItemBase(EntryOf(*h.db, "Spring", 2));  // as a merge does
  MergeItemSaveObj record = item->GetSaveObj();    // the coordinator saves in the same frame
  ASSERT_EQ(record.componentSaveObjs.size(), 1u) << "only the new level's generator writes";
  EXPECT_EQ(static_cast<MergeItemGeneratorSaveObj&>(*record.componentSaveObjs[0]).remainingItems, 6);
  // GetSaveObj raises SaveEvent, so the counter goes up by one per record taken; it reaches 2 with
  // the second one at the end.
  EXPECT_EQ(ownSaves, 1);
  // The old component still exists until the next Step, so this is the last place where the
  // pointer may be used.
  EXPECT_FALSE(oldGenerator->enabled()) << "the old behaviour stops acting before it is removed";
  EXPECT_EQ(item->GetAddedComponents().size(), 1u);
  EXPECT_EQ(item->ItemActivatedEvent.SubscriberCount(), 1);

  // Gem has no behaviours, so afterwards no handler of the Spring may be left on any of the item's
  // events.
  item->SetItemBase(EntryOf(*h.db, "Gem", 1));
  h.Step();
  EXPECT_TRUE(item->GetAddedComponents().empty());
  EXPECT_FALSE(item->ItemActivatedEvent.HasSubscribers());
  EXPECT_FALSE(item->LoadEvent.HasSubscribers());
  EXPECT_FALSE(item->itemEnabled.HasSubscribers());
  EXPECT_EQ(item->GetComponent<MergeItemGenerator>(), nullptr);
  EXPECT_TRUE(item->GetSaveObj().componentSaveObjs.empty());
  EXPECT_EQ(ownSaves, 2);
}

TEST(MergeItemTest, DestroyItemFreesItsTile) {
  ItemHarness h;
  Tile* tile = h.At(0, 0);
  tile->SetTileAvailability(false);  // as during an activation
  h.Gem()->DestroyItem();
  // The tile is emptied and made available within the call, without waiting for the frame that
  // removes the object.
  EXPECT_FALSE(tile->IsTileFilled());
  EXPECT_TRUE(tile->IsTileAvailable());
  h.Step();
  EXPECT_TRUE(h.At(0, 0)->GetItemInTile() == nullptr);
  // Of the three items launched, the Spring and the stacked Rock are left.
  EXPECT_EQ(h.scene().FindObjectsOfType<MergeItem>(true).size(), 2u);
}

// Once taken off, an item no longer has a say over its old tile. If DestroyItem emptied that tile
// regardless, the Rock placed there since would vanish with the Gem.
TEST(MergeItemTest, DestroyingAnItemTakenOffItsTileLeavesTheTilesNewItem) {
  ItemHarness h;
  MergeItem* taken = h.At(0, 0)->GetItemInTileOut();  // as a task takes it
  MergeItem* newcomer = h.board().AddItem(0, 0, "Rock", 1, false);
  taken->DestroyItem();
  EXPECT_EQ(h.At(0, 0)->GetItemInTile(), newcomer);
}

TEST(MergeItemTest, GeneratorEffectOnlyOnAnAvailableTile) {
  ItemHarness h;
  MergeItem* stacked = h.stack().LookAtTop();
  MergeItem* onTile = h.Gem();
  // The effect object is made by hand and starts inactive, so each later check shows whether the
  // call itself turned it on.
  for (MergeItem* item : {stacked, onTile}) {
    item->generatorParticleEffect = h.scene().CreateObject("Sparkles", &item->transform());
    item->generatorParticleEffect->SetActive(false);
  }
  stacked->SetGeneratorVFXActive(true);
  EXPECT_FALSE(stacked->generatorParticleEffect->activeSelf()) << "no tile";
  h.At(0, 0)->SetTileAvailability(false);
  onTile->SetGeneratorVFXActive(true);
  EXPECT_FALSE(onTile->generatorParticleEffect->activeSelf()) << "tile not available";
  h.At(0, 0)->SetTileAvailability(true);
  onTile->SetGeneratorVFXActive(true);
  EXPECT_TRUE(onTile->generatorParticleEffect->activeSelf());
}

TEST(MergeItemTest, CooldownDisplayAndSelectionFrame) {
  ItemHarness h;
  MergeItem* item = h.Gem();
  EXPECT_FALSE(item->selectedFrame->activeSelf());
  item->Select(true);
  EXPECT_TRUE(item->IsSelected());
  EXPECT_TRUE(item->selectedFrame->activeSelf());

  item->SetCooldownEnabled(true);
  EXPECT_TRUE(item->cooldownObj->activeSelf());
  // The cooldown display and the bottom-right image trade places: starting a cooldown hides the
  // image and ending it shows the image again.
  EXPECT_FALSE(item->bottomRightImage->enabled());
  item->SetCooldownTimerFill(0.25f);
  EXPECT_FLOAT_EQ(item->cooldownImage->fillAmount(), 0.25f);
  item->SetCooldownEnabled(false);
  EXPECT_FALSE(item->cooldownObj->activeSelf());
  EXPECT_TRUE(item->bottomRightImage->enabled());
}

TEST(MergeItemTest, ItemEventRemovesEveryHandlerOfOneObjectOnly) {
  struct Listener : Component {
    int calls = 0;
    void Heard() { ++calls; }
    void AlsoHeard() { calls += 10; }
  };
  Harness h;
  // Both listeners sit on one game object, so removal has to go by component and not by the object
  // that holds it.
  GameObject* go = h.scene().CreateObject("Listeners");
  Listener* a = go->AddComponent<Listener>();
  Listener* b = go->AddComponent<Listener>();
  ItemEvent list;
  list.Add(a, &Listener::Heard);
  list.Add(b, &Listener::Heard);
  list.Add(a, &Listener::AlsoHeard);
  list.Add(a, &Listener::Heard);
  list.Remove(a, &Listener::Heard);  // one of a's two Heard subscriptions
  // Still subscribed for a are one Heard and AlsoHeard. If either survived, a's count would tell
  // which: 1 for Heard, 10 for AlsoHeard, 11 for both.
  list.RemoveAllOf(a);
  list.Raise();
  EXPECT_EQ(a->calls, 0);
  EXPECT_EQ(b->calls, 1);
  EXPECT_EQ(list.SubscriberCount(), 1);
}

}  // namespace
