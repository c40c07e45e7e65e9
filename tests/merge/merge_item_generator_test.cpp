/*
 * Drives a generator item from its weighted draw to its saved record. The first tests give
 * PickPair fixed draws; the others activate a generator through a PlayHarness and compare board,
 * energy, log, display and save. A cycle of productions spends energy and ends in a cooldown,
 * which periodic checks measure against the harness clock. That clock stands still unless a test
 * advances it or makes it follow the simulation. Calling Launch again plays the part of a restart,
 * so values meant to be loaded must be in settings or the save before it.
 */
#include "merge/merge_item_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/core/random.h"
#include "play_fixture.h"

namespace {

using namespace play_test;
using Names = std::vector<std::string>;

// The draw walk ---------------------------------------------------------------------------

struct DrawCase {
  std::vector<float> weights;
  float draw;
  int picked;  // index into the table
};

class PickPairTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PickPairTest, WalksTheTableInOrder) {
  const DrawCase& c = GetParam();
  std::vector<ItemProbPair> table;
  // The names differ only to keep the pairs apart; the pick is identified by its place in the
  // table.
  for (size_t i = 0; i < c.weights.size(); ++i) table.push_back({"Chain" + std::to_string(i), 1, c.weights[i]});
  const ItemProbPair* pick = MergeItemGenerator::PickPair(table, c.draw);
  ASSERT_NE(pick, nullptr);
  // The pick points into the table itself, so subtracting the table's start gives the index, and
  // the table has to outlive the pick.
  EXPECT_EQ(pick - table.data(), c.picked) << "draw " << c.draw;
}

INSTANTIATE_TEST_SUITE_P(
    HalfAndHalf, PickPairTest,
    ::testing::Values(DrawCase{{0.5f, 0.5f}, 0.0f, 0}, DrawCase{{0.5f, 0.5f}, 0.25f, 0},
                      DrawCase{{0.5f, 0.5f}, 0.5f, 0}, DrawCase{{0.5f, 0.5f}, 0.5001f, 1},
                      DrawCase{{0.5f, 0.5f}, 0.75f, 1}, DrawCase{{0.5f, 0.5f}, 1.0f, 1},
                      // Above the weights' sum the walk falls back to the first pair.
                      DrawCase{{0.5f, 0.5f}, 1.0001f, 0}, DrawCase{{0.5f, 0.5f}, 1.01f, 0}));

// The running sums are 0.2, 0.5 and 1.1. The highest draw, 1.01, stays below the last sum, so
// nothing falls back to the first pair, and the third pair gets a little less than its weight of
// 0.6.
INSTANTIATE_TEST_SUITE_P(
    SumAboveOne, PickPairTest,
    ::testing::Values(DrawCase{{0.2f, 0.3f, 0.6f}, 0.0f, 0}, DrawCase{{0.2f, 0.3f, 0.6f}, 0.2f, 0},
                      DrawCase{{0.2f, 0.3f, 0.6f}, 0.21f, 1}, DrawCase{{0.2f, 0.3f, 0.6f}, 0.5f, 1},
                      // The third pair only for draws above 0.5, all the way up to 1.01.
                      DrawCase{{0.2f, 0.3f, 0.6f}, 0.51f, 2}, DrawCase{{0.2f, 0.3f, 0.6f}, 1.0f, 2},
                      DrawCase{{0.2f, 0.3f, 0.6f}, 1.01f, 2}));

// With no first pair to fall back to, the result is null, which callers have to handle.
TEST(PickPairTest, AnEmptyTablePicksNothing) { EXPECT_EQ(MergeItemGenerator::PickPair({}, 0.3f), nullptr); }

// Helpers -----------------------------------------------------------------------------------

/// "chain level" of the item on each tile, row-major ("" for an empty tile).
Names BoardItems(PlayHarness& h) {
  Names items;
  for (Tile* tile : h.built.tiles) items.push_back(ItemOn(tile));
  return items;
}

