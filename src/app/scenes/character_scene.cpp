#include "app/scenes/character_scene.h"

#include "app/scenes/battle_scene.h"
#include "battle/damageable.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "character/arrow_movement.h"
#include "character/blaster.h"
#include "character/camera_manager.h"
#include "character/char_battle.h"
#include "character/char_control.h"
#include "character/char_range_attack.h"
#include "character/collectable.h"
#include "character/enemy_indicator.h"
#include "character/hit_effect.h"
#include "character/light_saber.h"
#include "character/main_char.h"
#include "character/projectile.h"
#include "character/resource_movement.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "widgets/fill_bar.h"

namespace {
constexpr Color kCharacterHealth{0.30f, 0.85f, 0.40f, 1};
constexpr Color kAmmoBack{0.15f, 0.12f, 0.18f, 0.85f};
constexpr Color kAmmoFill{0.35f, 0.75f, 1.0f, 1};
constexpr Vec2 kAmmoBarSize{220, 20};
// The floor is a slab under the whole battle world, its top at height 0.
constexpr Vec3 kGroundSize{400, 1, 400};

std::shared_ptr<const AnimatorGraph> Graph(const AnimatorGraphs& animations, const char* kind) {
  auto found = animations.find(kind);
  return found == animations.end() ? nullptr : found->second;
}

GameObject* Point(Scene& scene, const char* name, GameObject* parent, Vec3 local) {
  GameObject* go = scene.CreateObject(name, &parent->transform());
  go->transform().localPosition = local;
  return go;
}

// The magazine under the health bar: a fill and the bullets left.
Prefab AmmoBarTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("AmmoBar", parent);
    root->AddComponent<RectTransform>()->size = kAmmoBarSize;
    GameObject* back = scene.CreateObject("Back", &root->transform());
    back->AddComponent<RectTransform>()->size = kAmmoBarSize;
    back->AddComponent<Image>()->color = kAmmoBack;
    GameObject* front = scene.CreateObject("Front", &root->transform());
    front->AddComponent<RectTransform>()->size = kAmmoBarSize;
    Image* fill = front->AddComponent<Image>();
    fill->color = kAmmoFill;
    GameObject* label = scene.CreateObject("Bullets", &root->transform());
    label->AddComponent<RectTransform>()->size = kAmmoBarSize;
    Text* text = label->AddComponent<Text>();
    text->fontSize = kAmmoBarSize.y;
    FillBar* bar = root->AddComponent<FillBar>();
    bar->fillBar = fill;
    bar->charRemainingBulletsText = text;
    return root;
  }};
}

Prefab HitEffectTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("BlasterHit", parent);
    root->AddComponent<HitEffect>();
    return root;
  }};
}

Prefab ProjectileTemplate(float radius) {
  return Prefab{[radius](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("Projectile", parent);
    root->layer = kPlayerProjectileLayer;
    CircleCollider* shape = root->AddComponent<CircleCollider>();
    shape->SetIsTrigger(true);
    shape->SetRadius(radius);
    shape->SetHeight(radius * 2);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    root->AddComponent<Projectile>()->hitEffectTemplate = HitEffectTemplate();
    return root;
  }};
}

Prefab IndicatorTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("EnemyIndicator", parent);
    root->AddComponent<EnemyIndicator>();
    scene.CreateObject("Arrow", &root->transform())->AddComponent<ArrowMovement>();
    return root;
  }};
}

LightSaber* BuildSaber(Scene& scene, GameObject* root, const CharacterTemplate& c, const AnimatorGraphs& animations) {
  GameObject* saberObj = scene.CreateObject("LightSaber", &root->transform());
  Animator* animator = saberObj->AddComponent<Animator>();
  animator->SetGraph(Graph(animations, "saber"));
  LightSaber* saber = saberObj->AddComponent<LightSaber>();
  saber->animator = animator;
  saber->lightObj = scene.CreateObject("Blade", &saberObj->transform());
  saber->bottomPart = scene.CreateObject("Hilt", &saberObj->transform());
  saber->trail = scene.CreateObject("Trail", &saberObj->transform());
  saber->hitPoint = Point(scene, "HitPoint", root, c.saberHitPoint);
  return saber;
}

