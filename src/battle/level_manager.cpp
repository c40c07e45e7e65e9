/*
 * Runs the battle from level to level: LoadLevel picks a level and builds its character,
 * StartLevel opens the spawners and starts the spawn passes, and CountEnemy adds up kills until
 * the target brings CompleteLevel. From there LoadNextLevel moves on, while LoadCurrentLevel
 * rebuilds the same level. The playing_ flag decides whether kills count, and enemyList holds the
 * enemies that are out, which limits spawning and drives the clearing. Routines carry the timed
 * work, so the places that stop them all do so before starting their own.
 */
#include "battle/level_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/analytics_event.h"
#include "battle/collectable_base.h"
#include "battle/enemy_base.h"
#include "battle/enemy_feeling.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "battle/manager_provider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/save_change.h"
#include "platform/io/settings.h"

namespace {
constexpr double kPassInterval = 0.5;
constexpr double kNextLevelDelay = 0.01;
constexpr double kFirstLevelBulletsDelay = 0.1;
constexpr double kMaxClearInterval = 0.006;

Json Position(Vec3 p) { return Json::array({p.x, p.y, p.z}); }
}  // namespace

void LevelManager::Awake() {
  startTime = engine().time().time;
  Settings& settings = engine().settings();
  if (!settings.HasKey(kCurrentLevelKey)) {
    StoreCurrentLevel(currentLevel);
    return;
  }
  // settings.json can be edited by hand: a text, a negative or a huge number must not
  // reach the level list as an index.
  const float stored = settings.GetFloat(kCurrentLevelKey, NAN);
  const float highest = static_cast<float>(kMaxStoredLevel);
  // A NAN fails both comparisons and ends at level 0, as does -3; 2.7 passes and is cut to 2.
  // Checking before the cast matters, because casting a float that does not fit an int is
  // undefined.
  if (stored >= 0 && stored <= highest) {
    currentLevel = static_cast<int>(stored);
    return;
  }
  currentLevel = stored > highest ? kMaxStoredLevel : 0;
  Log::Warning("Stored CurrentLevel is out of range; level " + std::to_string(currentLevel) + " is used");
}

void LevelManager::Start() { LoadLevel(currentLevel); }

void LevelManager::StoreCurrentLevel(int level) {
  engine().settings().SetFloat(kCurrentLevelKey, static_cast<float>(level));
}

bool LevelManager::IsFirstLevel() const { return !levels.empty() && selectedLevel == levels.front(); }

void LevelManager::LoadLevel(int levelNo) {
  if (levels.empty()) {
    Log::Warning("There is no level in level manager.");
    return;
  }
  const bool inRange = levelNo >= 0 && levelNo < static_cast<int>(levels.size());
  // A number past the list shows the first level but leaves currentLevel as it is: with 5 levels,
  // number 5 selects levels[0]. IsFirstLevel compares the selected level, so its special rules
  // apply there too.
  selectedLevel = inRange ? levels[levelNo] : levels.front();
  for (const Ref<Level>& level : levels) {
    Level* each = level.Get();
    if (!each) continue;
    const bool selected = level == selectedLevel;
    each->gameObject().SetActive(selected);
    // Levels after the first are moved to the origin when chosen. The first keeps its authored
    // place, also when it stands in for a number out of range.
    if (selected && inRange && levelNo > 0) each->transform().SetPosition({0, 0, 0});
  }
  SpawnChar();
  HideJoystick();
  DestroyRemainedEnemies();
  DestroyRemainedResources();
}

void LevelManager::DestroyRemainedResources() {
  for (CollectableBase* resource : scene().FindObjectsOfType<CollectableBase>(true)) Destroy(&resource->gameObject());
}

void LevelManager::SpawnChar() {
  Level* level = selectedLevel.Get();
  if (mainCharTemplate && level) {
    GameObject* character = scene().Instantiate(mainCharTemplate);
    GameObject* spawnPoint = level->GetCharSpawnPoint();
    // The spawn point is read after LoadLevel has moved the level, so the character starts at the
    // point's final place. Without a spawn point it starts at the origin.
    character->transform().SetPosition(spawnPoint ? spawnPoint->transform().position() : Vec3{});
    character->transform().SetRotation(Quat::Identity());
    character->SetActive(true);
    mainCharObj = character;
    mainChar = character->GetComponent<MainCharBase>();
    // The cached component belonged to the previous character; GetMainCharHealthSystem looks up
    // the new one when next asked.
    mainCharHealthSystem.Reset();
  }
  UpdateCharStats();
  if (ManagerProvider* provider = ManagerProvider::Instance()) provider->SetMainChar(mainChar.Get());
  // On the first level the new character is given 0 bullets here, and CountEnemy passes 2 at the
  // first kill.
  if (IsFirstLevel()) Invoke([this] { UpdateCharBlasterBullets(0); }, kFirstLevelBulletsDelay);
}