/// The packed form of a local time: its UTC ticks with kind bits 2 (bit 63 set).
std::int64_t PackedLocal(DateTime local, int utcOffsetSeconds) {
  // The offset is taken off to reach UTC: a local 01:00 at an offset of 3600 seconds packs as
  // midnight.
  const std::uint64_t utcTicks = local.Ticks() - std::int64_t{utcOffsetSeconds} * DateTime::kTicksPerSecond;
  // The shift is done unsigned because 2 << 62 lands in bit 63, the sign bit of the signed result.
  // Tick counts stay below bit 62, so the kind bits do not overlap them.
  return static_cast<std::int64_t>(utcTicks | (std::uint64_t{2} << 62));
}

/// The first generator record of the item at the first board record.
Json& FirstGeneratorRecord(Json& saved) { return saved["itemSaveObjs"][0]["componentSaveObjs"][0]; }

/// A seed whose first Range(0, 1.01) draw satisfies `wanted`.
template <class Wanted>
std::uint64_t SeedWhoseDraw(Wanted wanted) {
  // The search has no upper limit, so a condition that no draw can meet would loop forever. Draws
  // above 1.0 are about one in a hundred, which still takes few seeds. The seed predicts a
  // production only while that production's draw is the first one after seeding and uses the same
  // range.
  for (std::uint64_t seed = 1;; ++seed)
    if (wanted(Random(seed).Range(0.0f, MergeItemGenerator::kDrawCeiling))) return seed;
}

bool CooldownShown(MergeItem* item) { return item->cooldownObj->activeSelf(); }

/// Steps frames while `generator` cools down, at most `limit` real seconds; the real
/// seconds that took.
double SecondsUntilReady(PlayHarness& h, const MergeItemGenerator& generator, double limit) {
  // The limit turns a cooldown that does not end into a failed expectation instead of a hang.
  // Running out of time returns normally too, so callers check the result or IsOnCooldown
  // afterwards.
  const double start = h.engine.time().unscaledTime;
  while (generator.IsOnCooldown() && h.engine.time().unscaledTime - start < limit) h.Step();
  return h.engine.time().unscaledTime - start;
}

/// The cooldown checks come every tenth of a second, rounded up to whole frames.
constexpr double kCheckLatency = MergeItemGenerator::kCooldownCheckInterval + 2 * Harness::kFrame;

// Production ------------------------------------------------------------------------------

TEST(MergeItemGeneratorTest, ProductionDrawsFromTheEngineRandomOverZeroTo1_01) {
  PlayHarness h(OpenBoardWith(1, 4, {{0, 0, "Spring", 1}}));
  h.Launch();
  // One draw in each stretch of the walk over Gem 0.5 / Rock 0.5, the last above 1.
  const std::uint64_t seeds[] = {SeedWhoseDraw([](float r) { return r <= 0.5f; }),
                                 SeedWhoseDraw([](float r) { return r > 0.5f && r <= 1.0f; }),
                                 SeedWhoseDraw([](float r) { return r > 1.0f; })};
  for (std::uint64_t seed : seeds) {
    // Seeding again before every activation makes the production use the very draw that was
    // searched for.
    h.engine.random().Seed(seed);
    h.Activate(0, 0);
  }
  // The last item is a Gem because its draw lies above the weights' sum of 1.0 and falls back to
  // the first pair.
  EXPECT_EQ(BoardItems(h), (Names{"Spring 1", "Gem 1", "Rock 1", "Gem 1"}));
}

TEST(MergeItemGeneratorTest, ACrashAnywhereInAProductionKeepsTheEnergySpentWithTheItemItBought) {
  const std::uint64_t gemSeed = SeedWhoseDraw([](float r) { return r <= 0.5f; });
  AtEveryCrashPoint([] { return Launched(OpenBoardWith(1, 3, {{0, 0, "Spring", 1}})); },
                    [&](PlayHarness& h) {
                      // Seeded within the action so that a run up to any crash point buys the same
                      // Gem that the expected state names.
                      h.engine.random().Seed(gemSeed);
                      h.Activate(0, 0);
                    },
                    [](Storage& next, bool toTheEnd) {
                      // Energy spent without the Gem, or a Gem at full energy, matches neither of
                      // the two states and fails.
                      ExpectBeforeOrAfter(Saved(next), SavedPlay{{"Spring 1"}, kMaxEnergy},
                                          SavedPlay{{"Spring 1", "Gem 1"}, kMaxEnergy - kSpringCost}, toTheEnd);
                    });
}

