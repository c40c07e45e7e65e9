/*
 * Builds the battle from content: the shared managers, a pool entry for each enemy template and
 * for enemy shots, then the levels with their spawners, chests, obstacles and walls. Enemies,
 * shots and bars are not made here but described as prefabs, whose functions run when someone
 * instantiates them, so they capture what they need by value. BuildBattleScene drives it all and
 * fills the pool and the parameter table before it builds the levels. The order in which
 * components are added to an enemy matters, as later steps look up earlier ones.
 */
#include "app/scenes/battle_scene.h"

#include <string>

#include "app/scenes/character_scene.h"
#include "app/scenes/ui_builder.h"
#include "battle/battle_layers.h"
#include "battle/damageable.h"
#include "battle/enemy_death_particle.h"
#include "battle/enemy_feeling.h"
#include "battle/enemy_move.h"
#include "battle/enemy_projectile_base.h"
#include "battle/enemy_of_kind.h"
#include "battle/enemy_parameters.h"
#include "battle/enemy_resource_drop.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "battle/level.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/melee_enemy.h"
#include "battle/object_pooler.h"
#include "battle/object_template.h"
#include "battle/range_enemy.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/world_box.h"
#include "platform/render/world_burst.h"
#include "platform/render/world_canvas.h"
#include "platform/render/world_glow.h"
#include "platform/render/world_sprite.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "tutorial/in_game_tutorial.h"
#include "widgets/bar_follow.h"
#include "widgets/fill_bar.h"

namespace {
// World bars are drawn in interface units under a small world scale.
constexpr float kBarWorldScale = 0.004f;
// In interface units: at the world scale of 0.004 the bar is 0.88 wide and 0.112 high in the
// world.
constexpr Vec2 kBarSize{220, 28};
constexpr Color kBarBack{0.15f, 0.12f, 0.18f, 0.85f};
constexpr Color kBarTrail{1.0f, 0.85f, 0.35f, 1};
constexpr Color kEnemyHealth{0.88f, 0.22f, 0.22f, 1};
constexpr float kBarDelayTime = 0.35f;
constexpr float kBarFreezeTime = 0.25f;
constexpr Vec2 kAttackBarSize{220, 16};
constexpr Color kAttackCharge{1.0f, 0.75f, 0.2f, 1};
// Below the health bar it hangs from.
constexpr float kAttackBarDrop = 0.15f;
constexpr float kProjectileRadius = 0.2f;
constexpr int kProjectilePoolSize = 20;
constexpr float kBoundaryHeight = 3;
constexpr float kBoundaryThickness = 1;
constexpr Color kObstacleColor{0.62f, 0.56f, 0.70f, 1};
constexpr Color kBoundaryColor{0.36f, 0.33f, 0.45f, 1};
// Enemy shots: hot red diamonds, never round like the character's.
constexpr Color kEnemyShotColor{1.0f, 0.3f, 0.2f, 1};
// Ranged enemies wear a badge, so they differ from melee ones by more than colour.
constexpr const char* kRangedBadge = "🎯";
// A hit punches the enemy's picture up and flashes it.
constexpr float kHitPunch = 0.2f;
constexpr float kHitPunchSeconds = 0.15f;

}  // namespace

// Returns a recipe, not a bar: each instantiation runs the function anew, with its own copy of
// `fill`. It stands outside the unnamed namespaces so that other files can call it too.
Prefab HealthBarTemplate(Color fill) {
  return Prefab{[fill](Scene& scene, Transform* parent) {
    UiBuilder ui(scene);
    GameObject* root = ui.TemplateRoot("HealthBar", parent, kBarSize);
    root->transform().localScale = {kBarWorldScale, kBarWorldScale, kBarWorldScale};
    root->AddComponent<WorldCanvas>();
    root->AddComponent<BarFollow>();
    // A corner radius of half the height, 14 here, rounds the ends into half circles.
    const Sprite pill = Sprite::RoundedRectangle(kBarSize.y / 2);
    // The three pictures share one place and size, so the order they are made in counts: the back
    // first, then the trail, then the front that shows the fill.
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
// A ranged enemy's charge: a thin bar filling up under its health bar.
Prefab AttackBarTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    UiBuilder ui(scene);
    GameObject* root = ui.TemplateRoot("AttackBar", parent, kAttackBarSize);
    root->transform().localScale = {kBarWorldScale, kBarWorldScale, kBarWorldScale};
    root->AddComponent<WorldCanvas>();
    const Sprite pill = Sprite::RoundedRectangle(kAttackBarSize.y / 2);
    Image* back = ui.Picture("Back", root, {0, 0}, kAttackBarSize, pill, kBarBack);
    Image* front = ui.Picture("Front", root, {0, 0}, kAttackBarSize, pill, kAttackCharge);
    // This bar has no trail picture, so fillBarBack and the two delays that the health bar sets
    // keep their defaults.
    FillBar* bar = root->AddComponent<FillBar>();
    bar->fillBar = front;
    bar->BarBack = back;
    return root;
  }};
}

