/*
 * Checks the data pieces an item entry carries: generators, limited generators and consumables.
 * Each piece is handed a host and calls the host method for its own kind, passing itself along, so
 * code that walks an entry's components need not know their types. RecordingItem plays the host
 * and notes the calls. The other tests cover the generator's stored numbers and the energy event a
 * consumable raises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"

namespace {
// Records which behaviour each piece of data asked for, and with what.
class RecordingItem : public MergeItemComponentHost {
 public:
  // Keeps only the address, so the test can check that the very same object was passed; the data
  // has to outlive this recorder.
  void AddGenerator(const MergeItemGeneratorBase& data) override {
    added.push_back("generator");
    generator = &data;
  }
  void AddLimitedGenerator(const MergeItemLimitedGeneratorBase&) override { added.push_back("chest"); }
  void AddConsumable(const MergeItemConsumableBase& data) override {
    added.push_back("consumable");
    consumable = &data;
  }

  std::vector<std::string> added;
  const MergeItemGeneratorBase* generator = nullptr;
  const MergeItemConsumableBase* consumable = nullptr;
};

TEST(MergeItemComponentTest, EachKindAsksForItsOwnBehaviourInEntryOrder) {
  MergeItemBase entry;
  auto generator =
      std::make_shared<MergeItemGeneratorBase>(std::vector<ItemProbPair>{{"Crystal", 1, 1.0f}}, 3, 30.0f);
  auto energy = std::make_shared<MergeItemConsumableBase>(5);
  // The order differs from the order of creation above and of the host's methods, so the recorded
  // list can only match if the components are visited as listed.
  entry.components = {energy, std::make_shared<MergeItemLimitedGeneratorBase>(), generator};

  RecordingItem item;
  // The call is virtual on the component's side, and the component picks the host method, so no
  // type check is needed here.
  for (const auto& component : entry.components) component->AddComponent(item);

  EXPECT_EQ(item.added, (std::vector<std::string>{"consumable", "chest", "generator"}));
  EXPECT_EQ(item.generator, generator.get());
  EXPECT_EQ(item.consumable, energy.get());
}

TEST(MergeItemComponentTest, GeneratorKeepsItsTableAndNumbers) {
  // The arguments are the table, the most items generated, the cooldown and the energy required.
  MergeItemGeneratorBase generator({{"Crystal", 1, 0.75f}, {"Crystal", 2, 0.25f}}, 8, 60.5f, 2);
  ASSERT_EQ(generator.GetItemProbPairs().size(), 2u);
  EXPECT_EQ(generator.GetItemProbPairs()[1].level, 2);
  EXPECT_FLOAT_EQ(generator.GetItemProbPairs()[1].prob, 0.25f);
  EXPECT_EQ(generator.GetMaxGenerated(), 8);
  EXPECT_FLOAT_EQ(generator.GetCooldownTime(), 60.5f);
  EXPECT_EQ(generator.GetReqEnergy(), 2);
  // One energy per produced item unless the data says otherwise.
  EXPECT_EQ(MergeItemGeneratorBase({}, 1, 0).GetReqEnergy(), 1);
}

TEST(MergeItemConsumableBaseTest, ConsumeRaisesTheEnergyAmount) {
  MergeItemConsumableBase battery(8);
  Event<int> energyAddEvent;
  battery.Consume(energyAddEvent);  // no listener: nothing to do, nothing breaks

  std::vector<int> received;
  energyAddEvent.Subscribe([&](int amount) { received.push_back(amount); });
  battery.Consume(energyAddEvent);
  // A single 8 is expected: the first Consume ran before the subscription, and an event does not
  // replay earlier raises to a new listener.
  EXPECT_EQ(received, std::vector<int>{8});
}
}  // namespace