Blaster* BuildBlaster(Scene& scene, GameObject* root, const CharacterTemplate& c) {
  GameObject* blasterObj = scene.CreateObject("Blaster", &root->transform());
  Blaster* blaster = blasterObj->AddComponent<Blaster>();
  blaster->blasterModel = scene.CreateObject("Model", &blasterObj->transform());
  blaster->muzzleFlash = scene.CreateObject("MuzzleFlash", &blasterObj->transform());
  blaster->firePoint = Point(scene, "FirePoint", root, c.blasterFirePoint);
  blaster->projectileTemplate = ProjectileTemplate(c.projectileRadius);
  blasterObj->AddComponent<CharRangeAttack>();
  return blaster;
}
}  // namespace

Prefab MainCharTemplate(const CharacterContent& content, const CharacterStats& baseStats,
                        const AnimatorGraphs& animations) {
  return Prefab{[content, baseStats, animations](Scene& scene, Transform* parent) {
    const CharacterTemplate& c = content.character;
    GameObject* root = scene.CreateObject("MainChar", parent);
    root->layer = kPlayerLayer;
    CharacterController* mover = root->AddComponent<CharacterController>();
    mover->SetRadius(c.radius);
    mover->SetHeight(c.height);
    root->AddComponent<Animator>()->SetGraph(Graph(animations, "character"));
    root->AddComponent<Damageable>();
    HealthSystem* health = root->AddComponent<HealthSystem>();
    health->healthBarPoint = Point(scene, "HealthBarPoint", root, {0, c.healthBarHeight, 0});
    health->healthBarObj = HealthBarTemplate(kCharacterHealth);
    health->deadDelay = c.deadDelay;
    health->controllerHeight = c.height;
    health->maxHealth = baseStats.maxHealth;
    MainChar* mainChar = root->AddComponent<MainChar>();
    mainChar->charStats = baseStats;
    mainChar->healthSystem = health;
    mainChar->ammoBarTemplate = AmmoBarTemplate();
    mainChar->ammoBarPoint = health->healthBarPoint;
    CharControl* control = root->AddComponent<CharControl>();
    control->ground = LayerBit(kGroundLayer);
    CharBattle* battle = root->AddComponent<CharBattle>();
    battle->enemyLayer = LayerBit(kEnemyLayer);
    battle->indicatorTemplate = IndicatorTemplate();
    BuildSaber(scene, root, c, animations);
    battle->blaster = BuildBlaster(scene, root, c);
    return root;
  }};
}

Prefab CrystalPickUpTemplate(const CrystalTemplate& content) {
  return Prefab{[content](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("Crystal", parent);
    root->layer = kCollectableLayer;
    BoxCollider* box = root->AddComponent<BoxCollider>();
    box->SetSize(content.size);
    box->SetCenter({0, content.size.y / 2, 0});
    ResourceMovement* flight = root->AddComponent<ResourceMovement>();
    flight->speed = content.speed;
    flight->acceleration = content.acceleration;
    root->AddComponent<Collectable>();
    return root;
  }};
}

CameraManager* BuildCharacterScene(Scene& scene, const GameContent& content, LevelManager& levelManager) {
  Scene::BuildScope build(scene);
  // The character's shots meet enemies only: never the shooter, nor each other. Crystals
  // block nobody; only the collection search finds them.
  LayerMatrix& matrix = scene.engine().physics().layerMatrix();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    matrix.SetCollision(kPlayerProjectileLayer, layer, layer == kEnemyLayer);
    matrix.SetCollision(kCollectableLayer, layer, false);
  }

  GameObject* ground = scene.CreateObject("Ground");
  ground->layer = kGroundLayer;
  BoxCollider* floor = ground->AddComponent<BoxCollider>();
  floor->SetSize(kGroundSize);
  floor->SetCenter({0, -kGroundSize.y / 2, 0});

  const CameraContent& view = content.battle.character.camera;
  GameObject* cameraObj = scene.CreateObject("BattleCamera");
  cameraObj->transform().SetPosition(view.offset);
  if (std::optional<Quat> look = Quat::LookRotation(-view.offset)) cameraObj->transform().SetRotation(*look);
  cameraObj->AddComponent<Camera>()->fieldOfView = view.fieldOfView;
  CameraManager* camera = cameraObj->AddComponent<CameraManager>();
  camera->offset = view.offset;
  camera->modifiedOffsetCoeff = view.modifiedOffsetCoeff;
  camera->modifierOffsetLerpCoeff = view.modifierOffsetLerpCoeff;
  camera->lerpCoef = view.lerpCoef;
  levelManager.cameraManager = camera;

  levelManager.mainCharTemplate =
      MainCharTemplate(content.battle.character, content.merge.board.baseStats, content.animations);
  return camera;
}