void LevelManager::UpdateCharStats() {
  MainCharBase* character = mainChar.Get();
  // Stats handed over before the first level is built reach its character when it is made.
  if (!character && !selectedLevel) return;
  if (!character || !charStats) {
    Log::Warning("Main Char Comp Missing");
    return;
  }
  character->UpdateCharStats(*charStats);
}

void LevelManager::SetCharStats(std::shared_ptr<const CharacterStats> stats) {
  // Kept as well as applied, because SpawnChar hands the same stats to each character it builds
  // later.
  charStats = std::move(stats);
  UpdateCharStats();
}

void LevelManager::UpdateCharBlasterBullets(float bullets) {
  if (MainCharBase* character = mainChar.Get()) character->UpdateRemainingBullets(bullets);
}

void LevelManager::HideJoystick() {
  if (Joystick* stick = joystick.Get()) stick->Disable();
}

HealthSystem* LevelManager::GetMainCharHealthSystem() {
  if (!mainCharHealthSystem)
    if (GameObject* character = mainCharObj.Get()) mainCharHealthSystem = character->GetComponent<HealthSystem>();
  return mainCharHealthSystem.Get();
}

void LevelManager::StartLevel() {
  if (Joystick* stick = joystick.Get()) stick->Enable();
  if (Level* level = selectedLevel.Get())
    for (const Ref<EnemySpawner>& spawner : level->GetEnemySpawners())
      if (spawner) spawner->LevelStart();
  playing_ = true;
  warnedFull_ = false;
  spawnRoutine = StartRoutine(SpawnRoutine());
}

// One pass over the spawners, with a random wait before each. It ends by starting the next pass as
// a new routine, a chain that goes on until StopAllRoutines, even when no wave is left.
Routine LevelManager::SpawnRoutine() {
  Level* level = selectedLevel.Get();
  if (!level) co_return;
  Random& random = engine().random();
  // A copy: a spawner list edited during a pass must not move under it.
  const std::vector<Ref<EnemySpawner>> spawners = level->GetEnemySpawners();
  for (const Ref<EnemySpawner>& each : spawners) {
    if (IsFirstLevel()) minTimeSpawn = maxTimeSpawn = 0;
    co_await WaitSeconds(random.Range(minTimeSpawn, maxTimeSpawn));
    EnemySpawner* spawner = each.Get();
    // Checked after the wait, since the spawner may have gone meanwhile and earlier bursts may
    // have used up the last wave.
    if (!spawner || level->GetEnemyPool().empty()) continue;
    const int firstQuantity = level->GetEnemyPool().front().quantity;
    if (firstQuantity < maxEnemyCount) maxEnemyCount = firstQuantity;
    const int burst = IsFirstLevel() ? 1 : random.Range(minEnemyCount, maxEnemyCount);
    for (int i = 0; i < burst; ++i) SpawnWithRoll(*spawner, random.Value());
  }
  co_await WaitSeconds(kPassInterval);
  lastRoutine = StartRoutine(SpawnRoutine());
}

void LevelManager::SpawnWithRoll(EnemySpawner& spawner, float roll) {
  Level* level = selectedLevel.Get();
  if (!level || level->GetEnemyPool().empty()) return;
  // The wave the walk started with keeps its units even when a spawn exhausts it.
  const std::vector<EnemyUnit> units = level->GetEnemyPool().front().enemyUnits;
  for (const EnemyUnit& unit : units) {
    if (!HasRoomForEnemy()) return;
    if (roll <= unit.probability) {
      GameObject* character = mainCharObj.Get();
      HealthSystem* health = GetMainCharHealthSystem();
      // The wave pays only for an enemy that really appeared; a refusal by the spawner leaves the
      // quantity alone. The enabled check stops spawning once the character's death has been
      // announced, when its HealthSystem is disabled but refilled.
      if (character && health && health->enabled() && spawner.SpawnEnemy(unit.enemyType, unit.level, character))
        level->DecreaseQuantity(1);
    } else {
      roll -= unit.probability;
    }
  }
}

bool LevelManager::HasRoomForEnemy() {
  if (enemyList.size() < static_cast<size_t>(kMaxEnemiesOut)) return true;
  // The flag keeps this to one warning per StartLevel, as a full battle would otherwise repeat it
  // on every attempt.
  if (!warnedFull_)
    Log::Warning("Spawning waits: " + std::to_string(kMaxEnemiesOut) + " enemies are out, the most the battle holds");
  warnedFull_ = true;
  return false;
}