// The burst gets no colour or size here; EnemyTemplateOf gives the enemy's colour and height to
// the EnemyFeeling that holds this template.
Prefab DeathEffectTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("EnemyDeathEffect", parent);
    root->AddComponent<EnemyDeathParticle>();
    root->AddComponent<WorldBurst>();
    return root;
  }};
}

// The kind component an enemy template names.
void AddKind(GameObject& enemy, const EnemyTemplate& t) {
  // A known kind wins: its own base picks the class, and the template's parameters are not passed
  // to the component. Otherwise the template's base and parameters decide, with a default
  // EnemyParameter when it has none. For a known kind, `kind->base` and `t.base` must agree,
  // because AddFighting and AddLook go by `t.base`.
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

GameObject* Point(Scene& scene, const char* name, GameObject* parent, Vec3 at) {
  GameObject* point = scene.CreateObject(name, &parent->transform());
  // A local position, so the point moves and turns with its parent.
  point->transform().localPosition = at;
  return point;
}

// The enemy's picture: its emoji over a ring in its colour, a badge when it shoots, a
// lunge as it strikes, and a punch and flash when hit.
void AddLook(GameObject& root, const EnemyTemplate& t, EnemyFeeling& feeling) {
  WorldSprite* sprite = root.AddComponent<WorldSprite>();
  sprite->glyph = t.emoji;
  sprite->color = t.color;
  if (t.base == EnemyBaseKind::Melee) {
    sprite->poses = {{0, "Attack", SpritePose::Motion::Lunge}};
  } else {
    sprite->badge = kRangedBadge;
  }
  FeedbackPlayer* hit = root.AddComponent<FeedbackPlayer>();
  hit->effects = {FeedbackEffect::ScalePunch(kHitPunch, kHitPunchSeconds)};
  // Despite the field's name this is no particle system: it is a player that scales the picture by
  // a punch of 0.2 for 0.15 seconds.
  feeling.damageParticleSystem = hit;
}

// How an enemy walks and fights, animated when it has a graph.
void AddFighting(Scene& scene, GameObject& root, const EnemyTemplate& t,
                 const std::shared_ptr<const AnimatorGraph>& graph) {
  // `graph` is null when the content has no animation for this base; the enemy then gets no
  // Animator at all.
  if (graph) root.AddComponent<Animator>()->SetGraph(graph);
  if (t.base == EnemyBaseKind::Melee) {
    // Only melee enemies get EnemyMove; ranged ones go on to receive their fire point and charge
    // bar instead.
    root.AddComponent<EnemyMove>();
    return;
  }
  // Found only because AddKind has already added the RangeEnemy, or a kind built on it. Calling
  // this function first would leave nothing to set up.
  RangeEnemy* ranged = root.GetComponent<RangeEnemy>();
  ranged->firePoint = Point(scene, "FirePoint", &root, t.firePoint);
  // With a health bar at height 2 the charge bar hangs at 1.85. The bars are 0.112 and 0.064 high,
  // so centres 0.15 apart leave a gap of about 0.06 between them.
  ranged->attackBarPoint = Point(scene, "AttackBarPoint", &root, {0, t.healthBarHeight - kAttackBarDrop, 0});
  ranged->attackBarTemplate = AttackBarTemplate();
}

// Looks the graph up without adding an entry; a base with no graph is allowed and gives null.
std::shared_ptr<const AnimatorGraph> GraphOf(const AnimatorGraphs& animations, const char* kind) {
  auto found = animations.find(kind);
  return found != animations.end() ? found->second : nullptr;
}

// An enemy: its hit entry, health, kind, movement, reactions and crystal drop, in the order
// their death handlers run.
std::shared_ptr<const ObjectTemplate> EnemyTemplateOf(const EnemyTemplate& t, const AnimatorGraphs& animations,
                                                      const Prefab& crystal) {
  auto made = std::make_shared<ObjectTemplate>();
  made->name = t.name;
  auto graph = GraphOf(animations, t.base == EnemyBaseKind::Melee ? "meleeEnemy" : "rangedEnemy");
  // The template, graph and crystal are copied into the function, because the pool may run it long
  // after the content passed to this call has gone.
  made->prefab = Prefab{[t, graph, crystal](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject(t.name, parent);
    root->layer = BattleLayers::kEnemy;
    CharacterController* mover = root->AddComponent<CharacterController>();
    mover->SetRadius(t.radius);
    mover->SetHeight(t.height);
    // An empty child that marks where the bar belongs. The bar itself is a separate template
    // handed to HealthSystem, not a part of this prefab.
    GameObject* barPoint = scene.CreateObject("HealthBarPoint", &root->transform());
    barPoint->transform().localPosition = {0, t.healthBarHeight, 0};
    root->AddComponent<Damageable>();
    HealthSystem* health = root->AddComponent<HealthSystem>();
    health->healthBarPoint = barPoint;
    health->healthBarObj = HealthBarTemplate(kEnemyHealth);
    health->deadDelay = t.deadDelay;
    health->controllerHeight = t.height;
    // The kind goes on before the fighting parts, which look up its RangeEnemy.
    AddKind(*root, t);
    AddFighting(scene, *root, t, graph);
    // Made before AddLook, which stores the hit effect in it.
    EnemyFeeling* feeling = root->AddComponent<EnemyFeeling>();
    feeling->deathParticleTemplate = DeathEffectTemplate();
    feeling->skinColor = t.color;
    feeling->controllerHeight = t.height;
    AddLook(*root, t, *feeling);
    EnemyResourceDrop* drop = root->AddComponent<EnemyResourceDrop>();
    drop->resourceTemplate = crystal;
    drop->dropChance = t.crystalDropChance;
    return root;
  }};
  return made;
}

// A ranged enemy's shot: a small trigger flying on its own, touching only the player and
// the scenery.
std::shared_ptr<const ObjectTemplate> ProjectileTemplate() {
  auto made = std::make_shared<ObjectTemplate>();
  // The same tag names the template, the object and the pool entry in BuildBattleScene; keep the
  // three in step.
  made->name = EnemyProjectileBase::kPoolTag;
  made->prefab = Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject(EnemyProjectileBase::kPoolTag, parent);
    root->layer = BattleLayers::kEnemyProjectile;
    CircleCollider* shape = root->AddComponent<CircleCollider>();
    shape->SetRadius(kProjectileRadius);
    // As tall as it is wide: a radius of 0.2 gives a height of 0.4.
    shape->SetHeight(2 * kProjectileRadius);
    // A trigger reports what it meets without pushing it, and with gravity off the shot does not
    // sink on its way.
    shape->SetIsTrigger(true);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    root->AddComponent<EnemyProjectileBase>();
    WorldGlow* glow = root->AddComponent<WorldGlow>();
    glow->color = kEnemyShotColor;
    // Drawn with the collider's radius, so a change to kProjectileRadius moves the look and the
    // hit area together.
    glow->radius = kProjectileRadius;
    glow->shape = WorldGlow::Shape::Diamond;
    return root;
  }};
  return made;
}

