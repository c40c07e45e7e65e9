/*
 * Exercises how EnergyManager spends, adds and regenerates energy, stores its state and copes with
 * clock changes. A test seeds the settings and the clock first, because the store reads both in
 * its first frame; Started or MakeIn then builds the store with the fixture's handlers attached,
 * and a step starts it. Time moves in two ways: clock.Advance jumps the wall clock at a stroke, as
 * if the app had been closed or in the background, while SetFollowsSimulation lets it run along
 * with the stepped frames. Tests that loop over cases build a fresh Harness for each case but
 * still share the fixture's records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "merge/energy_manager.h"

namespace {

// The date is that of the harness's start time, 12:00:00, so At(12, 0, 10) is one default restore
// period after a store's first frame.
DateTime At(int hour, int minute, int second) { return DateTime(2026, 12, 23, hour, minute, second, DateTimeKind::Local); }

// Builds energy stores the way the scene builder does and records what they tell the views.
struct EnergyTest : ::testing::Test {
  // Stepping frames leaves its clock where it is unless a test calls SetFollowsSimulation, which
  // is what lets exact times such as 12:00:10 be compared.
  Harness h;
  LogCapture log;
  std::vector<int> amounts;
  // Texts from every store built in the test land here, so a test that builds several clears it
  // first or looks only at the last entry.
  std::vector<std::string> timers;
  int usedCount = 0;
  int notEnoughCount = 0;

  // Limits and handlers are set before the scene is stepped, so the first amount and timer text
  // the store raises are recorded too. The scene owns the returned store; the pointer is dead once
  // its object is destroyed.
  EnergyManager* MakeIn(Scene& scene, int maxEnergy = 20, int restoreDuration = 10) {
    auto* energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
    energy->maxEnergy = maxEnergy;
    energy->restoreDuration = restoreDuration;
    energy->energyUpdatedEvent.Subscribe([this](int amount, float duration) {
      amounts.push_back(amount);
      // Runs on every amount update, so any test that changes the total also checks the duration
      // handed to the views.
      EXPECT_FLOAT_EQ(duration, 0.2f);
    });
    energy->timerUpdatedEvent.Subscribe([this](const std::string& text) { timers.push_back(text); });
    energy->energyUsedEvent.Subscribe([this] { ++usedCount; });
    energy->notEnoughEnergyEvent.Subscribe([this] { ++notEnoughCount; });
    return energy;
  }
  /// A store that has had its first frame.
  EnergyManager* Started(int maxEnergy = 20, int restoreDuration = 10) {
    EnergyManager* energy = MakeIn(h.scene(), maxEnergy, restoreDuration);
    h.Step();
    return energy;
  }

  /// Stored settings as a previous session left them; nullopt leaves a key out.
  void Store(int total, std::optional<std::string> next, std::optional<std::string> last) {
    h.settings.SetInt("totalEnergy", total);
    if (next) h.settings.SetString("nextEnergyTime", *next);
    if (last) h.settings.SetString("lastAddedTime", *last);
  }
  void ExpectStored(int total, DateTime next) {
    EXPECT_EQ(h.settings.GetInt("totalEnergy"), total);
    // The comparison is on the stored text, which holds whole seconds; a difference in the
    // fraction would not show here.
    EXPECT_EQ(h.settings.GetString("nextEnergyTime"), next.ToString());
  }
};

// Without a stored total the store begins at maxEnergy. The whole vectors are compared, so raising
// the amount or the text twice during the start would fail.
TEST_F(EnergyTest, FreshInstallStartsFullWithBothTimesNow) {
  EnergyManager* energy = Started();
  EXPECT_EQ(EnergyManager::Instance(), energy);
  EXPECT_EQ(energy->totalEnergy(), 20);
  EXPECT_EQ(energy->nextEnergyTime(), TestStartTime());
  EXPECT_EQ(energy->lastAddedTime(), TestStartTime());
  EXPECT_FALSE(energy->restoring());
  EXPECT_EQ(h.engine.routines().RunningCount(), 0) << "the run must end at once when full";
  EXPECT_EQ(amounts, (std::vector<int>{20}));
  EXPECT_EQ(timers, (std::vector<std::string>{"Full"}));
  EXPECT_TRUE(log.Warnings().empty());
}

// The first spend from full sets the next unit one period ahead, 12:00:00 + 10 s = 12:00:10. The
// second spend must leave that time alone, or every spend would put the unit off again.
TEST_F(EnergyTest, SpendingFromFullStoresTheAmountAndStartsTheSchedule) {
  EnergyManager* energy = Started();
  energy->UseEnergy(3);
  EXPECT_EQ(energy->totalEnergy(), 17);
  EXPECT_EQ(usedCount, 1);
  EXPECT_TRUE(energy->restoring());
  EXPECT_EQ(energy->nextEnergyTime(), At(12, 0, 10));
  ExpectStored(17, At(12, 0, 10));

  energy->UseEnergy(2);  // while regenerating: the schedule stays
  EXPECT_EQ(energy->totalEnergy(), 15);
  EXPECT_EQ(usedCount, 2);
  ExpectStored(15, At(12, 0, 10));
}

// The limits are inclusive: spending 5 of 5 leaves 0 and is allowed. Spending 0 is allowed as well
// and still raises energyUsedEvent once.
TEST_F(EnergyTest, SpendingIsRefusedOnlyBeyondTheAmount) {
  struct Case {
    int total;
    int spend;
    bool allowed;
  };
  for (const Case c : {Case{5, 6, false}, Case{0, 1, false}, Case{5, 5, true}, Case{5, 0, true}}) {
    // The handlers count into the fixture, not into the harness of one case, so the count has to
    // start over here.
    usedCount = 0;
    Harness fresh;
    fresh.settings.SetInt("totalEnergy", c.total);
    EnergyManager* energy = MakeIn(fresh.scene());
    fresh.Step();
    const int after = c.allowed ? c.total - c.spend : c.total;
    EXPECT_EQ(energy->HasSufficientEnergy(c.spend), c.allowed) << c.total << " - " << c.spend;
    energy->UseEnergy(c.spend);
    EXPECT_EQ(energy->totalEnergy(), after) << c.total << " - " << c.spend;
    EXPECT_EQ(fresh.settings.GetInt("totalEnergy"), after);
    EXPECT_EQ(usedCount, c.allowed ? 1 : 0) << c.total << " - " << c.spend << ": a refused spend raises nothing";
  }
}

TEST_F(EnergyTest, NotEnoughEnergyRaisesItsEventAndIsHarmlessWithoutSubscribers) {
  EnergyManager* energy = Started();
  energy->NotEnoughEnergy();
  EXPECT_EQ(notEnoughCount, 1);
  // This drops the fixture's counting handler, so the next call raises the event with no one
  // listening.
  energy->notEnoughEnergyEvent.Clear();
  energy->NotEnoughEnergy();
  EXPECT_EQ(energy->totalEnergy(), 20);
}

// AddEnergy may pass the maximum: 20 + 5 = 25. The 30 simulated seconds cover three restore
// periods, in which regeneration must neither add units nor trim the total back to 20.
TEST_F(EnergyTest, AddingIsUncappedAndKeepsRegenerationOff) {
  h.clock.SetFollowsSimulation(true);
  EnergyManager* energy = Started();
  energy->AddEnergy(5);
  EXPECT_EQ(energy->totalEnergy(), 25);
  EXPECT_EQ(amounts.back(), 25);
  EXPECT_EQ(h.settings.GetInt("totalEnergy"), 25);
  h.StepSeconds(30);
  EXPECT_EQ(energy->totalEnergy(), 25);
  EXPECT_FALSE(energy->restoring());
  EXPECT_EQ(energy->CountdownText(), "Full");
}

TEST_F(EnergyTest, AddingOrResettingUpToTheMaximumShowsFullAtOnce) {
  for (bool reset : {false, true}) {
    timers.clear();
    Harness fresh;
    fresh.settings.SetInt("totalEnergy", 12);
    EnergyManager* energy = MakeIn(fresh.scene());
    fresh.Step();
    // Guards the check below: if the text were already "Full" here, it would not show that the
    // call raised it.
    ASSERT_NE(timers.back(), "Full");
    if (reset) {
      energy->ResetEnergy();
    } else {
      energy->AddEnergy(8);
    }
    EXPECT_EQ(energy->totalEnergy(), 20);
    // Checked before another step, so the call itself must raise the text. The regeneration run
    // may take until the next step to end, which is why restoring() is read only after it.
    EXPECT_EQ(timers.back(), "Full") << (reset ? "ResetEnergy" : "AddEnergy");
    EXPECT_EQ(fresh.settings.GetInt("totalEnergy"), 20);
    fresh.Step();
    EXPECT_FALSE(energy->restoring());
  }
}

TEST_F(EnergyTest, CountdownRunsFromSpendingOneUntilFull) {
  h.clock.SetFollowsSimulation(true);
  EnergyManager* energy = Started();
  const DateTime spentAt = h.clock.NowLocal();
  energy->UseEnergy(1);
  h.Step();
  // One frame after the spend slightly less than 10 s remains, say 9.98, and dropping the fraction
  // gives 9.
  EXPECT_EQ(timers.back(), "00:09") << "seconds are truncated";
  EXPECT_EQ(energy->totalEnergy(), 19);

  h.StepSeconds(10);
  EXPECT_EQ(energy->totalEnergy(), 20);
  EXPECT_EQ(timers.back(), "Full");
  // Crediting the last unit still moves the schedule on by a period: the unit due at spentAt + 10
  // s is credited, so the next time reads spentAt + 20 s even though the store is full.
  EXPECT_EQ(energy->nextEnergyTime(), spentAt.AddSeconds(20));
  EXPECT_FALSE(energy->restoring());
}

// Minutes wrap at the hour: 4000 s is 66 min 40 s and shows as 06:40. Fractions are cut off, so
// 247 - 0.1 = 246.9 s shows as 04:06.
TEST_F(EnergyTest, CountdownShowsOnlyMinutesAndSecondsAndNothingBelowZero) {
  struct Case {
    int restoreDuration;
    double wait;
    const char* text;
  };
  // Overdue (the unit is credited at the next regeneration step) reads 00:00, not "00:-02".
  for (const Case c : {Case{10, 0, "00:10"}, Case{10, 3.5, "00:06"}, Case{247, 0.1, "04:06"},
                       Case{4000, 0, "06:40"}, Case{4000, 1800.5, "36:39"}, Case{10, 10.5, "00:00"},
                       Case{10, 72, "00:00"}}) {
    Harness fresh;
    EnergyManager* energy = MakeIn(fresh.scene(), 20, c.restoreDuration);
    fresh.Step();
    energy->UseEnergy(1);
    // No frame is stepped after this, so an overdue unit stays uncredited and the text is read
    // with the due time already past.
    fresh.clock.Advance(c.wait);
    EXPECT_EQ(energy->CountdownText(), c.text) << c.restoreDuration << " s, after " << c.wait;
  }
}

// At its start the store credits one unit for each due time already past, one period apart, until
// it is full. A due time equal to now does not count yet.
TEST_F(EnergyTest, StartCatchesUpOnTheFixedSchedule) {
  struct Case {
    int total;
    const char* next;
    const char* last;
    const char* now;
    int expectedTotal;
    // Null leaves the next time unchecked.
    const char* expectedNext;
  };
  // In the last case the unit due at 12:00:20 is credited first; the schedule then continues from
  // the last credit at 12:00:35, giving units at 12:00:45 and 12:00:55. That makes 15 + 3 = 18,
  // with the next due at 12:01:05. In the case of a closed day 8640 periods have passed, yet the
  // total stops at 20.
  const Case cases[] = {
      {10, "2026-12-23 12:00:00", "2026-12-23 11:59:50", "2026-12-23 12:00:35", 14,
       "2026-12-23 12:00:40"},  // due 00, 10, 20, 30
      {18, "2026-12-23 12:00:00", "2026-12-23 11:59:50", "2026-12-23 12:00:35", 20,
       "2026-12-23 12:00:20"},  // the maximum comes first
      {10, "2026-12-23 12:00:00", "2026-12-23 11:59:50", "2026-12-23 12:00:00", 10,
       "2026-12-23 12:00:00"},  // due exactly now: not yet
      {10, "2026-12-23 12:00:00", "2026-12-23 11:59:50", "2026-12-23 11:59:58", 10, "2026-12-23 12:00:00"},
      {0, "2026-12-23 12:00:00", "2026-12-23 11:59:50", "2026-12-24 12:00:00", 20, nullptr},  // a day closed
      // After the first unit the schedule never runs earlier than the last credit.
      {15, "2026-12-23 12:00:20", "2026-12-23 12:00:35", "2026-12-23 12:01:00", 18, "2026-12-23 12:01:05"},
  };
  for (const Case& c : cases) {
    Harness fresh;
    fresh.settings.SetInt("totalEnergy", c.total);
    fresh.settings.SetString("nextEnergyTime", c.next);
    fresh.settings.SetString("lastAddedTime", c.last);
    fresh.clock.SetNowLocal(*DateTime::Parse(c.now));
    EnergyManager* energy = MakeIn(fresh.scene());
    fresh.Step();
    EXPECT_EQ(energy->totalEnergy(), c.expectedTotal) << c.now;
    EXPECT_EQ(fresh.settings.GetInt("totalEnergy", -1), c.expectedTotal) << c.now;
    if (c.expectedNext) {
      EXPECT_EQ(energy->nextEnergyTime().ToString(), c.expectedNext) << c.now;
    }
    EXPECT_EQ(energy->restoring(), c.expectedTotal < 20) << c.now;
  }
}

// The start credits the units due at 11:59:00 and 11:59:10, which leaves the schedule at 11:59:20,
// already past. If the spend kept that time, the next step would hand the unit straight back.
TEST_F(EnergyTest, SpendingInTheStepThatFillsUpRestartsTheSchedule) {
  Store(18, "2026-12-23 11:59:00", "2026-12-23 11:58:50");
  EnergyManager* energy = Started();
  ASSERT_EQ(energy->totalEnergy(), 20);
  energy->UseEnergy(1);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 19) << "refunded from the old schedule";
  EXPECT_EQ(energy->nextEnergyTime(), At(12, 0, 10));
}

// Two units spent at 12:00:00 are due at 12:00:10 and 12:00:20, so a restart at 12:00:35 finds
// both past and starts full.
TEST_F(EnergyTest, ClosedForThirtyFiveSecondsWithTwoMissingRestartsFull) {
  EnergyManager* energy = Started();
  energy->UseEnergy(2);
  h.Step();
  h.scene().Destroy(&energy->gameObject());
  h.Step();
  ASSERT_EQ(EnergyManager::Instance(), nullptr);

  h.clock.Advance(35);
  // Reads the same storage into new settings, so only values that were really saved reach the
  // second store, not those held in memory by h.settings.
  Settings reread(h.storage);  // what the next start finds on disk
  Engine restarted(h.clock, h.storage, reread, 1);
  timers.clear();
  EnergyManager* again = MakeIn(restarted.scene());
  restarted.Frame(Harness::kFrame);
  EXPECT_EQ(again->totalEnergy(), 20);
  EXPECT_EQ(timers.back(), "Full");
  EXPECT_EQ(reread.GetInt("totalEnergy"), 20);
  EXPECT_FALSE(again->restoring());
}

// The units come due 10 s and 20 s after the spend, so 15 s gives one credit. After the second the
// routine must end, not idle on at the maximum.
TEST_F(EnergyTest, RegenerationStopsAtTheMaximum) {
  h.clock.SetFollowsSimulation(true);
  EnergyManager* energy = Started();
  energy->UseEnergy(2);
  h.StepSeconds(15);
  EXPECT_EQ(energy->totalEnergy(), 19);
  EXPECT_EQ(h.settings.GetInt("totalEnergy"), 19) << "every credit is stored";
  h.StepSeconds(60);
  EXPECT_EQ(energy->totalEnergy(), 20);
  EXPECT_FALSE(energy->restoring());
  EXPECT_EQ(h.engine.routines().RunningCount(), 0);
  EXPECT_EQ(h.settings.GetInt("totalEnergy"), 20);
}

// 22 - 5 = 17 crosses from above the maximum to below it, and that crossing restarts the wait from
// the moment of the spend. The checks at 9.9 s and 10.1 s bracket the due time.
TEST_F(EnergyTest, SpendingFromAboveTheMaximumRestartsTheSchedule) {
  // A stale schedule from long ago must not credit the unit early.
  Store(22, "2026-12-23 11:00:00", "2026-12-23 10:59:50");
  h.clock.SetFollowsSimulation(true);
  EnergyManager* energy = Started();
  const DateTime spentAt = h.clock.NowLocal();
  energy->UseEnergy(5);
  EXPECT_EQ(energy->nextEnergyTime(), spentAt.AddSeconds(10));
  h.StepSeconds(9.9);
  EXPECT_EQ(energy->totalEnergy(), 17);
  h.StepSeconds(0.2);
  EXPECT_EQ(energy->totalEnergy(), 18);
}

// 25 - 3 = 22 is still above the maximum. Catching up on focus must leave a surplus alone; capping
// it would turn 22 into 20.
TEST_F(EnergyTest, SpendingThatStaysFullSurvivesAFocusReturn) {
  Store(25, std::nullopt, std::nullopt);
  EnergyManager* energy = Started();
  energy->UseEnergy(3);
  h.Step();
  h.engine.SetFocus(false);
  h.engine.SetFocus(true);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 22);
  EXPECT_EQ(h.settings.GetInt("totalEnergy"), 22);
}

// The units due at 12:00:10 and 12:00:20 pass during the 25 s away, so 17 becomes 19 and the
// schedule stands at 12:00:30.
TEST_F(EnergyTest, FocusReturnCatchesUpTimeSpentInTheBackground) {
  EnergyManager* energy = Started();
  energy->UseEnergy(3);
  h.Step();
  h.engine.SetFocus(false);
  h.clock.Advance(25);
  h.engine.SetFocus(true);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 19);
  EXPECT_EQ(energy->nextEnergyTime(), At(12, 0, 30));
  EXPECT_EQ(h.engine.routines().RunningCount(), 1) << "one run, not one per return";
}

// A missing or empty time is normal and stays silent, while unreadable text is warned about. 30
// February has the right form but is no real date, so it counts as unreadable.
TEST_F(EnergyTest, MissingEmptyAndUnreadableStoredTimesReadAsNow) {
  struct Case {
    std::optional<std::string> text;
    const char* warning;
  };
  const Case cases[] = {
      {std::nullopt, nullptr},
      {"", nullptr},
      {"tomorrow", "Stored time 'tomorrow' for nextEnergyTime is unreadable; using now"},
      {"2026-02-30 12:00:00", "Stored time '2026-02-30 12:00:00' for nextEnergyTime is unreadable; using now"},
  };
  for (const Case& c : cases) {
    // One capture for each case, made before the store starts, so the exact comparison sees that
    // case's warnings only.
    LogCapture caseLog;
    Harness fresh;
    fresh.settings.SetInt("totalEnergy", 15);
    if (c.text) fresh.settings.SetString("nextEnergyTime", *c.text);
    fresh.settings.SetString("lastAddedTime", "2026-12-23 11:59:00");
    EnergyManager* energy = MakeIn(fresh.scene());
    fresh.Step();
    const std::string label = c.text ? "'" + *c.text + "'" : "missing";
    EXPECT_EQ(energy->nextEnergyTime(), TestStartTime()) << label;
    EXPECT_EQ(energy->lastAddedTime(), At(11, 59, 0)) << label;
    EXPECT_EQ(energy->totalEnergy(), 15) << label << ": a unit due now is not yet credited";
    if (c.warning) {
      EXPECT_EQ(caseLog.Warnings(), (std::vector<std::string>{c.warning})) << label;
    } else {
      EXPECT_TRUE(caseLog.Warnings().empty()) << label;
    }
    fresh.clock.Advance(0.5);
    fresh.Step();
    EXPECT_EQ(energy->totalEnergy(), 16) << label << ": the schedule carries on from now";
  }
}

// The amount is raised to 0 before any credit is added; otherwise the unit due at 12:00:00 would
// give -6 instead of 1.
TEST_F(EnergyTest, AStoredAmountBelowZeroCountsAsZero) {
  Store(-7, "2026-12-23 12:00:00", "2026-12-23 12:00:00");
  EnergyManager* energy = Started();
  EXPECT_EQ(energy->totalEnergy(), 0);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Stored energy -7 is below 0; it counts as 0"});
  EXPECT_EQ(h.settings.GetInt("totalEnergy"), 0) << "and is stored so";
  h.clock.Advance(0.5);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 1) << "the unit due at the stored time comes on top of 0";
}

// The schedule itself keeps the fraction, but the text drops it: 12:00:00.75 + 10 s is written as
// 12:00:10. Rounding would give 12:00:11.
TEST_F(EnergyTest, StoredTimesAreWrittenToTheSecond) {
  h.clock.SetNowLocal(At(12, 0, 0).AddSeconds(0.75));
  EnergyManager* energy = Started();
  energy->UseEnergy(1);
  EXPECT_EQ(h.settings.GetString("nextEnergyTime"), "2026-12-23 12:00:10");
  EXPECT_EQ(h.settings.GetString("lastAddedTime"), "2026-12-23 12:00:00");
}

// Left alone, the schedule would still point at 12:00:10, an hour and ten seconds away from the
// new time. Restarting it makes the wait one full period again without granting a unit for the
// jump.
TEST_F(EnergyTest, ClockSetBackGrantsNothingAndRestartsTheWait) {
  h.clock.SetFollowsSimulation(true);
  EnergyManager* energy = Started();
  energy->UseEnergy(2);
  h.clock.SetNowLocal(At(11, 0, 0));
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 18);
  EXPECT_TRUE(log.HasInfo("Clock moved back; energy schedule restarted from now"));
  EXPECT_EQ(energy->nextEnergyTime(), h.clock.NowLocal().AddSeconds(10)) << "not an hour for one unit";
  EXPECT_EQ(timers.back(), "00:10");
  h.StepSeconds(10.1);
  EXPECT_EQ(energy->totalEnergy(), 19);
  h.StepSeconds(10);
  EXPECT_EQ(energy->totalEnergy(), 20);
}

// Only the first unit, due at 23:59:55, falls before the calendar ends; the next would be due at
// 00:00:05 in the year 10000. Regeneration must still fill the store and not stall or fail on a
// time it can't represent.
TEST_F(EnergyTest, RegenerationGoesOnPastTheEndOfTheCalendar) {
  h.clock.SetNowLocal(DateTime(9999, 12, 31, 23, 59, 45, DateTimeKind::Local));
  h.clock.SetFollowsSimulation(true);
  EnergyManager* energy = Started();
  energy->UseEnergy(3);
  h.StepSeconds(60);  // the last second of the calendar passes after 15
  EXPECT_EQ(energy->totalEnergy(), 20);
  EXPECT_EQ(timers.back(), "Full");
}

// Both stored times lie in the future and both must be reset. As the schedule never runs earlier
// than the last credit, a last time left at 13:00:00 would hold back later units.
TEST_F(EnergyTest, ClockSetBackBeforeAStartStillRegenerates) {
  // The last session credited units at 13:00; the device now reads 12:00.
  Store(18, "2026-12-23 13:00:10", "2026-12-23 13:00:00");
  EnergyManager* energy = Started();
  EXPECT_EQ(energy->totalEnergy(), 18);
  EXPECT_EQ(energy->nextEnergyTime(), At(12, 0, 10));
  EXPECT_EQ(energy->lastAddedTime(), At(12, 0, 0));
  h.clock.Advance(10.5);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 19);
  h.clock.Advance(10);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 20);
}

TEST_F(EnergyTest, ASecondInstanceRemovesItselfAndTheFirstKeepsServing) {
  EnergyManager* first = Started();
  // Held through a Ref because the second store is destroyed during the next step, when a raw
  // pointer would dangle.
  Ref<EnergyManager> second = MakeIn(h.scene());
  h.Step();
  EXPECT_TRUE(second.IsNull());
  EXPECT_EQ(EnergyManager::Instance(), first);
  first->UseEnergy(1);
  EXPECT_EQ(first->totalEnergy(), 19);

  h.scene().Destroy(&first->gameObject());
  h.Step();
  EXPECT_EQ(EnergyManager::Instance(), nullptr);
  EnergyManager* replacement = Started();
  EXPECT_EQ(EnergyManager::Instance(), replacement);
  // The amount comes from the settings the first store wrote. The clock has not moved since the
  // spend, so no unit is due.
  EXPECT_EQ(replacement->totalEnergy(), 19);
}

// Deactivating ends the run at once, and frames stepped meanwhile credit nothing. On reactivation
// the units due at 12:00:10 and 12:00:20 are caught up from the stored schedule, 25 s after the
// spend.
TEST_F(EnergyTest, RegenerationResumesWhenTheObjectIsActiveAgain) {
  EnergyManager* energy = Started();
  energy->UseEnergy(2);
  h.Step();
  energy->gameObject().SetActive(false);
  EXPECT_FALSE(energy->restoring());
  h.clock.Advance(25);
  h.Step();
  energy->gameObject().SetActive(true);
  h.Step();
  EXPECT_EQ(energy->totalEnergy(), 20);
}

}  // namespace