TEST(MergeItemGeneratorTest, EachProductionSpendsEnergyAndTheLastOfTheCycleStartsTheCooldown) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  LogCapture log;
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  MergeItem* item = h.ItemAt(0, 0);
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(generator->GetItemProbPairs().size(), 2u);
  EXPECT_EQ(generator->GetItemProbPairs()[1].name, "Rock");
  EXPECT_EQ(generator->GetMaxGenerated(), kSpringCycle);
  EXPECT_EQ(generator->GetCooldownTime(), kSpringCooldown);
  EXPECT_EQ(generator->GetReqEnergy(), kSpringCost);
  EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle);

  for (int i = 1; i <= kSpringCycle; ++i) {
    h.Activate(0, 0);
    EXPECT_EQ(h.energy->totalEnergy(), kMaxEnergy - i * kSpringCost);
    EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle - i);
    // The generator occupies a tile as well, hence the extra one: after the second production the
    // board holds three items.
    EXPECT_EQ(h.board().itemsInBoard.size(), static_cast<size_t>(1 + i));
    // The flag has to turn true with the last production itself, not with the next activation.
    EXPECT_EQ(generator->IsOnCooldown(), i == kSpringCycle) << "after production " << i;
  }
  EXPECT_EQ(log.CountWarning(Played("Generate")), kSpringCycle);
  EXPECT_TRUE(CooldownShown(item));
  EXPECT_FALSE(item->bottomRightImage->enabled()) << "the badge gives way to the cooldown display";
  // An exact comparison works because the clock has not moved since the start of the test.
  EXPECT_EQ(generator->GetCooldownStartTime(), TestStartTime());

  // Cleared so that the next check sees just the refused activation, without the production sounds
  // before it.
  log.Clear();
  h.Activate(0, 0);
  EXPECT_EQ(log.Warnings(), (Names{"Generator On Cooldown"}));
  EXPECT_EQ(h.cooldownCount, 1);
  EXPECT_EQ(h.board().itemsInBoard.size(), 4u) << "nothing is produced while cooling down";
  EXPECT_EQ(h.energy->totalEnergy(), kMaxEnergy - kSpringCycle * kSpringCost);
}

TEST(MergeItemGeneratorTest, ItShowsTheProductionsLeftThenHowLongUntilItIsReady) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  // Without this the wall clock would stand still while frames are stepped, and the countdown with
  // it.
  h.clock.SetFollowsSimulation(true);
  h.Launch();
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  MergeItem* item = h.ItemAt(0, 0);
  struct Shown {
    std::string state, charges;
    bool chargesShown;
    std::string readyIn;
  };
  auto shown = [&] {
    return Shown{generator->StateText(), item->chargesLabel->text, item->chargesObj->activeSelf(),
                 item->cooldownLabel->text};
  };
  auto expect = [&](const Shown& want, const char* when) {
    SCOPED_TRACE(when);
    const Shown got = shown();
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.chargesShown, want.chargesShown);
    // While the charges are hidden their label may hold any text, so the empty string given in
    // those cases is not compared.
    if (want.chargesShown) EXPECT_EQ(got.charges, want.charges);
    EXPECT_EQ(got.readyIn, want.readyIn);
  };
  expect({"3 of 3 left before cooldown", "×3", true, ""}, "fresh");
  h.Activate(0, 0);
  expect({"2 of 3 left before cooldown", "×2", true, ""}, "after one production");
  h.Activate(0, 0);
  h.Activate(0, 0);
  expect({"Ready in 1:00", "", false, "Ready in\n1:00"}, "as the cooldown starts");
  // About 44.5 of the 60 seconds remain and read as 0:45, so the remaining time is not cut down to
  // whole seconds. The half second keeps the reading clear of a whole-second boundary despite the
  // delay between checks.
  h.StepSeconds(15.5);
  expect({"Ready in 0:45", "", false, "Ready in\n0:45"}, "a quarter of the way");
  SecondsUntilReady(h, *generator, kSpringCooldown);
  expect({"3 of 3 left before cooldown", "×3", true, ""}, "ready again");
}

