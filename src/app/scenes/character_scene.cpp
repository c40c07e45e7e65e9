/*
 * Makes the character, its weapons, shots and bars, and the crystals as prefabs, then sets up the
 * floor, the camera and the collision rules they are used with. Each prefab holds a function that
 * keeps copies of its settings and creates objects only when it is run, so it can be used long
 * after the content passed in is gone. The character's prefab builds both weapons inside itself
 * and hands smaller prefabs, such as the projectile and the indicator, to the components that need
 * them. BuildCharacterScene ties this to the level manager, which must have its camera and
 * character template before its first frame builds a level.
 */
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
#include "platform/render/world_burst.h"
#include "platform/render/world_glow.h"
#include "platform/render/world_ground.h"
#include "platform/render/world_sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "widgets/fill_bar.h"

namespace {
constexpr Color kCharacterHealth{0.30f, 0.85f, 0.40f, 1};
constexpr Color kAmmoBack{0.15f, 0.12f, 0.18f, 0.85f};
constexpr Color kAmmoFill{0.35f, 0.75f, 1.0f, 1};
// Width by height; the height is also the font size of the bullet count.
constexpr Vec2 kAmmoBarSize{220, 20};
// The floor is a slab under the whole battle world, its top at height 0.
constexpr Vec3 kGroundSize{400, 1, 400};
// The character's ring, its shots and their impacts share one cool colour, far from the
// enemies' warm ones.
constexpr Color kCharacterColor{0.3f, 0.85f, 1.0f, 1};
constexpr Color kMuzzleFlashColor{1.0f, 0.9f, 0.45f, 1};
// The weapons are small pictures at the character's sides.
constexpr Vec3 kSaberAt{-0.55f, 0.6f, 0.25f};
// Mirrors the saber across the character: x of -0.55 and 0.55 sets the two pictures 1.1 apart, at
// one height and equally far forward.
constexpr Vec3 kBlasterAt{0.55f, 0.6f, 0.25f};
constexpr float kWeaponSize = 0.8f;
constexpr float kIndicatorSize = 0.7f;
constexpr float kCrystalLift = 0.2f;

// A kind with no entry gives null, which goes to SetGraph as it is, so content may leave a graph
// out. The graph found is shared between characters, not copied.
std::shared_ptr<const AnimatorGraph> Graph(const AnimatorGraphs& animations, const char* kind) {
  auto found = animations.find(kind);
  return found == animations.end() ? nullptr : found->second;
}

// The offset is in the parent's own space, so the point moves and turns with whatever it hangs
// from. Choosing the parent therefore decides what the point follows.
GameObject* Point(Scene& scene, const char* name, GameObject* parent, Vec3 local) {
  GameObject* go = scene.CreateObject(name, &parent->transform());
  go->transform().localPosition = local;
  return go;
}

// A small picture with no ring or shadow: a weapon in hand, the indicator's arrow.
void AddSmallPicture(GameObject& object, const std::string& glyph, float size) {
  WorldSprite* look = object.AddComponent<WorldSprite>();
  look->glyph = glyph;
  look->height = size;
  look->shadow = false;
  look->ring = false;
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
    // Added last because it is wired to the image and the text made above.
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
    WorldBurst* burst = root->AddComponent<WorldBurst>();
    burst->color = kCharacterColor;
    burst->lifetime = 0.3f;
    burst->radius = 0.6f;
    burst->sparks = 6;
    return root;
  }};
}

Prefab ProjectileTemplate(float radius) {
  // The radius is captured by value, since the function runs after this call has returned.
  return Prefab{[radius](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("Projectile", parent);
    // The layer is what puts the shot under the collision rules set in BuildCharacterScene; on
    // another layer it would follow that layer's rules.
    root->layer = kPlayerProjectileLayer;
    CircleCollider* shape = root->AddComponent<CircleCollider>();
    // A trigger reports what it touches without pushing it.
    shape->SetIsTrigger(true);
    shape->SetRadius(radius);
    // Twice the radius makes the shape as tall as it is wide: a radius of 0.2 gives a height of
    // 0.4.
    shape->SetHeight(radius * 2);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    // Only the recipe is stored here; no effect object is created along with the shot.
    root->AddComponent<Projectile>()->hitEffectTemplate = HitEffectTemplate();
    WorldGlow* glow = root->AddComponent<WorldGlow>();
    glow->color = kCharacterColor;
    glow->radius = radius;
    return root;
  }};
}

