/*
 * Tests the level flow from a stored level number through spawning and kill counting to a win, a
 * retry or the next level. LevelTest fills the battle content and builds it in its constructor,
 * and each test then drives the result by stepping frames or by calling spawner and level manager
 * methods directly. A spawner gives enemies only after its LevelStart, which StartLevel or the
 * test itself must bring about. CompletionTest adds a journal of the death and completion events,
 * so their order can be checked. Files left in the fixture's storage are read back to check
 * settings, analytics and interrupted saves.
 */
#include "battle/level_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/enemy_feeling.h"
#include "platform/io/save_change.h"
#include "platform/io/save_file.h"

namespace battle_test {
namespace {

EnemyUnitContent Unit(const char* type, float probability) { return {type, probability, 1}; }

// Two templates and the levels given; the first level is built.
struct LevelTest : BattleFixture {
  // Content and the stored level must be in place before Build(), which makes the level from them.
  // A storedLevel of -1 writes nothing, so the manager falls back to its default; 0 or more is
  // written as a float, the form in which the manager reads it.
  explicit LevelTest(std::vector<LevelContent> levelList, int storedLevel = -1) {
    content.enemies.templates = {Template("Slime", "Slime1Orange", 10), Template("Punk", "Punk3RedMelee", 10)};
    content.levels.levels = std::move(levelList);
    if (storedLevel >= 0) settings.SetFloat(LevelManager::kCurrentLevelKey, static_cast<float>(storedLevel));
    Build();
  }
  // Gives what is left in each wave of one level. An exhausted wave drops out of the list, so the
  // result can be shorter than the content the level was made from.
  std::vector<int> Quantities(int index = 0) {
    std::vector<int> out;
    for (const EnemyPool& wave : level(index).enemyPools) out.push_back(wave.quantity);
    return out;
  }
  int Out() { return static_cast<int>(levels().GetEnemyList().size()); }
};

// A unit spawns when the roll is within its probability, and the roll then goes on unchanged to
// the next unit. A unit that is passed takes its probability off the roll first. One roll can
// therefore spawn several units, one or none.
TEST(LevelManagerTest, OneRollWalksEveryUnitOfTheCurrentWave) {
  struct Case {
    const char* name;
    std::vector<EnemyWaveContent> waves;
    float roll;
    std::vector<int> quantitiesAfter;
    int spawned;
  };
  // Row one: 0.3 is within both halves, so 5 becomes 3. Row two: 0.6 passes 0.3 and drops to 0.3,
  // which is within 0.7, so 5 becomes 4. Row three: 0.9 drops to 0.6, still above 0.3, so nothing
  // spawns. Row four: the first spawn empties the wave of 1, the second is taken from the wave of
  // 4, and only {3} remains.
  const Case cases[] = {
      {"two halves both spawn", {Wave(5, {Unit("Slime", 0.5f), Unit("Punk", 0.5f)})}, 0.3f, {3}, 2},
      {"the first is passed and lowers the roll", {Wave(5, {Unit("Slime", 0.3f), Unit("Punk", 0.7f)})}, 0.6f, {4}, 1},
      {"a roll above every share spawns nothing", {Wave(5, {Unit("Slime", 0.3f), Unit("Punk", 0.3f)})}, 0.9f, {5}, 0},
      {"an exhausted wave leaves and the next gives the second",
       {Wave(1, {Unit("Slime", 0.5f), Unit("Punk", 0.5f)}), Wave(4, {Unit("Slime", 1)})}, 0.2f, {3}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelTest t({OneLevel(3, c.waves, 1), OneLevel(3, c.waves, 1)});
    // Without this the spawner refuses, and each row would keep its full quantities.
    t.spawner().LevelStart();
    t.levels().SpawnWithRoll(t.spawner(), c.roll);
    EXPECT_EQ(t.Quantities(), c.quantitiesAfter);
    EXPECT_EQ(t.Out(), c.spawned);
  }
}

TEST(LevelManagerTest, ARefusedSpawnOrAMissingOrDeadCharacterTakesNothingFromTheWave) {
  // Three refusals in turn on the same wave: a spawner that has not started, a character whose
  // health is switched off, and no character at all. The quantity must stay at 5 throughout, since
  // an enemy taken off the wave without appearing could never be killed.
  LevelTest t({OneLevel(3, {Wave(5, {Unit("Slime", 1)})}), OneLevel(3, {Wave(5, {Unit("Slime", 1)})})});
  // The spawner has not been told that the level started.
  t.levels().SpawnWithRoll(t.spawner(), 0.5f);
  EXPECT_EQ(t.Quantities(), std::vector<int>{5});
  t.spawner().LevelStart();
  // A disabled HealthSystem is what marks the character as dead here; the object itself still
  // exists.
  t.character()->GetComponent<HealthSystem>()->SetEnabled(false);
  t.levels().SpawnWithRoll(t.spawner(), 0.5f);
  EXPECT_EQ(t.Quantities(), std::vector<int>{5});
  t.scene().Destroy(t.character());
  // The destruction takes effect with a frame, so the step comes before the next roll.
  t.Step();
  t.levels().SpawnWithRoll(t.spawner(), 0.5f);
  EXPECT_EQ(t.Quantities(), std::vector<int>{5});
  EXPECT_EQ(t.Out(), 0);
}

TEST(LevelManagerTest, TheFirstLevelSpawnsOneAtATimeWithoutWaitingAndLeavesTheWaitsAtZero) {
  LevelTest t({OneLevel(20, {Wave(20, {Unit("Slime", 1)})}, 2), OneLevel(20, {Wave(20, {Unit("Slime", 1)})}, 2)});
  // Spawning is spread over later frames, so right after this call nothing is out yet.
  t.levels().StartLevel();
  // Two spawners, one enemy each, a frame apart, then 0.5 s to the next pass.
  EXPECT_EQ(t.Out(), 0);
  t.Step(3);
  EXPECT_EQ(t.Out(), 2);
  t.StepSeconds(0.45);
  EXPECT_EQ(t.Out(), 2);
  t.StepSeconds(0.1);
  // A lower bound only: one or both spawners may have had their turn in the second pass by now.
  EXPECT_GE(t.Out(), 3);
  // The half second between passes is not read from these two fields, which stay at 0 in the first
  // level.
  EXPECT_EQ(t.levels().minTimeSpawn, 0);
  EXPECT_EQ(t.levels().maxTimeSpawn, 0);
}

TEST(LevelManagerTest, ASmallFirstWaveLowersTheBurstBoundForGood) {
  // Stored level 1 selects the second entry, whose wave holds 3. The tuning below allows bursts of
  // up to 5, and starting the level writes the smaller 3 into maxEnemyCount itself, so the lower
  // bound stays in the field afterwards.
  LevelTest t({OneLevel(1, {Wave(1, {Unit("Slime", 1)})}), OneLevel(3, {Wave(3, {Unit("Slime", 1)})}),
               OneLevel(30, {Wave(30, {Unit("Slime", 1)})})},
              1);
  t.levels().minEnemyCount = 1;
  t.levels().maxEnemyCount = 5;
  t.levels().minTimeSpawn = t.levels().maxTimeSpawn = 0;
  t.levels().StartLevel();
  t.Step(3);
  EXPECT_EQ(t.levels().maxEnemyCount, 3);
  // Bounds the wrong way round still give a whole number between them.
  t.levels().minEnemyCount = 4;
  t.levels().maxEnemyCount = 2;
  for (int i = 0; i < 50; ++i) {
    // With whole numbers the first bound can be drawn and the second cannot, also when they are
    // swapped: Range(4, 2) gives 4 or 3, never 2.
    const int burst = t.engine.random().Range(t.levels().minEnemyCount, t.levels().maxEnemyCount);
    EXPECT_TRUE(burst == 3 || burst == 4) << burst;
  }
}

TEST(LevelManagerTest, TheStoredLevelIsReadAsAFloatAndClampedWhenOutOfRange) {
  struct Case {
    const char* name;
    const char* stored;  // the JSON value in settings.json, or null for none
    int level;
    bool warns;
  };
  // 1e30 still fits a float, so it reaches the clamp and ends at kMaxStoredLevel. The whole number
  // 3000000000, the infinities and the values that are not numbers fall back to 0 instead. Each
  // rejected or clamped value costs exactly one warning, while cutting 2.7 down to 2 is silent.
  const Case cases[] = {{"none: the default is written", nullptr, 0, false},
                        {"3.0", "3.0", 3, false},
                        {"2.7 is truncated", "2.7", 2, false},
                        {"negative", "-2", 0, true},
                        {"huge", "1e30", LevelManager::kMaxStoredLevel, true},
                        {"a text", "\"three\"", 0, true},
                        {"infinite", "1e999", 0, true},
                        {"negative infinite", "-1e999", 0, true},
                        {"null", "null", 0, true},
                        {"beyond an int", "3000000000", 0, true},
                        {"a list", "[3]", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared first so that it is destroyed last, after the storage and the engine that use its
    // path. The settings file has to be written before Settings is constructed from it.
    TempDir dir;
    if (c.stored) {
      std::ofstream(dir.path / "settings.json") << std::string("{\"CurrentLevel\": ") + c.stored + "}";
    }
    LogCapture log;  // the settings warn of a value they cannot hold
    Storage storage(dir.path);
    Settings settings(storage);
    Clock clock(TestStartTime(), 0);
    Engine engine(clock, storage, settings, 1);
    // The engine is put together by hand with a scene that holds just a LevelManager, because the
    // battle fixture would bring its own settings and content.
    engine.scenes().Register(kSceneIndex, "Battle", [](Scene& scene) {
      scene.CreateObject("Levels")->AddComponent<LevelManager>();
    });
    engine.scenes().LoadNow(kSceneIndex);
    LevelManager* levels = engine.scene().FindObjectOfType<LevelManager>();
    EXPECT_EQ(levels->currentLevel, c.level);
    EXPECT_EQ(log.Warnings().size(), c.warns ? 1u : 0u) << ::testing::PrintToString(log.Warnings());
    // With no stored value the manager writes its default at once, and as 0.0 rather than 0, so
    // the key exists as a float from the first run on.
    if (!c.stored) {
      const std::optional<std::string> text = storage.ReadAll("settings.json");
      ASSERT_TRUE(text);
      EXPECT_NE(text->find("\"CurrentLevel\":0.0"), std::string::npos) << *text;
    }
  }
}

TEST(LevelManagerTest, NoLevelPutsMoreEnemiesOutThanTheBattleHolds) {
  struct Case {
    const char* name;
    int burst;     // enemies a spawner sends at once
    int units;     // units of probability 1 in the wave: each spawns on every roll
    int spawners;
  };
  // The limit is 2000. The first row reaches it with one burst of 2000 and meets it again in the
  // second pass. The second row would spawn 10,000 units on a single roll, so the limit has to
  // hold inside a roll too. The third wants 11 x 200 = 2200, so ten spawners fill the battle and
  // the eleventh has to wait.
  const Case cases[] = {{"a wave of 10,000 in the largest bursts", kMaxEnemiesOut, 1, 1},
                        {"10,000 units spawning on one roll", 1, 10000, 1},
                        {"many spawners", 200, 1, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<EnemyUnitContent> units(c.units, Unit("Slime", 1));
    // The second level: the first spawns one at a time whatever the tuning says.
    LevelTest t({OneLevel(1, {Wave(1, {Unit("Slime", 1)})}), OneLevel(10000, {Wave(10000, units)}, c.spawners)}, 1);
    // Both bounds are made equal, which leaves the wait and the burst size nothing random to
    // choose.
    t.levels().minTimeSpawn = t.levels().maxTimeSpawn = 0;
    t.levels().minEnemyCount = t.levels().maxEnemyCount = c.burst;
    t.levels().StartLevel();
    t.Step(40);  // into the second spawn pass
    EXPECT_EQ(t.Out(), kMaxEnemiesOut);
    // The Slime pool starts with 10 copies and grows by 10 at a time, so at most one growth step
    // may be left over beyond the 2000.
    EXPECT_LE(t.Idle("Slime") + t.Out(), kMaxEnemiesOut + 10) << "the pool grew only as far as needed";
    // Exactly one warning is expected, although spawning is held back more than once in some rows.
    EXPECT_EQ(t.log.Warnings(),
              std::vector<std::string>{"Spawning waits: 2000 enemies are out, the most the battle holds"});
  }
}

// Plays the second of two levels, which is won by 2 kills out of a wave of 5, so enemies and stock
// are left over at the win. The base constructor has already built the battle when this body
// subscribes. The handlers capture this, so the object must stay where it is, and they run ahead
// of those a test adds later.
struct CompletionTest : LevelTest {
  std::vector<std::string> journal;
  CompletionTest() : LevelTest({OneLevel(2, {Wave(5, {Unit("Slime", 1)})}), OneLevel(2, {Wave(5, {Unit("Slime", 1)})})}, 1) {
    levels().minTimeSpawn = levels().maxTimeSpawn = 0;
    // Reads the counter while the event is being raised, which shows that a death is counted
    // before it is announced.
    levels().OnEnemyDeath.Subscribe([this] { journal.push_back("death " + std::to_string(levels().GetTotalDeadEnemy())); });
    levels().OnLevelCompleted.Subscribe([this] {
      // The flag of the spawner is recorded at this moment to prove that spawners are told of the
      // end before the completion is announced; true is written as 1.
      journal.push_back("completed, spawners done " + std::to_string(spawner(1).isLevelCompleted));
    });
  }
  /// Kills whatever is out each frame until `kills` deaths were counted or the level is won.
  void KillUntilWon(int maxFrames = 600) {
    // Gives up silently after maxFrames, so a caller has to check IsPlaying() afterwards. The
    // damage of 1000 is meant to kill in one hit, and the step lets the deaths take effect and new
    // enemies appear.
    for (int i = 0; i < maxFrames && levels().IsPlaying(); ++i) {
      HitEveryEnemy(1000);
      Step();
    }
  }
};

TEST(LevelManagerTest, TheKillAtTheTargetCompletesTheLevelInOrderAndReportsIt) {
  CompletionTest t;
  t.levels().StartLevel();
  t.KillUntilWon();
  ASSERT_FALSE(t.levels().IsPlaying());
  // Both deaths come before the completion, and the counter is set back to 0 only after the
  // handlers have seen it at 2.
  EXPECT_EQ(t.journal, (std::vector<std::string>{"death 1", "death 2", "completed, spawners done 1"}));
  EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 0);
  EXPECT_EQ(t.Quantities(1), std::vector<int>{5}) << "the waves are restored";
  EXPECT_EQ(t.settings.GetFloat(LevelManager::kCurrentLevelKey), 2.0f) << "the next level is stored at once";
  // The stored number has moved on to 2 while the level in play is still 1; the manager changes
  // level only when it is told to load.
  EXPECT_EQ(t.levels().currentLevel, 1);
  const std::optional<std::string> analytics = t.storage.ReadAll("analytics.jsonl");
  ASSERT_TRUE(analytics);
  EXPECT_NE(analytics->find(R"("progression_1":"InGame")"), std::string::npos) << *analytics;
  EXPECT_NE(analytics->find(R"("progression_2":"Level1")"), std::string::npos);
  EXPECT_NE(analytics->find(R"("progression_status":"Complete")"), std::string::npos);
  // No more spawn passes.
  t.StepSeconds(3);
  EXPECT_EQ(t.Out(), 0);
}

// The board and the level number live in different files but have to change together. Each round
// cuts the completion off at a different replace, starts again from the same directory and accepts
// two outcomes only: rewards and level 2, or no rewards and level 1.
TEST(LevelManagerTest, AKillDuringTheCompletionNeverSplitsTheRewardsFromTheNextLevel) {
  // The coordinator answers the completion by saving the board with the rewards in its stack.
  // The kill comes before the n-th file replace of the completion.
  for (int killAt = 0; killAt < 4; ++killAt) {
    SCOPED_TRACE(killAt);
    CompletionTest t;
    t.levels().OnLevelCompleted.Subscribe([&t] { SaveFile::Write(t.storage, "Board.data", "rewards in the stack"); });
    int replaces = 0;
    // The hook answers true for the first killAt replaces and false from then on, which stands for
    // a process that has died. With killAt at 0 not one replace gets through; with 2 the first two
    // do.
    t.storage.SetBeforeReplaceHook([&](const std::filesystem::path&) { return replaces++ < killAt; });
    t.levels().StartLevel();
    t.KillUntilWon();
    ASSERT_FALSE(t.levels().IsPlaying());
    // A second Storage on the same directory plays the restarted program. FinishInterrupted has to
    // run before anything is read, since it completes a change that was cut off halfway.
    Storage next(t.dir.path);
    SaveChange::FinishInterrupted(next);
    // A board that was never written reads as an empty optional, which compares unequal to the
    // text and so counts as not paid.
    const bool paid = next.ReadAll("Board.data") == "rewards in the stack";
    EXPECT_EQ(Settings(next).GetFloat(LevelManager::kCurrentLevelKey), paid ? 2.0f : 1.0f);
  }
}

struct ThrowingAnalytics : AnalyticsService {
  void Initialize() override {}
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {
    throw std::runtime_error("offline");
  }
};

TEST(LevelManagerTest, AFailingAnalyticsServiceDoesNotStopTheCompletion) {
  CompletionTest t;
  ThrowingAnalytics analytics;
  // Put in before the level starts, so the events logged during play and at the win throw.
  t.engine.services().SetAnalytics(analytics);
  t.levels().StartLevel();
  t.KillUntilWon();
  EXPECT_FALSE(t.levels().IsPlaying());
  // The counter being back at 0 shows that the completion went through its reset in spite of the
  // exception.
  EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 0);
}

TEST(LevelManagerTest, ADeathThatLandsAfterTheWinIsNotCounted) {
  CompletionTest t;
  t.levels().StartLevel();
  // CountEnemy is called directly, with no enemy involved, so two calls reach the target of 2 and
  // win the level.
  t.levels().CountEnemy();
  t.levels().CountEnemy();
  ASSERT_FALSE(t.levels().IsPlaying());
  int completions = 0;
  // Subscribed after the win, so it counts only a second, unwanted completion.
  t.levels().OnLevelCompleted.Subscribe([&] { ++completions; });
  // An enemy whose death was pending at the win announces it now.
  t.levels().CountEnemy();
  t.levels().CountEnemy();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 0);
  EXPECT_EQ(t.journal.size(), 3u) << "two deaths and one completion";
}

// One counted kill wins while three enemies stand at distances 30, 14 and 20 from the character.
// They must go in the order 14, 20, 30, without raising OnDeath, since a death would count towards
// the level, and with the time scale at 0, so their leaving cannot hang on game time.
TEST(LevelManagerTest, EnemiesLeftAtTheWinLeaveNearestFirstUncountedAlsoWhilePaused) {
  LevelTest t({OneLevel(1, {Wave(9, {Unit("Slime", 1)})}), OneLevel(1, {Wave(9, {Unit("Slime", 1)})})}, 1);
  t.spawner(1).LevelStart();
  for (int i = 0; i < 3; ++i) t.spawner(1).SpawnEnemy("Slime", 1, t.character());
  // A copy, because the manager's own list empties as the enemies leave.
  std::vector<EnemyBase*> out = t.levels().GetEnemyList();
  ASSERT_EQ(out.size(), 3u);
  out[0]->transform().SetPosition({0, 0, 30});
  out[1]->transform().SetPosition({0, 0, 14});
  out[2]->transform().SetPosition({0, 0, 20});
  std::vector<EnemyBase*> left;
  for (EnemyBase* enemy : out)
    enemy->GetComponent<HealthSystem>()->OnDeath.Subscribe([&left, enemy] { left.push_back(enemy); });
  t.levels().StartLevel();
  t.engine.SetTimeScale(0);
  t.levels().CountEnemy();
  std::vector<EnemyBase*> order;
  for (int frame = 0; frame < 10 && order.size() < 3; ++frame) {
    // The frames are very short so that the departures fall into different ones. Enemies going in
    // the same frame would be noted in list order, 30 before 14, and the check below would fail.
    t.Step(1, 0.002);
    for (EnemyBase* enemy : out)
      if (!enemy->gameObject().activeSelf() && std::find(order.begin(), order.end(), enemy) == order.end())
        order.push_back(enemy);
  }
  EXPECT_EQ(order, (std::vector<EnemyBase*>{out[1], out[2], out[0]}));
  EXPECT_TRUE(left.empty()) << "no death was announced";
  EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 0);
  EXPECT_TRUE(t.levels().GetEnemyList().empty());
}

TEST(LevelManagerTest, ARetryRestoresTheWavesAndKeepsTheLevelNumber) {
  LevelTest t({OneLevel(5, {Wave(5, {Unit("Slime", 1)})}), OneLevel(5, {Wave(5, {Unit("Slime", 1)})})}, 1);
  t.levels().minTimeSpawn = t.levels().maxTimeSpawn = 0;
  int failures = 0;
  t.levels().OnLevelFailed.Subscribe([&] { ++failures; });
  // Kept only to be compared with the later pointer; the retry destroys this character, so it must
  // not be used after that.
  GameObject* before = t.character();
  t.levels().StartLevel();
  t.Step(5);
  t.HitEveryEnemy(1000);
  t.StepSeconds(0.5);
  // Makes sure there is something to reset; otherwise the checks for 0 after the retry would prove
  // nothing.
  ASSERT_GT(t.levels().GetTotalDeadEnemy(), 0);
  t.levels().LoadCurrentLevel();
  t.Step();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 0);
  EXPECT_EQ(t.Quantities(1), std::vector<int>{5});
  EXPECT_EQ(t.Out(), 0);
  EXPECT_NE(t.character(), before) << "a fresh character";
  EXPECT_EQ(t.levels().currentLevel, 1);
  EXPECT_EQ(t.settings.GetFloat(LevelManager::kCurrentLevelKey), 1.0f);
}

