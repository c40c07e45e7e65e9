#include "app/scenes/battle_scene.h"

#include <string>

#include "app/scenes/ui_builder.h"
#include "battle/damageable.h"
#include "battle/enemy_death_particle.h"
#include "battle/enemy_feeling.h"
#include "battle/enemy_of_kind.h"
#include "battle/enemy_parameters.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "battle/level.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/melee_enemy.h"
#include "battle/object_pooler.h"
#include "battle/object_template.h"
#include "battle/range_enemy.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/image.h"
#include "widgets/bar_follow.h"
#include "widgets/fill_bar.h"

namespace {
// World bars are drawn in interface units under a small world scale.
constexpr float kBarWorldScale = 0.004f;
constexpr Vec2 kBarSize{220, 28};
constexpr Color kBarBack{0.15f, 0.12f, 0.18f, 0.85f};
constexpr Color kBarTrail{1.0f, 0.85f, 0.35f, 1};
constexpr Color kEnemyHealth{0.88f, 0.22f, 0.22f, 1};
constexpr float kBarDelayTime = 0.35f;
constexpr float kBarFreezeTime = 0.25f;
constexpr int kEnemyLayer = 6;
constexpr int kObstacleLayer = 1;

}  // namespace

Prefab HealthBarTemplate(Color fill) {
  return Prefab{[fill](Scene& scene, Transform* parent) {
    UiBuilder ui(scene);
    GameObject* root = ui.TemplateRoot("HealthBar", parent, kBarSize);
    root->transform().localScale = {kBarWorldScale, kBarWorldScale, kBarWorldScale};
    root->AddComponent<BarFollow>();
    const Sprite pill = Sprite::RoundedRectangle(kBarSize.y / 2);
    Image* back = ui.Picture("Back", root, {0, 0}, kBarSize, pill, kBarBack);
    Image* trail = ui.Picture("Trail", root, {0, 0}, kBarSize, pill, kBarTrail);
    Image* front = ui.Picture("Front", root, {0, 0}, kBarSize, pill, fill);
    FillBar* bar = root->AddComponent<FillBar>();
    bar->fillBar = front;
    bar->fillBarBack = trail;
    bar->BarBack = back;
    bar->delayTime = kBarDelayTime;
    bar->delayFreezeTime = kBarFreezeTime;
    return root;
  }};
}

namespace {
Prefab DeathEffectTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("EnemyDeathEffect", parent);
    root->AddComponent<EnemyDeathParticle>();
    return root;
  }};
}

// The kind component an enemy template names.
void AddKind(GameObject& enemy, const EnemyTemplate& t) {
  if (const EnemyKind* kind = FindEnemyKind(t.kind)) {
    if (kind->base == EnemyBaseKind::Melee)
      enemy.AddComponent<EnemyOfKind<MeleeEnemy>>(*kind);
    else
      enemy.AddComponent<EnemyOfKind<RangeEnemy>>(*kind);
  } else if (t.base == EnemyBaseKind::Melee) {
    enemy.AddComponent<MeleeEnemy>()->enemyParameter = t.parameters.value_or(EnemyParameter{});
  } else {
    enemy.AddComponent<RangeEnemy>()->enemyParameter = t.parameters.value_or(EnemyParameter{});
  }
}

// An enemy: its hit entry, health, kind and reactions, in the order their death handlers run.
std::shared_ptr<const ObjectTemplate> EnemyTemplateOf(const EnemyTemplate& t) {
  auto made = std::make_shared<ObjectTemplate>();
  made->name = t.name;
  made->prefab = Prefab{[t](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject(t.name, parent);
    root->layer = kEnemyLayer;
    CharacterController* mover = root->AddComponent<CharacterController>();
    mover->SetRadius(t.radius);
    mover->SetHeight(t.height);
    GameObject* barPoint = scene.CreateObject("HealthBarPoint", &root->transform());
    barPoint->transform().localPosition = {0, t.healthBarHeight, 0};
    root->AddComponent<Damageable>();
    HealthSystem* health = root->AddComponent<HealthSystem>();
    health->healthBarPoint = barPoint;
    health->healthBarObj = HealthBarTemplate(kEnemyHealth);
    health->deadDelay = t.deadDelay;
    health->controllerHeight = t.height;
    AddKind(*root, t);
    EnemyFeeling* feeling = root->AddComponent<EnemyFeeling>();
    feeling->deathParticleTemplate = DeathEffectTemplate();
    feeling->skinColor = t.color;
    feeling->controllerHeight = t.height;
    return root;
  }};
  return made;
}