TEST(MergeItemGeneratorTest, CooldownRunsOnTheWallClockAndEndsAtTheFirstCheckPastIt) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.clock.SetFollowsSimulation(true);
  h.Launch();
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  MergeItem* item = h.ItemAt(0, 0);
  for (int i = 0; i < kSpringCycle; ++i) h.Activate(0, 0);
  ASSERT_TRUE(generator->IsOnCooldown());
  // Read while the cooldown runs, as the measurement after its end needs this start.
  const DateTime started = generator->GetCooldownStartTime();

  LogCapture log;
  h.StepSeconds(kSpringCooldown / 2);
  EXPECT_TRUE(generator->IsOnCooldown());
  // The tolerance of 0.01 is 0.6 seconds of a 60 second cooldown, enough to cover the delay of the
  // latest check.
  EXPECT_NEAR(item->cooldownImage->fillAmount(), 0.5f, 0.01f);
  ASSERT_FALSE(log.Infos().empty());
  // The newest info line has to begin with the number, or std::stod throws; another info message
  // logged after the check would break this.
  EXPECT_NEAR(std::stod(log.Infos().back()), kSpringCooldown / 2, kCheckLatency) << "each check logs the elapsed seconds";

  SecondsUntilReady(h, *generator, kSpringCooldown);
  const double cooledFor = h.clock.NowLocal() - started;
  // The lower bound rules out an early end; the upper one allows for the wait until the next
  // check.
  EXPECT_GE(cooledFor, kSpringCooldown);
  EXPECT_LE(cooledFor, kSpringCooldown + kCheckLatency);
  EXPECT_FALSE(generator->IsOnCooldown());
  EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle);
  EXPECT_FALSE(CooldownShown(item));
  EXPECT_TRUE(item->bottomRightImage->enabled());

  h.Activate(0, 0);
  // The generator, three items from the first cycle and one new item make five, which the six
  // tiles can hold.
  EXPECT_EQ(h.board().itemsInBoard.size(), 5u) << "ready again";
}

TEST(MergeItemGeneratorTest, ACooldownThatExpiredWhileClosedEndsSoonAfterTheNextStart) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  for (int i = 0; i < kSpringCycle; ++i) h.Activate(0, 0);
  ASSERT_TRUE(h.BehaviourAt<MergeItemGenerator>(0, 0)->IsOnCooldown());

  // Closed for half the cooldown: still cooling down after the restart.
  h.clock.Advance(kSpringCooldown / 2);
  h.Launch();
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  ASSERT_NE(generator, nullptr);
  // Two check intervals, so at least one check has had the chance to end the cooldown wrongly.
  h.StepSeconds(0.2);
  EXPECT_TRUE(generator->IsOnCooldown());
  // Loading keeps the original start; restarting the cooldown at launch would show a later time
  // here.
  EXPECT_EQ(generator->GetCooldownStartTime(), TestStartTime());
  EXPECT_TRUE(CooldownShown(h.ItemAt(0, 0)));

  // Closed again until past its end.
  h.clock.Advance(kSpringCooldown / 2 + 1);
  h.Launch();
  // Looked up again after the restart, since the earlier pointer belongs to the previous run.
  generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  // The clock stands still here, at 61 seconds past the start (30 + 31), so the end comes from the
  // stored time and not from the frames stepped.
  EXPECT_LE(SecondsUntilReady(h, *generator, 1), kCheckLatency);
  EXPECT_FALSE(generator->IsOnCooldown());
  EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle);
  EXPECT_FALSE(CooldownShown(h.ItemAt(0, 0)));

  LogCapture log;
  h.Activate(0, 0);
  EXPECT_EQ(log.CountWarning(Played("Generate")), 1);
}