TEST(LevelManagerTest, TheNextLevelIsStoredAtOnceAndBuiltAMomentLater) {
  LevelTest t({OneLevel(1, {Wave(1, {Unit("Slime", 1)})}), OneLevel(1, {Wave(1, {Unit("Slime", 1)})}),
               OneLevel(1, {Wave(1, {Unit("Slime", 1)})})},
              1);
  t.levels().LoadNextLevel();
  EXPECT_EQ(t.settings.GetFloat(LevelManager::kCurrentLevelKey), 2.0f);
  // The old level stays current until a later frame, although the setting already names the next
  // one.
  EXPECT_EQ(t.levels().GetLevel(), &t.level(1));
  t.StepSeconds(0.05);
  EXPECT_EQ(t.levels().GetLevel(), &t.level(2));
  EXPECT_TRUE(t.level(2).gameObject().activeSelf());
  EXPECT_FALSE(t.level(1).gameObject().activeSelf());
  EXPECT_NE(t.character(), nullptr);
}

// Records what the level flow asks of the camera, and whom it follows.
struct RecordingCamera : FollowCameraBase {
  std::vector<std::string> calls;
  std::vector<GameObject*> followed;
  // Only follow requests add to followed, so its indexes do not line up with those of calls.
  void StartFollow(GameObject* obj) override {
    calls.push_back("follow");
    followed.push_back(obj);
  }
  void StopFollow() override { calls.push_back("stop"); }
  void ReturnToFirstPoint() override { calls.push_back("return"); }
};