Level* BuildLevel(Scene& scene, GameObject* parent, const LevelContent& content, int index) {
  GameObject* root = scene.CreateObject("Level_" + std::to_string(index), &parent->transform());
  Level* level = root->AddComponent<Level>();
  level->maxEnemyCount = content.maxEnemyCount;
  for (const EnemyWaveContent& wave : content.enemyPools) {
    EnemyPool pool{wave.quantity, {}};
    for (const EnemyUnitContent& unit : wave.enemyUnits)
      pool.enemyUnits.push_back({unit.enemyType, unit.probability, unit.level});
    level->enemyPools.push_back(std::move(pool));
  }
  level->rewardItems = content.rewardItems;
  for (const ChestContent& chest : content.chests) level->chests.push_back({chest.itemBase, chest.items});
  GameObject* spawnPoint = scene.CreateObject("CharSpawnPoint", &root->transform());
  spawnPoint->transform().localPosition = content.charSpawnPoint;
  level->charSpawnPoint = spawnPoint;
  for (size_t i = 0; i < content.spawners.size(); ++i) {
    const SpawnerContent& s = content.spawners[i];
    GameObject* go = scene.CreateObject("Spawner_" + std::to_string(i), &root->transform());
    go->transform().localPosition = s.position;
    EnemySpawner* spawner = go->AddComponent<EnemySpawner>();
    spawner->AreaX = s.areaX;
    spawner->AreaZ = s.areaZ;
    spawner->charCheckRange = s.charCheckRange;
    level->spawners.push_back(spawner);
  }
  for (size_t i = 0; i < content.obstacles.size(); ++i) {
    const ObstacleContent& o = content.obstacles[i];
    GameObject* go = scene.CreateObject("Obstacle_" + std::to_string(i), &root->transform());
    go->layer = kObstacleLayer;
    go->transform().localPosition = o.position;
    go->transform().localScale = o.size;
  }
  return level;
}
}  // namespace

BattleSceneObjects BuildBattleScene(Scene& scene, const BattleContent& battle) {
  Scene::BuildScope build(scene);
  BattleSceneObjects made;
  // The locator and the pool come first: spawners and enemies ask for them when they wake.
  made.root = scene.CreateObject("Battle");
  made.provider = made.root->AddComponent<ManagerProvider>();
  made.pooler = made.root->AddComponent<ObjectPooler>();
  made.levelManager = made.root->AddComponent<LevelManager>();
  auto parameters = std::make_shared<EnemyParameters>();
  for (const EnemyTemplate& t : battle.enemies.templates) {
    std::shared_ptr<const ObjectTemplate> enemy = EnemyTemplateOf(t);
    made.pooler->pools.push_back({t.name, enemy, t.poolSize});
    if (t.parameters) parameters->enemyParameterPairs.push_back({enemy, *t.parameters});
  }
  made.provider->objectPooler = made.pooler;
  made.provider->levelManager = made.levelManager;
  made.provider->enemyParameters = parameters;

  const LevelTuning& tuning = battle.levels.tuning;
  LevelManager& levels = *made.levelManager;
  levels.minEnemyCount = tuning.minEnemyCount;
  levels.maxEnemyCount = tuning.maxEnemyCount;
  levels.minTimeSpawn = tuning.minTimeSpawn;
  levels.maxTimeSpawn = tuning.maxTimeSpawn;
  levels.currentLevel = tuning.currentLevel;
  GameObject* world = scene.CreateObject("Levels");
  for (size_t i = 0; i < battle.levels.levels.size(); ++i) {
    Level* level = BuildLevel(scene, world, battle.levels.levels[i], static_cast<int>(i));
    made.levels.push_back(level);
    levels.levels.push_back(level);
  }
  return made;
}