void LevelManager::CountEnemy() {
  // Enemies that die after the level is won or left must not count, or the target could be reached
  // twice.
  if (!playing_) return;
  ++deadEnemyCount;
  OnEnemyDeath.Raise();
  Level* level = selectedLevel.Get();
  if (IsFirstLevel() && deadEnemyCount == 1) UpdateCharBlasterBullets(2);
  // Reaching the target is enough: with 20 set, the 20th kill completes the level.
  if (!level || deadEnemyCount < level->GetMaxEnemyCount()) return;
  CompleteLevel();
}

void LevelManager::CompleteLevel() {
  // Cleared before the event is raised, so a death caused by a listener cannot enter CompleteLevel
  // again.
  playing_ = false;
  HideJoystick();
  {
    // The rewards put into the stack and the next level number are saved as one, so a kill
    // between the two can neither pay the level twice nor take its rewards away.
    SaveChange change(engine().storage());
    OnLevelCompleted.Raise();
    // Only the stored number moves on; currentLevel stays until LoadNextLevel. After winning level
    // 3, a restart opens 4, while the analytics event below still reports 3.
    StoreCurrentLevel(currentLevel + 1);
  }
  if (Level* level = selectedLevel.Get()) level->LoadEnemyPools();
  // Ends the spawn passes. It has to come before the clearing routine is started, or it would stop
  // that one as well.
  StopAllRoutines();
  destroyRemainedEnemiesRoutine = StartRoutine(DestroyRemainedEnemiesWithDelay());
  deadEnemyCount = 0;
  // A failure in analytics is swallowed, so it cannot interrupt a win that is already saved.
  try {
    AnalyticsEvent::LogEvent(engine(), AnalyticsEvent::kProgressionEvent,
                             {{"progression_1", "InGame"},
                              {"progression_2", "Level" + std::to_string(currentLevel)},
                              {"progression_status", "Complete"}});
  } catch (...) {
  }
}

Routine LevelManager::DestroyRemainedEnemiesWithDelay() {
  SortEnemies();
  // The routine pauses between enemies, so it walks a copy that changes to enemyList cannot
  // disturb.
  const std::vector<EnemyBase*> remaining = enemyList;
  Random& random = engine().random();
  // Each enemy leaves at most kMaxClearInterval after the one before, on real time, so the
  // crowd ripples away even while the game is paused.
  double due = engine().time().unscaledTime;
  for (EnemyBase* enemy : remaining) {
    due += random.Range(0.0f, static_cast<float>(kMaxClearInterval));
    // Due times add up independently of frames, so several enemies can leave in one frame: if the
    // clock reads 100.016, those due at 100.004 and 100.009 go without a wait.
    if (engine().time().unscaledTime < due) co_await WaitRealtime(due - engine().time().unscaledTime);
    // An enemy that became inactive during the waits has already left, so it gets no particles and
    // no second return.
    if (!enemy->gameObject().activeInHierarchy()) continue;
    if (auto* feeling = enemy->GetComponent<EnemyFeeling>()) feeling->StartDeathParticle();
    enemy->DirectlyReturnToPool();
  }
}

void LevelManager::DestroyRemainedEnemies() {
  // The gradual clearing is stopped first, as everyone still listed is returned at once below.
  if (destroyRemainedEnemiesRoutine) StopRoutine(destroyRemainedEnemiesRoutine);
  const std::vector<EnemyBase*> remaining = enemyList;
  for (EnemyBase* enemy : remaining) enemy->DirectlyReturnToPool();
}

// Adds the step that CompleteLevel had only stored, so after winning level 3 both write 4. The
// level itself is built a moment later by DelayedNextLevel, and the camera follows once the new
// character exists.
void LevelManager::LoadNextLevel() {
  deadEnemyCount = 0;
  currentLevel += 1;
  HideJoystick();
  if (GameObject* character = mainCharObj.Get()) Destroy(character);
  if (FollowCameraBase* camera = cameraManager.Get()) {
    camera->StopFollow();
    camera->ReturnToFirstPoint();
  }
  StartRoutine(DelayedNextLevel());
  StoreCurrentLevel(currentLevel);
}

Routine LevelManager::DelayedNextLevel() {
  co_await WaitSeconds(kNextLevelDelay);
  LoadLevel(currentLevel);
  if (FollowCameraBase* camera = cameraManager.Get()) camera->StartFollow(mainCharObj.Get());
}