TEST(LevelManagerTest, TheCameraLeavesWithTheLevelAndFollowsTheNextCharacter) {
  const auto oneLevel = [] { return OneLevel(1, {Wave(1, {Unit("Slime", 1)})}); };
  LevelTest t({oneLevel(), oneLevel(), oneLevel()}, 1);
  // The camera is created after the build, so the follow request for the first character is not in
  // its record.
  auto* camera = t.scene().CreateObject("Camera")->AddComponent<RecordingCamera>();
  t.levels().cameraManager = camera;

  GameObject* first = t.character();
  t.levels().LoadNextLevel();
  // Letting go of the old character happens within the load call; the follow has to wait until the
  // new level has made its character.
  EXPECT_EQ(camera->calls, (std::vector<std::string>{"stop", "return"}));
  t.StepSeconds(0.05);
  ASSERT_EQ(camera->calls, (std::vector<std::string>{"stop", "return", "follow"}));
  EXPECT_EQ(camera->followed.back(), t.character()) << "the new level's character";
  EXPECT_NE(t.character(), first);

  // Only calls is cleared. The followed list keeps growing, which is why the checks look at its
  // last entry.
  camera->calls.clear();
  GameObject* leaving = t.character();
  t.levels().LoadCurrentLevel();
  // On a retry the three calls come at once, with no frame in between, so the follow request is
  // made before a new character exists.
  EXPECT_EQ(camera->calls, (std::vector<std::string>{"stop", "return", "follow"}));
  EXPECT_EQ(camera->followed.back(), leaving) << "a retry points the camera at the character that is going";
}

