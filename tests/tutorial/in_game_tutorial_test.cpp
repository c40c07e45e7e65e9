/*
 * Feeds an InGameTutorial hand-raised spawn and death events plus simulated taps, then checks what
 * reached analytics and the log. The fixture wires one tutorial to two of its three spawners, and
 * Spawn and Kill raise the events directly, so no battle has to run. Order matters within a test:
 * a death is reported only if a watched spawner handed that enemy out beforehand. Steps and
 * InfoLines read the outcome back from the recorded services and the captured log, and
 * services.failing switches reporting to failure partway through a test.
 */
#include "tutorial/in_game_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording_services.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "harness.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

// The tutorial watching a melee and a ranged spawner, a third spawner it does not watch,
// and a few enemies that the spawners hand out and that die when told.
struct TutorialTest : Harness {
  enum Spawner { Melee, Ranged, Other };

  RecordingServices services;
  LogCapture log;
  std::vector<EnemySpawner*> spawners;
  std::vector<HealthSystem*> enemies;
  InGameTutorial* tutorial = nullptr;

  TutorialTest() {
    // Installed before the tutorial is created, so whatever it reports ends up in services.events.
    services.Install(engine.services());
    // The scope lasts until the constructor ends, so both spawner references are set before it
    // closes.
    Scene::BuildScope scope(scene());
    // The names follow the order of enum Spawner, because its values index this vector.
    for (const char* name : {"meleeSpawner", "rangedSpawner", "otherSpawner"})
      spawners.push_back(scene().CreateObject(name)->AddComponent<EnemySpawner>());
    for (int i = 0; i < 3; ++i)
      enemies.push_back(scene().CreateObject("Enemy" + std::to_string(i))->AddComponent<HealthSystem>());
    tutorial = scene().CreateObject("InGameTutorial")->AddComponent<InGameTutorial>();
    tutorial->meleeSpawner = spawners[Melee];
    tutorial->rangedSpawner = spawners[Ranged];
  }

  // Nothing is really spawned: the event just carries an existing enemy's object. Passing the same
  // index again therefore acts like a pool handing one enemy out repeatedly.
  void Spawn(Spawner from, int enemy) { spawners[from]->EnemySpawnedEvent.Raise(&enemies[enemy]->gameObject()); }
  // No health is lost, so the same enemy can be spawned and killed again.
  void Kill(int enemy) { enemies[enemy]->OnDeath.Raise(); }

  /// The tutorial steps reported so far, in order.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const RecordedEvent& e : services.events) {
      // Strict on purpose: an event of another kind fails the test instead of being skipped.
      EXPECT_EQ(e.name, "ProgressionEvent");
      const std::vector<AnalyticsParameter> extras = e.Extras();
      // The size is tested first, which keeps both index accesses within range.
      if (extras.size() != 2 || extras[0] != AnalyticsParameter("progression_1", "Tutorial") ||
          extras[1].name != "progression_2") {
        ADD_FAILURE() << "not a tutorial step";
        continue;
      }
      steps.push_back(std::get<std::string>(extras[1].value));
    }
    return steps;
  }
  int InfoLines(const std::string& text) const {
    int count = 0;
    // Whole lines are compared, and each match adds 1.
    for (const std::string& line : log.Infos()) count += line == text;
    return count;
  }
};

