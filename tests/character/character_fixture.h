#pragma once
// The shipped character in a small battle built in code: the service locator and a level
// manager with no levels, a joystick, the character part of the main scene (camera, ground,
// template), and an outcome stand-in for the screens. Enemies and walls are added by hand.

#include <string>
#include <vector>

#include "app/scenes/character_scene.h"
#include "battle/damageable.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/melee_enemy.h"
#include "character/camera_manager.h"
#include "character/char_battle.h"
#include "character/char_control.h"
#include "character/character_screens.h"
#include "character/game_over_handler.h"
#include "character/main_char.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/widgets.h"

namespace character_test {

inline constexpr int kSceneIndex = 7;
inline constexpr Vec2 kStickCentre{300, 1500};
inline constexpr float kStickRadius = 150;

/// Counts what the character asks of the screens.
class ScreensStandIn : public Component, public GameOverHandler, public CharacterScreens {
 public:
  int fails = 0;
  int damageFlashes = 0;
  std::vector<std::string> labels;

  void GameOverFail() override { ++fails; }
  void UpdateDamageEffectScreen() override { ++damageFlashes; }
  void UpdateMeleeDamage(float v) override { labels.push_back("melee " + std::to_string(v)); }
  void UpdateRangeDamage(float v) override { labels.push_back("range " + std::to_string(v)); }
  void UpdateMaxHP(float v) override { labels.push_back("hp " + std::to_string(v)); }
  void UpdateBlasterCapa(int v) override { labels.push_back("capa " + std::to_string(v)); }
};

inline CharacterStats TestStats() { return {.maxHealth = 100, .movementSpeed = 5, .blasterCapacity = 6,
                                            .meleeDamage = 10, .blasterDamage = 5, .attackSpeed = 1}; }

struct CharacterFixture : Harness {
  LogCapture log;
  ManagerProvider* provider = nullptr;
  LevelManager* levels = nullptr;
  Joystick* stick = nullptr;
  CameraManager* camera = nullptr;
  ScreensStandIn* screens = nullptr;
  GameObject* hero = nullptr;

  /// Builds the scene and the character with `stats`, and runs one frame.
  void Build(const CharacterStats& stats = TestStats(), bool withJoystick = true) {
    engine.scenes().Register(kSceneIndex, "CharacterTest", [this, withJoystick](Scene& scene) {
      Scene::BuildScope build(scene);
      GameObject* root = scene.CreateObject("Battle");
      provider = root->AddComponent<ManagerProvider>();
      levels = root->AddComponent<LevelManager>();
      provider->levelManager = levels;
      if (withJoystick) {
        stick = MakeWidget(scene, "Joystick", kStickCentre, {2 * kStickRadius, 2 * kStickRadius})
                    ->AddComponent<Joystick>();
        provider->joystick = stick;
      }
      screens = scene.CreateObject("Screens")->AddComponent<ScreensStandIn>();
    });
    engine.scenes().LoadNow(kSceneIndex);
    camera = BuildCharacterScene(scene(), ShippedContent(), *levels);
    hero = scene().Instantiate(levels->mainCharTemplate);
    provider->SetMainChar(mainChar());
    mainChar()->UpdateCharStats(stats);
    Step();
  }

  /// Presses the stick and holds it at `value` (x right, y up) from the next frame on.
  void Hold(Vec2 value) {
    Press(kStickCentre);
    Step();
    Move(kStickCentre + Vec2{value.x, -value.y} * kStickRadius);
    Step();
  }
  void LetGo() {
    Release(kStickCentre);
    Step();
  }

  MainChar* mainChar() const { return hero->GetComponent<MainChar>(); }
  CharBattle* battle() const { return hero->GetComponent<CharBattle>(); }
  CharControl* control() const { return hero->GetComponent<CharControl>(); }
  HealthSystem* health() const { return hero->GetComponent<HealthSystem>(); }
  Animator* animator() const { return hero->GetComponent<Animator>(); }

  /// An enemy standing at `at` with `health`, listed with the level manager.
  MeleeEnemy* AddEnemy(Vec3 at, float health = 1000) {
    GameObject* go = scene().CreateObject("Enemy");
    go->layer = kEnemyLayer;
    go->transform().SetPosition(at);
    go->AddComponent<CharacterController>();
    go->AddComponent<Damageable>();
    HealthSystem* h = go->AddComponent<HealthSystem>();
    MeleeEnemy* enemy = go->AddComponent<MeleeEnemy>();
    h->UpdateMaxHealth(health);
    levels->AddEnemy(enemy);
    engine.physics().SyncTransforms();
    return enemy;
  }

  GameObject* AddWall(Vec3 at, Vec3 size) {
    GameObject* go = scene().CreateObject("Wall");
    go->layer = 1;
    go->transform().SetPosition(at);
    BoxCollider* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    engine.physics().SyncTransforms();
    return go;
  }

  static float HealthOf(const EnemyBase* enemy) { return enemy->GetComponent<HealthSystem>()->currentHealth; }
};

}  // namespace character_test