TEST(LevelManagerTest, PastTheLastLevelTheFirstIsPlayedWithItsOwnRules) {
  // Stored level 2 with levels 0 and 1: the number is past the end, so level 0 is played,
  // including its special handling of bullets.
  LevelTest t({OneLevel(1, {Wave(3, {Unit("Slime", 1)})}), OneLevel(1, {Wave(3, {Unit("Slime", 1)})})}, 2);
  t.level(0).transform().SetPosition({5, 0, 5});
  EXPECT_EQ(t.levels().GetLevel(), &t.level(0));
  t.StepSeconds(0.15);
  EXPECT_EQ(t.standIn()->bulletsSet, std::vector<float>{0}) << "an empty blaster 0.1 s after it appears";
  t.levels().StartLevel();
  t.Step(3);
  t.HitEveryEnemy(1000);
  t.StepSeconds(0.5);
  EXPECT_EQ(t.standIn()->bulletsSet, (std::vector<float>{0, 2})) << "two bullets after the first kill";
  const std::optional<std::string> analytics = t.storage.ReadAll("analytics.jsonl");
  ASSERT_TRUE(analytics);
  // Analytics gets the stored number 2, not the index 0 of the level that was really played.
  EXPECT_NE(analytics->find(R"("progression_2":"Level2")"), std::string::npos) << *analytics;
}