TEST(InGameTutorialTest, EachWatchedDeathIsReportedOnceByItsSpawnersKind) {
  using T = TutorialTest;
  // A death ignores `from`, which is why the cases leave it as {}.
  struct Step {
    bool spawn;  // else a death
    T::Spawner from;
    int enemy;
  };
  struct Case {
    const char* title;
    std::vector<Step> steps;
    std::vector<std::string> reports;
  };
  const std::vector<Case> cases = {
      {"two melee kills", {{true, T::Melee, 0}, {true, T::Melee, 1}, {false, {}, 0}, {false, {}, 1}},
       {"melee_kill", "melee_kill"}},
      {"a ranged kill", {{true, T::Ranged, 2}, {false, {}, 2}}, {"ranged_kill"}},
      {"an unwatched spawner", {{true, T::Other, 0}, {false, {}, 0}}, {}},
      {"a death without a spawn", {{false, {}, 1}}, {}},
      {"one pooled enemy out three times",
       {{true, T::Melee, 0}, {false, {}, 0}, {true, T::Melee, 0}, {false, {}, 0}, {true, T::Melee, 0}, {false, {}, 0}},
       {"melee_kill", "melee_kill", "melee_kill"}},
      {"reused by an unwatched spawner after a watched death",
       {{true, T::Melee, 0}, {false, {}, 0}, {true, T::Other, 0}, {false, {}, 0}},
       {"melee_kill"}},
      {"melee, then ranged", {{true, T::Melee, 0}, {false, {}, 0}, {true, T::Ranged, 0}, {false, {}, 0}},
       {"melee_kill", "ranged_kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new fixture for each case, so no watched enemy or recorded event carries over.
    TutorialTest t;
    for (const Step& step : c.steps) step.spawn ? t.Spawn(step.from, step.enemy) : t.Kill(step.enemy);
    EXPECT_EQ(t.Steps(), c.reports);
    int meleeLines = 0;
    // Both line counts derive from the expected reports: "melee, then ranged" has 2 reports, 1 of
    // them melee, which leaves 2 - 1 = 1 RangedKill line.
    for (const std::string& report : c.reports) meleeLines += report == "melee_kill";
    EXPECT_EQ(t.InfoLines("MeleeKill"), meleeLines);
    EXPECT_EQ(t.InfoLines("RangedKill"), static_cast<int>(c.reports.size()) - meleeLines);
  }
}

TEST(InGameTutorialTest, OnlyTheFirstTouchIsReported) {
  TutorialTest t;
  t.Step();
  EXPECT_TRUE(t.Steps().empty()) << "no touch, no report";
  for (int i = 0; i < 3; ++i) t.Tap({500, 900});
  EXPECT_EQ(t.Steps(), std::vector<std::string>{"first_touch"});
  EXPECT_EQ(t.InfoLines("FirstTouch"), 1);
  EXPECT_TRUE(t.tutorial->firstTouch);
}

TEST(InGameTutorialTest, AFailedFirstTouchReportIsTriedAgainAtTheNextTouch) {
  TutorialTest t;
  t.services.failing = true;
  t.Tap({500, 900});
  // The flag stays down after a failed report, and that is what lets the next touch try again.
  EXPECT_FALSE(t.tutorial->firstTouch);
  EXPECT_EQ(t.InfoLines("FirstTouch"), 0);
  t.services.failing = false;
  t.Tap({500, 900});
  EXPECT_TRUE(t.tutorial->firstTouch);
  EXPECT_EQ(t.Steps(), std::vector<std::string>{"first_touch"});
}

TEST(InGameTutorialTest, ADisabledTutorialReportsNoTouchButItsWatchedKillsStillArrive) {
  TutorialTest t;
  // Spawned before the tutorial is disabled, so the enemy is already being watched when it dies.
  t.Spawn(TutorialTest::Melee, 0);
  t.tutorial->SetEnabled(false);
  t.Tap({500, 900});
  t.Kill(0);
  EXPECT_EQ(t.Steps(), std::vector<std::string>{"melee_kill"});
  EXPECT_FALSE(t.tutorial->firstTouch);
}

TEST(InGameTutorialTest, AKillReportThatFailsIsDroppedAndTheGameGoesOn) {
  TutorialTest t;
  t.Spawn(TutorialTest::Ranged, 1);
  t.services.failing = true;
  t.Kill(1);
  t.services.failing = false;
  // The second death comes with reporting working again, so an empty result shows the first death
  // used up the watch.
  t.Kill(1);
  EXPECT_TRUE(t.Steps().empty()) << "the one watched death was the failed one";
  EXPECT_EQ(t.InfoLines("RangedKill"), 0);
}

}  // namespace
