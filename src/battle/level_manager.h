#pragma once
// LevelManager: runs the battle. It keeps the levels in order and the number of the level
// the player has reached ("CurrentLevel" in stored settings, a float), builds the chosen
// level with a fresh character, runs spawn passes while the level is played, counts the
// kills and completes the level at its kill target, then loads the next level, or the
// same one again after a loss.
//
// The first level (entry 0, also when it comes round again past the last) has rules of its
// own: bursts of one enemy with no wait (and the waits stay 0 for the rest of the run), an
// empty blaster 0.1 s after the character appears and 2 bullets after the first kill.
//
// Beyond the plain rules: kills count only while a level is being played, so a death that
// was pending at completion cannot complete it twice; the next level number is stored at
// completion, in one save with the rewards, so quitting before the reward screen's claim
// does not pay the level twice and a kill cannot split the two;
// a stored level number out of range is clamped with a warning; and no more than
// kMaxEnemiesOut enemies are out at once, whatever the levels ask for.

#include <memory>
#include <string_view>
#include <vector>

#include "battle/follow_camera_base.h"
#include "catalogue/level_content.h"
#include "battle/level.h"
#include "battle/main_char_base.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/state_reporter.h"
#include "platform/ui/joystick.h"
#include "tasks/level_manager_base.h"

class EnemyBase;
class EnemySpawner;
class HealthSystem;

class LevelManager : public LevelManagerBase, public StateReporter {
 public:
  static constexpr std::string_view kCurrentLevelKey = "CurrentLevel";
  /// A stored level number above this is clamped; the count can still grow by one per win.
  static constexpr int kMaxStoredLevel = 1 << 30;

  // Editor wiring.
  /// The player character, created anew at every level load.
  Prefab mainCharTemplate;
  /// Shown while a level is played.
  Ref<Joystick> joystick;
  /// Follows the character; may be absent.
  Ref<FollowCameraBase> cameraManager;
  /// Index = level number.
  std::vector<Ref<Level>> levels;
  /// Bounds of a burst's size, the upper one excluded.
  int minEnemyCount = 1;
  int maxEnemyCount = 2;
  /// Bounds of the wait before each burst, in seconds.
  float minTimeSpawn = 1;
  float maxTimeSpawn = 2;

  Ref<GameObject> mainCharObj;
  Ref<HealthSystem> mainCharHealthSystem;
  Ref<MainCharBase> mainChar;
  /// The enemies out of their pools now.
  std::vector<EnemyBase*> enemyList;
  /// On every counted kill.
  Event<> OnEnemyDeath;
  /// When the current level is loaded again after a loss.
  Event<> OnLevelFailed;
  /// The crystals collected so far, after every pick-up; the battle view shows them.
  Event<float> resourceAmountChangedEvent;
  Ref<Level> selectedLevel;
  RoutineHandle spawnRoutine;
  RoutineHandle lastRoutine;
  RoutineHandle destroyRemainedEnemiesRoutine;
  int deadEnemyCount = 0;
  /// Crystals collected; kept for the whole run.
  float collectedResourceAmount = 0;
  double startTime = 0;

  /// Builds level `levelNo` (entry 0 past the last level) with a fresh character.
  void LoadLevel(int levelNo);
  /// Starts play of the selected level: spawn passes begin.
  void StartLevel();
  /// After a win: the level number advances (and is stored) and that level is built.
  void LoadNextLevel();
  /// After a loss: the same level is built again with its waves restored.
  void LoadCurrentLevel();
  /// Counts one kill; the one that reaches the kill target completes the level.
  void CountEnemy();
  void AddEnemy(EnemyBase* enemy);
  void RemoveEnemy(EnemyBase* enemy);
  std::vector<EnemyBase*>& GetEnemyList() { return enemyList; }
  /// Nearest to the character first; the order stays without a character.
  void SortEnemies();
  /// Every enemy back to its pool at once, uncounted.
  void DestroyRemainedEnemies();
  /// Removes the pick-ups no one collected, so they do not turn up in the next level.
  void DestroyRemainedResources();
  Level* GetLevel() const { return selectedLevel.Get(); }
  GameObject* GetMainChar() const { return mainCharObj.Get(); }
  void SetCharStats(std::shared_ptr<const CharacterStats> stats);
  int GetTotalDeadEnemy() const { return deadEnemyCount; }
  /// The kill target; 0 with no level.
  int GetMaxDeadEnemy() const;
  /// Kills over the kill target; 0 with no level.
  float GetProgress() const;
  double GetTotalTime() const;
  /// Adds `amount` to the crystals collected and announces the new total.
  void CollectResource(float amount);
  float GetTotalResourceAmount() const { return collectedResourceAmount; }
  /// Whether a level is being played: from StartLevel to its completion or a retry.
  bool IsPlaying() const { return playing_; }

  /// One roll of a burst at `spawner`: walks the current wave's units with `roll`.
  void SpawnWithRoll(EnemySpawner& spawner, float roll);

  void UpdateCharStats() override;
  std::vector<std::shared_ptr<const MergeItemBase>> GetItemRewards() const override;
  std::vector<Chest> GetChestRewards() const override;

  /// "level", "character" (null without one) and "enemies".
  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;

 private:
  bool IsFirstLevel() const;
  void SpawnChar();
  void UpdateCharBlasterBullets(float bullets);
  /// Hides the joystick and lets go of it.
  void HideJoystick();
  HealthSystem* GetMainCharHealthSystem();
  void StoreCurrentLevel(int level);
  void CompleteLevel();
  /// Below kMaxEnemiesOut enemies out; at it, a warning once a level.
  bool HasRoomForEnemy();
  Routine SpawnRoutine();
  Routine DelayedNextLevel();
  Routine DestroyRemainedEnemiesWithDelay();

  bool playing_ = false;
  /// The warning that spawning waits for room is given once a level.
  bool warnedFull_ = false;
};