void LevelManager::LoadCurrentLevel() {
  // Raised first, while the old character and the enemies are still there for listeners.
  OnLevelFailed.Raise();
  if (Level* level = selectedLevel.Get()) level->LoadEnemyPools();
  // The spawn passes must end before LoadLevel clears the enemies, or they could go on filling the
  // rebuilt level.
  StopAllRoutines();
  playing_ = false;
  deadEnemyCount = 0;
  if (GameObject* character = mainCharObj.Get()) Destroy(character);
  // The camera is told to follow the character that is going, as the level is rebuilt
  // after; the new character takes the camera on its own first frame.
  if (FollowCameraBase* camera = cameraManager.Get()) {
    camera->StopFollow();
    camera->ReturnToFirstPoint();
    camera->StartFollow(mainCharObj.Get());
  }
  LoadLevel(currentLevel);
}

void LevelManager::AddEnemy(EnemyBase* enemy) {
  // An enemy is listed once however often it registers, so it takes one place under kMaxEnemiesOut
  // and one erase removes it.
  if (std::find(enemyList.begin(), enemyList.end(), enemy) == enemyList.end()) enemyList.push_back(enemy);
}

void LevelManager::RemoveEnemy(EnemyBase* enemy) {
  if (auto found = std::find(enemyList.begin(), enemyList.end(), enemy); found != enemyList.end())
    enemyList.erase(found);
}

// Puts the nearest enemies first, so the clearing spreads outwards from the character. Without a
// character the order stays as it is.
void LevelManager::SortEnemies() {
  GameObject* character = mainCharObj.Get();
  if (!character) return;
  const Vec3 from = character->transform().position();
  std::sort(enemyList.begin(), enemyList.end(), [from](EnemyBase* a, EnemyBase* b) {
    return Vec3::Distance(a->transform().position(), from) < Vec3::Distance(b->transform().position(), from);
  });
}

int LevelManager::GetMaxDeadEnemy() const {
  const Level* level = selectedLevel.Get();
  return level ? level->GetMaxEnemyCount() : 0;
}

float LevelManager::GetProgress() const {
  const Level* level = selectedLevel.Get();
  if (!level || level->GetMaxEnemyCount() == 0) return 0;
  // The casts keep the fraction: 5 kills of 20 give 0.25, where integer division would give 0. A
  // target of 0 has returned above, before the division.
  return static_cast<float>(deadEnemyCount) / static_cast<float>(level->GetMaxEnemyCount());
}

void LevelManager::CollectResource(float amount) {
  collectedResourceAmount += amount;
  resourceAmountChangedEvent.Raise(collectedResourceAmount);
}

double LevelManager::GetTotalTime() const { return engine().time().time - startTime; }

// Returns a copy, so the caller's list outlives the level; with no level selected it is empty.
std::vector<std::shared_ptr<const MergeItemBase>> LevelManager::GetItemRewards() const {
  const Level* level = selectedLevel.Get();
  return level ? level->GetItemRewards() : std::vector<std::shared_ptr<const MergeItemBase>>{};
}

std::vector<Chest> LevelManager::GetChestRewards() const {
  const Level* level = selectedLevel.Get();
  return level ? level->GetChestRewards() : std::vector<Chest>{};
}

void LevelManager::ReportState(Json& state) const {
  // Stays -1 when the selected level matches no entry of the list.
  int selectedIndex = -1;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] == selectedLevel) selectedIndex = static_cast<int>(i);
  state["level"] = {{"currentLevel", currentLevel},
                    {"selectedLevel", selectedIndex},
                    {"deadEnemyCount", deadEnemyCount},
                    {"maxEnemyCount", GetMaxDeadEnemy()},
                    {"progress", GetProgress()},
                    {"crystals", collectedResourceAmount},
                    {"timeScale", engine().time().timeScale}};
  // Stays null in the report while there is no character, which sets that case apart from a dead
  // one.
  Json character = nullptr;
  if (const GameObject* hero = mainCharObj.Get()) {
    const HealthSystem* health = hero->GetComponent<HealthSystem>();
    character = {{"position", Position(hero->transform().position())},
                 {"health", health ? health->currentHealth : 0},
                 {"maxHealth", health ? health->maxHealth : 0},
                 {"alive", health && health->enabled() && health->currentHealth > 0}};
    if (const MainCharBase* own = mainChar.Get()) own->ReportState(character);
  }
  state["character"] = character;
  Json enemies = Json::array();
  // Covers the registered enemies, in the list's current order, which SortEnemies may have
  // changed.
  for (const EnemyBase* enemy : enemyList) {
    const HealthSystem* health = enemy->GetComponent<HealthSystem>();
    enemies.push_back({{"tag", enemy->enemyTag},
                       {"kind", std::string(enemy->KindName())},
                       {"position", Position(enemy->transform().position())},
                       {"health", health ? health->currentHealth : 0},
                       {"maxHealth", health ? health->maxHealth : 0}});
  }
  state["enemies"] = enemies;
}
