#pragma once
// A stand-in for the player character until the character's own component exists: it has
// a hit entry, a health and a mover on the player's layer, stands where it is created
// (tests move it by hand), and records the stats and bullet counts the level manager
// hands it. Its maximum health follows the stats it is given.

#include <vector>

#include "battle/battle_layers.h"
#include "battle/damageable.h"
#include "battle/health_system.h"
#include "battle/main_char_base.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"

class StandInCharacter : public MainCharBase {
 public:
  std::vector<CharacterStats> statsReceived;
  std::vector<float> bulletsSet;

  void UpdateCharStats(const CharacterStats& stats) override {
    statsReceived.push_back(stats);
    if (auto* health = GetComponent<HealthSystem>()) health->UpdateMaxHealth(stats.maxHealth);
  }
  void UpdateRemainingBullets(float bullets) override { bulletsSet.push_back(bullets); }
};

inline constexpr float kStandInHealth = 100;
inline constexpr float kStandInDeadDelay = 0.3f;
inline constexpr float kStandInRadius = 0.5f;
inline constexpr float kStandInHeight = 2;

inline Prefab StandInCharacterTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("MainChar", parent);
    root->layer = BattleLayers::kPlayer;
    CharacterController* mover = root->AddComponent<CharacterController>();
    mover->SetRadius(kStandInRadius);
    mover->SetHeight(kStandInHeight);
    root->AddComponent<Damageable>();
    HealthSystem* health = root->AddComponent<HealthSystem>();
    health->maxHealth = kStandInHealth;
    health->deadDelay = kStandInDeadDelay;
    health->controllerHeight = kStandInHeight;
    root->AddComponent<StandInCharacter>();
    return root;
  }};
}