void AddBox(Scene& scene, GameObject* parent, const std::string& name, int layer, Vec3 position, Vec3 size,
            Color color) {
  GameObject* go = scene.CreateObject(name, &parent->transform());
  go->layer = layer;
  go->transform().localPosition = position;
  go->transform().localScale = size;
  BoxCollider* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  // `position` is the middle of the box's foot, not its centre. Raising the centre by half the
  // height, 1.5 for a wall 3 high, makes the box stand on that spot instead of sinking halfway
  // through it.
  box->SetCenter({0, size.y / 2, 0});
  go->AddComponent<WorldBox>()->color = color;
}

// Four walls just outside the arena's edges.
void AddBoundaries(Scene& scene, GameObject* parent, Vec2 arena) {
  // Half a thickness beyond the edge puts each wall's inner face exactly on it. For an arena of 20
  // by 30 the side walls are centred at x = 10.5 and reach from 10 to 11, so no playing space is
  // lost.
  const float halfX = arena.x / 2 + kBoundaryThickness / 2;
  const float halfZ = arena.y / 2 + kBoundaryThickness / 2;
  // The north and south walls run one thickness past the arena at both ends, 22 long for a width
  // of 20, and so fill the corners. The east and west walls keep the arena's own depth and do not
  // overlap them.
  const Vec3 alongX{arena.x + 2 * kBoundaryThickness, kBoundaryHeight, kBoundaryThickness};
  const Vec3 alongZ{kBoundaryThickness, kBoundaryHeight, arena.y};
  AddBox(scene, parent, "Boundary_North", BattleLayers::kBoundary, {0, 0, halfZ}, alongX, kBoundaryColor);
  AddBox(scene, parent, "Boundary_South", BattleLayers::kBoundary, {0, 0, -halfZ}, alongX, kBoundaryColor);
  AddBox(scene, parent, "Boundary_East", BattleLayers::kBoundary, {halfX, 0, 0}, alongZ, kBoundaryColor);
  AddBox(scene, parent, "Boundary_West", BattleLayers::kBoundary, {-halfX, 0, 0}, alongZ, kBoundaryColor);
}