TEST(MergeItemGeneratorTest, ACooldownThatExpiredInTheStackEndsSoonAfterTheItemIsTaken) {
  BoardContent content = OpenBoard(1, 2);
  content.stackItems = {{0, 0, "Spring", 1}};
  PlayHarness h(content);
  h.Launch();
  // The first Launch wrote the save that is edited here; the second one loads the result.
  h.EditSave([&](Json& saved) {
    Json& record = saved["stackItemSaveObjs"][0]["componentSaveObjs"][0];
    record["isOnCooldown"] = true;
    // The start lies 65 seconds back, 5 more than the cooldown lasts. Packing with offset 0 relies
    // on the harness clock running at UTC.
    record["cooldownStartTimeBinary"] = PackedLocal(TestStartTime().AddSeconds(-kSpringCooldown - 5), 0);
  });
  h.Launch();
  MergeItem* waiting = h.stack().LookAtTop();
  auto* generator = waiting->GetComponent<MergeItemGenerator>();
  ASSERT_NE(generator, nullptr);
  // Long enough for about ten checks, so a watched generator would have become ready by now.
  h.StepSeconds(1);
  EXPECT_TRUE(generator->IsOnCooldown()) << "a hidden item is not watched";

  // Tapping the stack moves the item to the board; the generator pointer taken beforehand is used
  // on, so it has to be the same object that moves.
  h.board().ItemStackTapHandler();
  EXPECT_LE(SecondsUntilReady(h, *generator, 1), kCheckLatency);
  EXPECT_FALSE(generator->IsOnCooldown());
  EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle);
}

TEST(MergeItemGeneratorTest, AClockSetBackDoesNotStretchTheCooldown) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  for (int i = 0; i < kSpringCycle; ++i) h.Activate(0, 0);

  // The stored start is now an hour ahead. Taken literally, the elapsed time would begin at -3600
  // seconds and the cooldown would last 3660 seconds instead of 60.
  h.clock.Advance(-3600);
  h.clock.SetFollowsSimulation(true);
  h.Launch();
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  h.StepSeconds(kSpringCooldown - 1);
  EXPECT_TRUE(generator->IsOnCooldown());
  // Brings the total to 60.2 seconds, just past one full cooldown plus the wait for a check.
  h.StepSeconds(1.2);
  EXPECT_FALSE(generator->IsOnCooldown()) << "counted from the first check, not from an hour ahead";
}

TEST(MergeItemGeneratorTest, ACooldownRunningPastTheEndOfTheCalendarStillEnds) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  // Thirty seconds before the last moment a DateTime can hold, so the start plus 60 seconds cannot
  // be represented.
  h.clock.SetNowLocal(DateTime(9999, 12, 31, 23, 59, 30, DateTimeKind::Local));
  h.clock.SetFollowsSimulation(true);
  h.Launch();
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  for (int i = 0; i < kSpringCycle; ++i) h.Activate(0, 0);
  ASSERT_TRUE(generator->IsOnCooldown());
  // The calendar ends half-way through; the cooldown starts over from there at worst.
  h.StepSeconds(2 * kSpringCooldown + 1);
  // At worst 30 seconds pass before the calendar ends and a full 60 after it, well within the 121
  // stepped.
  EXPECT_FALSE(generator->IsOnCooldown());
}

TEST(MergeItemGeneratorTest, AFullBoardCostsNoEnergyAndNoProduction) {
  // The Rock is there to fill the second tile, leaving no room for a product.
  PlayHarness h(OpenBoardWith(1, 2, {{0, 0, "Spring", 1}, {0, 1, "Rock", 1}}));
  h.Launch();
  LogCapture log;
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);

  h.Activate(0, 0);
  EXPECT_EQ(h.boardFullCount, 1);
  // The full board is found before anything is paid or counted, which is why sound, energy and
  // remaining items are all untouched.
  EXPECT_EQ(log.Warnings(), (Names{"No Empty Tile Found"})) << "and no sound";
  EXPECT_EQ(h.energy->totalEnergy(), kMaxEnergy);
  EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle);
  EXPECT_FALSE(generator->IsOnCooldown());
}