Prefab IndicatorTemplate(const std::string& glyph) {
  return Prefab{[glyph](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("EnemyIndicator", parent);
    root->AddComponent<EnemyIndicator>();
    // The arrow is a child with its own movement component, so it can shift against the indicator
    // without moving the indicator itself.
    GameObject* arrow = scene.CreateObject("Arrow", &root->transform());
    arrow->AddComponent<ArrowMovement>();
    AddSmallPicture(*arrow, glyph, kIndicatorSize);
    return root;
  }};
}

LightSaber* BuildSaber(Scene& scene, GameObject* root, const CharacterTemplate& c, const AnimatorGraphs& animations) {
  GameObject* saberObj = scene.CreateObject("LightSaber", &root->transform());
  Animator* animator = saberObj->AddComponent<Animator>();
  animator->SetGraph(Graph(animations, "saber"));
  LightSaber* saber = saberObj->AddComponent<LightSaber>();
  saber->animator = animator;
  GameObject* blade = Point(scene, "Blade", saberObj, kSaberAt);
  AddSmallPicture(*blade, c.saberEmoji, kWeaponSize);
  saber->lightObj = blade;
  saber->bottomPart = scene.CreateObject("Hilt", &saberObj->transform());
  saber->trail = scene.CreateObject("Trail", &saberObj->transform());
  // Hangs from the character and not from the saber object, so moving or hiding the saber leaves
  // the hit point where it is.
  saber->hitPoint = Point(scene, "HitPoint", root, c.saberHitPoint);
  return saber;
}

Blaster* BuildBlaster(Scene& scene, GameObject* root, const CharacterTemplate& c) {
  GameObject* blasterObj = scene.CreateObject("Blaster", &root->transform());
  Blaster* blaster = blasterObj->AddComponent<Blaster>();
  GameObject* model = Point(scene, "Model", blasterObj, kBlasterAt);
  AddSmallPicture(*model, c.blasterEmoji, kWeaponSize);
  blaster->blasterModel = model;
  // Takes the same offset as the fire point below but hangs from the blaster object. The two
  // coincide only while that object stays at the character's origin.
  GameObject* muzzle = Point(scene, "MuzzleFlash", blasterObj, c.blasterFirePoint);
  blaster->muzzleFlash = muzzle;
  WorldBurst* flash = muzzle->AddComponent<WorldBurst>();
  flash->color = kMuzzleFlashColor;
  flash->lifetime = 0.12f;
  flash->radius = 0.35f;
  flash->sparks = 4;
  blaster->firePoint = Point(scene, "FirePoint", root, c.blasterFirePoint);
  blaster->projectileTemplate = ProjectileTemplate(c.projectileRadius);
  blasterObj->AddComponent<CharRangeAttack>();
  return blaster;
}
}  // namespace