// The battle tutorial, watching the spawners the content names among the level's own.
void AddTutorial(Scene& scene, GameObject& levelRoot, const TutorialContent& content,
                 const std::vector<Ref<EnemySpawner>>& spawners) {
  // The first spawner with the name wins; an unknown name gives an empty reference, which the
  // tutorial then receives. Names are those of the built objects, so content can also mean an
  // unnamed spawner by its fallback, such as "Spawner_1".
  auto named = [&spawners](const std::string& name) {
    for (const Ref<EnemySpawner>& spawner : spawners)
      if (spawner.Get() && spawner.Get()->gameObject().name == name) return spawner;
    return Ref<EnemySpawner>();
  };
  InGameTutorial* tutorial = scene.CreateObject("InGameTutorial", &levelRoot.transform())->AddComponent<InGameTutorial>();
  tutorial->meleeSpawner = named(content.meleeSpawner);
  tutorial->rangedSpawner = named(content.rangedSpawner);
}

Level* BuildLevel(Scene& scene, GameObject* parent, const LevelContent& content, int index) {
  GameObject* root = scene.CreateObject("Level_" + std::to_string(index), &parent->transform());
  Level* level = root->AddComponent<Level>();
  level->maxEnemyCount = content.maxEnemyCount;
  // Waves and their units are copied in content order into the level's own types, so the level
  // does not refer back to the content for them.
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
    // The fallback number is the place in the whole list, counting named spawners too: an unnamed
    // one after a single named one is "Spawner_1".
    GameObject* go = scene.CreateObject(s.name.empty() ? "Spawner_" + std::to_string(i) : s.name, &root->transform());
    go->transform().localPosition = s.position;
    EnemySpawner* spawner = go->AddComponent<EnemySpawner>();
    spawner->AreaX = s.areaX;
    spawner->AreaZ = s.areaZ;
    spawner->charCheckRange = s.charCheckRange;
    level->spawners.push_back(spawner);
  }
  // Must follow the loop above, since the tutorial searches the spawners collected there. Most of
  // what it needs comes from that list, and a level without tutorial content gets no
  // InGameTutorial.
  if (content.tutorial) AddTutorial(scene, *root, *content.tutorial, level->spawners);
  for (size_t i = 0; i < content.obstacles.size(); ++i)
    AddBox(scene, root, "Obstacle_" + std::to_string(i), BattleLayers::kObstacle, content.obstacles[i].position,
           content.obstacles[i].size, kObstacleColor);
  AddBoundaries(scene, root, content.arenaSize);
  return level;
}
}  // namespace

BattleSceneObjects BuildBattleScene(Scene& scene, const BattleContent& battle, const AnimatorGraphs& animations) {
  // Held until the function returns, so the fields set after each AddComponent are filled in
  // within the same build.
  Scene::BuildScope build(scene);
  // The layer rules are set on the engine's physics before any battle object exists, so no
  // collider is made under other rules.
  BattleLayers::Apply(scene.engine().physics().layerMatrix());
  BattleSceneObjects made;
  // The locator and the pool come first: spawners and enemies ask for them when they wake.
  made.root = scene.CreateObject("Battle");
  made.provider = made.root->AddComponent<ManagerProvider>();
  made.pooler = made.root->AddComponent<ObjectPooler>();
  made.levelManager = made.root->AddComponent<LevelManager>();
  auto parameters = std::make_shared<EnemyParameters>();
  // One crystal template is made here and copied into each enemy's prefab for its drop.
  const Prefab crystal = CrystalPickUpTemplate(battle.character.crystal);
  for (const EnemyTemplate& t : battle.enemies.templates) {
    std::shared_ptr<const ObjectTemplate> enemy = EnemyTemplateOf(t, animations, crystal);
    made.pooler->pools.push_back({t.name, enemy, t.poolSize});
    // The pair holds the very template pointer that the pool entry holds, not an equal copy, so
    // both name the same object. A template without parameters gets no pair.
    if (t.parameters) parameters->enemyParameterPairs.push_back({enemy, *t.parameters});
  }
  made.pooler->pools.push_back({EnemyProjectileBase::kPoolTag, ProjectileTemplate(), kProjectilePoolSize});
  made.provider->objectPooler = made.pooler;
  made.provider->levelManager = made.levelManager;
  // The provider shares ownership of the table, which therefore outlives this function.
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
    // Each level goes into both lists in content order, so an index means the same level in the
    // returned objects, in the LevelManager and in the name "Level_0", "Level_1" and so on.
    made.levels.push_back(level);
    levels.levels.push_back(level);
  }
  return made;
}