TEST(MergeItemGeneratorTest, TooLittleEnergyIsReportedAndTheBoardIsStillSaved) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  // One short of the price, the closest total that must still be refused.
  h.settings.SetInt("totalEnergy", kSpringCost - 1);
  h.Launch();
  // Removing the file written during Launch means that its presence at the end can only come from
  // the activation. The assertion also confirms that there was a file to remove.
  ASSERT_TRUE(h.storage.Remove(MergeBoard::saveFileName));
  LogCapture log;

  h.Activate(0, 0);
  EXPECT_EQ(log.Warnings(), (Names{"Not Enough Energy"}));
  EXPECT_EQ(h.notEnoughCount, 1);
  EXPECT_EQ(h.energy->totalEnergy(), kSpringCost - 1);
  EXPECT_EQ(h.board().itemsInBoard.size(), 1u);
  EXPECT_EQ(h.BehaviourAt<MergeItemGenerator>(0, 0)->GetRemainingItems(), kSpringCycle);
  EXPECT_TRUE(h.storage.Exists(MergeBoard::saveFileName));
}

TEST(MergeItemGeneratorTest, AnEmptyTableWarnsAndProducesNothing) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Well", 1}}));
  h.Launch();
  // As with too little energy, the save is removed first to show that a failed activation writes
  // it again.
  ASSERT_TRUE(h.storage.Remove(MergeBoard::saveFileName));
  LogCapture log;

  h.Activate(0, 0);
  EXPECT_EQ(log.Warnings(), (Names{"Generator is missing item prob pairs"}));
  EXPECT_EQ(h.board().itemsInBoard.size(), 1u);
  EXPECT_EQ(h.energy->totalEnergy(), kMaxEnergy);
  EXPECT_TRUE(h.storage.Exists(MergeBoard::saveFileName));
}

TEST(MergeItemGeneratorTest, ActivatingAUsedUpCycleStartsTheCooldownAtOnce) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.Launch();
  // Play does not reach this state by itself, because the production that uses up the cycle also
  // starts the cooldown; it has to be written into the save.
  h.EditSave([](Json& saved) { FirstGeneratorRecord(saved)["remainingItems"] = 0; });
  h.Launch();
  auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
  ASSERT_EQ(generator->GetRemainingItems(), 0);
  ASSERT_FALSE(generator->IsOnCooldown());
  // Moves the clock on so that a cooldown started by the activation can be told from one started
  // at launch.
  h.clock.Advance(5);
  LogCapture log;

  h.Activate(0, 0);
  EXPECT_TRUE(generator->IsOnCooldown());
  EXPECT_EQ(generator->GetCooldownStartTime(), TestStartTime().AddSeconds(5));
  EXPECT_TRUE(CooldownShown(h.ItemAt(0, 0)));
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_EQ(h.board().itemsInBoard.size(), 1u);
  EXPECT_EQ(h.energy->totalEnergy(), kMaxEnergy);
  Json saved = h.SavedJson();
  // The new cooldown is already in the file, so closing right after the activation does not lose
  // it.
  EXPECT_EQ(FirstGeneratorRecord(saved)["isOnCooldown"], true);
}

// Saving and loading ---------------------------------------------------------------------

TEST(MergeItemGeneratorTest, ItsRecordKeepsCountFlagAndStartTimeToTheTick) {
  PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
  h.clock.SetUtcOffset(3600);
  // Seven decimals reach down to single ticks of 100 nanoseconds, so a record that rounded to
  // seconds or milliseconds would show.
  h.clock.Advance(0.1234567);
  h.Launch();
  for (int i = 0; i < kSpringCycle; ++i) h.Activate(0, 0);
  const DateTime started = h.BehaviourAt<MergeItemGenerator>(0, 0)->GetCooldownStartTime();
  ASSERT_NE(started.Ticks() % DateTime::kTicksPerSecond, 0) << "the start must carry a fraction of a second";

  Json saved = h.SavedJson();
  // The record is a reference into the parsed save, which must stay alive while it is read.
  const Json& record = FirstGeneratorRecord(saved);
  EXPECT_EQ(record["$type"], "MergeItemGeneratorSaveObj");
  EXPECT_EQ(record["remainingItems"], 0);
  EXPECT_EQ(record["isOnCooldown"], true);
  EXPECT_EQ(record["isSaved"], true);
  EXPECT_EQ(record["cooldownStartTimeBinary"].get<std::int64_t>(), PackedLocal(started, 3600));
  EXPECT_LT(record["cooldownStartTimeBinary"].get<std::int64_t>(), 0) << "a local time has bit 63 set";

  h.Launch();
  auto* loaded = h.BehaviourAt<MergeItemGenerator>(0, 0);
  ASSERT_NE(loaded, nullptr);
  // Ticks are compared as local time, so this covers both removing the offset on saving and adding
  // it back on loading.
  EXPECT_EQ(loaded->GetCooldownStartTime().Ticks(), started.Ticks());
  EXPECT_EQ(loaded->GetRemainingItems(), 0);
  EXPECT_TRUE(loaded->IsOnCooldown());
  EXPECT_TRUE(CooldownShown(h.ItemAt(0, 0)));

  // Moved one zone east while closed: the same instant reads an hour later, so the cooldown
  // neither ends early nor stretches.
  h.clock.SetUtcOffset(7200);
  h.Launch();
  loaded = h.BehaviourAt<MergeItemGenerator>(0, 0);
  // The record holds a UTC instant, so one more hour of offset moves the local reading by 3600
  // seconds. Had the old local reading been kept, an hour would seem to have passed and the first
  // check would end the cooldown.
  EXPECT_EQ(loaded->GetCooldownStartTime().Ticks(), started.AddSeconds(3600).Ticks());
  h.StepSeconds(0.2);
  EXPECT_TRUE(loaded->IsOnCooldown());
}