Prefab MainCharTemplate(const CharacterContent& content, const CharacterStats& baseStats,
                        const AnimatorGraphs& animations) {
  // Everything is captured by value because the level manager runs this again for every level.
  // Each run gives a fresh character with the base stats as they were when the template was made.
  return Prefab{[content, baseStats, animations](Scene& scene, Transform* parent) {
    const CharacterTemplate& c = content.character;
    GameObject* root = scene.CreateObject("MainChar", parent);
    root->layer = kPlayerLayer;
    CharacterController* mover = root->AddComponent<CharacterController>();
    mover->SetRadius(c.radius);
    mover->SetHeight(c.height);
    root->AddComponent<Animator>()->SetGraph(Graph(animations, "character"));
    // Kept over the crowd and outlined, so the player never loses the character.
    WorldSprite* look = root->AddComponent<WorldSprite>();
    look->glyph = c.emoji;
    look->color = kCharacterColor;
    look->onTop = true;
    look->poses = {{1, "Swing", SpritePose::Motion::Swing},
                   {1, "RangeShot", SpritePose::Motion::Recoil},
                   {0, "Death", SpritePose::Motion::Fall}};
    root->AddComponent<Damageable>();
    HealthSystem* health = root->AddComponent<HealthSystem>();
    health->healthBarPoint = Point(scene, "HealthBarPoint", root, {0, c.healthBarHeight, 0});
    health->healthBarObj = HealthBarTemplate(kCharacterHealth);
    health->deadDelay = c.deadDelay;
    // Must equal the height given to the character controller above; both come from the same
    // content value.
    health->controllerHeight = c.height;
    health->maxHealth = baseStats.maxHealth;
    MainChar* mainChar = root->AddComponent<MainChar>();
    mainChar->charStats = baseStats;
    mainChar->healthSystem = health;
    mainChar->ammoBarTemplate = AmmoBarTemplate();
    // Both bars share one anchor, so the health system's point has to be set before this line
    // copies it.
    mainChar->ammoBarPoint = health->healthBarPoint;
    CharControl* control = root->AddComponent<CharControl>();
    // This field and the enemy layer below take bit masks, not layer numbers, hence LayerBit.
    control->ground = LayerBit(kGroundLayer);
    CharBattle* battle = root->AddComponent<CharBattle>();
    battle->enemyLayer = LayerBit(kEnemyLayer);
    battle->indicatorTemplate = IndicatorTemplate(c.indicatorEmoji);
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
    // Raises the box by half its height so that it stands on the crystal's origin: a height of 0.6
    // spans 0 to 0.6, not -0.3 to 0.3.
    box->SetCenter({0, content.size.y / 2, 0});
    ResourceMovement* flight = root->AddComponent<ResourceMovement>();
    flight->speed = content.speed;
    flight->acceleration = content.acceleration;
    root->AddComponent<Collectable>();
    WorldSprite* look = root->AddComponent<WorldSprite>();
    look->glyph = content.emoji;
    look->ring = false;
    look->lift = kCrystalLift;
    return root;
  }};
}

CameraManager* BuildCharacterScene(Scene& scene, const GameContent& content, LevelManager& levelManager) {
  // Lives until the function returns, so it covers every object created below.
  Scene::BuildScope build(scene);
  // The character's shots meet enemies only: never the shooter, nor each other. Crystals
  // block nobody; only the collection search finds them.
  LayerMatrix& matrix = scene.engine().physics().layerMatrix();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    // True for the enemy layer alone, which also clears any earlier setting for the other layers.
    // The pair of shot and crystal is set by both calls, and both say false, so their order does
    // not matter.
    matrix.SetCollision(kPlayerProjectileLayer, layer, layer == kEnemyLayer);
    matrix.SetCollision(kCollectableLayer, layer, false);
  }

  GameObject* ground = scene.CreateObject("Ground");
  ground->layer = kGroundLayer;
  BoxCollider* floor = ground->AddComponent<BoxCollider>();
  floor->SetSize(kGroundSize);
  // With a thickness of 1 the centre lies at -0.5, so the slab spans -1 to 0 and feet at height 0
  // rest on it.
  floor->SetCenter({0, -kGroundSize.y / 2, 0});
  ground->AddComponent<WorldGround>();

  const CameraContent& view = content.battle.character.camera;
  GameObject* cameraObj = scene.CreateObject("BattleCamera");
  cameraObj->transform().SetPosition(view.offset);
  // The camera stands at the offset from the origin, so the reversed offset points back at the
  // origin: from (0, 10, -8) it looks along (0, -10, 8). If that direction gives no rotation, the
  // camera keeps the one it has.
  if (std::optional<Quat> look = Quat::LookRotation(-view.offset)) cameraObj->transform().SetRotation(*look);
  cameraObj->AddComponent<Camera>()->fieldOfView = view.fieldOfView;
  CameraManager* camera = cameraObj->AddComponent<CameraManager>();
  // The same offset that placed the camera, so following starts from the view already set up.
  camera->offset = view.offset;
  camera->modifiedOffsetCoeff = view.modifiedOffsetCoeff;
  camera->modifierOffsetLerpCoeff = view.modifierOffsetLerpCoeff;
  camera->lerpCoef = view.lerpCoef;
  levelManager.cameraManager = camera;

  levelManager.mainCharTemplate =
      MainCharTemplate(content.battle.character, content.merge.board.baseStats, content.animations);
  return camera;
}