TEST(LevelManagerTest, WithoutLevelsThereIsNoCharacter) {
  BattleFixture t;
  t.content.enemies.templates = {Template("Slime", "Slime1Orange")};
  t.Build();
  EXPECT_EQ(t.buildWarnings, std::vector<std::string>{"There is no level in level manager."});
  EXPECT_EQ(t.character(), nullptr);
  EXPECT_EQ(t.levels().GetMaxDeadEnemy(), 0);
  // The kill target is 0 as well, so a plain division would give 0/0, which is not a number and
  // would fail this comparison.
  EXPECT_EQ(t.levels().GetProgress(), 0);
}

TEST(LevelManagerTest, WithoutStatsTheCharacterKeepsItsOwn) {
  BattleFixture t;
  t.content.enemies.templates = {Template("Slime", "Slime1Orange")};
  t.content.levels.levels = {OneLevel(1, {Wave(1, {Unit("Slime", 1)})})};
  // Has to be set before Build(), which is where the stats are handed over.
  t.withStats = false;
  t.Build();
  EXPECT_EQ(t.buildWarnings.back(), "Main Char Comp Missing");
  EXPECT_TRUE(t.standIn()->statsReceived.empty());
  EXPECT_EQ(t.character()->GetComponent<HealthSystem>()->maxHealth, kStandInHealth);
}