TEST(MergeItemGeneratorTest, WhateverTheFileHoldsAsTheUnpackedStartTimeIsIgnored) {
  // None of these is the JSON object that the game itself writes in this field, so each has the
  // wrong type for it.
  for (const Json& held : {Json(nullptr), Json("x"), Json(5), Json::array({1, 2})}) {
    SCOPED_TRACE(held.dump());
    PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}, {0, 1, "Gem", 2}}));
    h.Launch();
    for (int i = 0; i < kSpringCycle; ++i) h.Activate(0, 0);
    const DateTime started = h.BehaviourAt<MergeItemGenerator>(0, 0)->GetCooldownStartTime();
    h.EditSave([&held](Json& saved) { FirstGeneratorRecord(saved)["cooldownStartTime"] = held; });

    LogCapture log;
    h.Launch();
    EXPECT_EQ(log.Warnings(), Names{});
    // The Gem's record comes after the altered one; loading it shows that the odd value does not
    // cost the items behind it.
    EXPECT_EQ(ItemOn(h.At(0, 1)), "Gem 2");
    auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(generator->IsOnCooldown());
    EXPECT_EQ(generator->GetCooldownStartTime().Ticks(), started.Ticks()) << "the packed form keeps the time";
    Json saved = h.SavedJson();
    EXPECT_EQ(FirstGeneratorRecord(saved)["cooldownStartTime"], Json::object()) << "written as ever";
  }
}

TEST(MergeItemGeneratorTest, WithoutAUsableRecordItStartsFresh) {
  // The edits capture nothing, which lets the lambdas convert to plain function pointers.
  const struct {
    const char* name;
    void (*edit)(Json&);
  } cases[] = {
      {"flag false", [](Json& saved) { FirstGeneratorRecord(saved)["isSaved"] = false; }},
      {"no record", [](Json& saved) { saved["itemSaveObjs"][0]["componentSaveObjs"] = Json::array(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayHarness h(OpenBoardWith(2, 3, {{0, 0, "Spring", 1}}));
    h.Launch();
    // First gives the record values unlike a fresh generator's, one item left and cooling down, so
    // that a full cycle afterwards proves they were not used. This edit has to precede the case's
    // own, since one case removes the record it writes to.
    h.EditSave([](Json& saved) {
      Json& record = FirstGeneratorRecord(saved);
      record["remainingItems"] = 1;
      record["isOnCooldown"] = true;
    });
    h.EditSave(c.edit);
    LogCapture log;
    h.Launch();
    auto* generator = h.BehaviourAt<MergeItemGenerator>(0, 0);
    EXPECT_TRUE(log.HasInfo("Not Saved"));
    EXPECT_EQ(generator->GetRemainingItems(), kSpringCycle);
    EXPECT_FALSE(generator->IsOnCooldown());
    EXPECT_FALSE(CooldownShown(h.ItemAt(0, 0)));
  }
}

}  // namespace