TEST(LevelManagerTest, EveryCharacterGetsTheHandedOverStats) {
  LevelTest t({OneLevel(1, {Wave(1, {Unit("Slime", 1)})})});
  ASSERT_EQ(t.standIn()->statsReceived.size(), 1u);
  EXPECT_EQ(t.character()->GetComponent<HealthSystem>()->maxHealth, t.stats.maxHealth);
  CharacterStats stronger = t.stats;
  stronger.maxHealth = 250;
  // New stats reach the character that is already in the scene within this call; no frame or
  // reload is needed.
  t.levels().SetCharStats(std::make_shared<CharacterStats>(stronger));
  EXPECT_EQ(t.character()->GetComponent<HealthSystem>()->maxHealth, 250);
}

TEST(LevelManagerTest, ReportsTheLevelTheCharacterAndTheEnemiesOut) {
  LevelTest t({OneLevel(4, {Wave(5, {Unit("Slime", 1)})}), OneLevel(4, {Wave(5, {Unit("Slime", 1)})})}, 1);
  // The spawner is started by hand and no frame is run, so the enemy is still exactly at its spawn
  // point, 15 ahead, when the state is read.
  t.spawner(1).LevelStart();
  t.spawner(1).SpawnEnemy("Slime", 2, t.character());
  Json state;
  t.levels().ReportState(state);
  // Whole objects are compared, so a key that is added, dropped or renamed in the report fails
  // here.
  EXPECT_EQ(state["level"], (Json{{"currentLevel", 1}, {"selectedLevel", 1}, {"deadEnemyCount", 0},
                                  {"maxEnemyCount", 4}, {"progress", 0.0}, {"crystals", 0.0}, {"timeScale", 1.0}}));
  EXPECT_EQ(state["character"], (Json{{"position", {0.0, 0.0, 0.0}}, {"health", 100.0}, {"maxHealth", 100.0},
                                      {"alive", true}}));
  EXPECT_EQ(state["enemies"], (Json::array({Json{{"tag", "Slime"}, {"kind", "Slime1Orange"},
                                                 {"position", {0.0, 0.0, 15.0}}, {"health", 60.0},
                                                 {"maxHealth", 60.0}}})));
}

}  // namespace
}  // namespace battle_test
