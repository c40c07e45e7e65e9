#pragma once
// GameBattle: the battle of the main scene built from the shipped content, its first level
// loaded with the character in it, then a crowd of the game's own enemies, their bars shown,
// and shots of both sides in flight around the character, for the benchmarks of its frames.
// The crowd is spread over the arena, or packed around the character for the worst case.

#include <cmath>
#include <memory>
#include <vector>

#include "app/scenes/battle_scene.h"
#include "app/scenes/character_scene.h"
#include "battle/health_system.h"
#include "battle/enemy_projectile_base.h"
#include "battle/level_manager.h"
#include "battle/object_pooler.h"
#include "bench_engine.h"
#include "character/blaster.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "shipped_content.h"

struct GameBattle {
  enum class Crowd { OverTheArena, AroundTheCharacter };

  BenchEngine b;
  BattleSceneObjects battle;

  GameBattle(int enemies, int shots, Crowd crowd = Crowd::OverTheArena) {
    const GameContent& content = ShippedContent();
    Scene& scene = b.engine.scene();
    battle = BuildBattleScene(scene, content.battle, content.animations);
    BuildCharacterScene(scene, content, *battle.levelManager);
    Step(30);  // the level is built, the character placed and the camera on it
    GameObject* character = battle.levelManager->GetMainChar();
    const Vec3 centre = character ? character->transform().position() : Vec3{};

    Random random(7);
    const float half = content.battle.levels.levels.front().arenaSize.x / 2 - 1;
    std::vector<HealthSystem*> healths;
    for (int i = 0; i < enemies; ++i) {
      const ObjectPooler::Pool& pool = battle.pooler->pools[i % content.battle.enemies.templates.size()];
      GameObject* enemy = scene.Instantiate(pool.objectTemplate->prefab);
      Vec3 at{random.Range(-half, half), 0, random.Range(-half, half)};
      if (crowd == Crowd::AroundTheCharacter) {
        const Vec2 spot = random.InsideUnitCircle() * 6.0f;
        at = centre + Vec3{spot.x, 0, spot.y};
      }
      enemy->transform().SetPosition(at);
      if (HealthSystem* health = enemy->GetComponent<HealthSystem>()) healths.push_back(health);
    }
    Step(1);
    for (HealthSystem* health : healths) health->EnableHealthBar();
    Step(1);

    // Half the shots are the enemies', half the character's, flying every way around it.
    const Blaster* blaster = scene.FindObjectOfType<Blaster>();
    const std::shared_ptr<const ObjectTemplate> enemyShot = battle.pooler->FindTemplate(EnemyProjectileBase::kPoolTag);
    for (int i = 0; i < shots; ++i) {
      const bool theirs = i % 2 == 0;
      const Prefab* prefab = theirs ? (enemyShot ? &enemyShot->prefab : nullptr) : (blaster ? &blaster->projectileTemplate : nullptr);
      if (!prefab) continue;
      GameObject* shot = scene.Instantiate(*prefab);
      const float angle = 6.2831853f * i / shots;
      const Vec3 out{std::cos(angle), 0, std::sin(angle)};
      shot->transform().SetPosition(centre + out * (1.5f + 3.0f * (i % 5) / 5) + Vec3{0, 1.2f, 0});
      if (Rigidbody* body = shot->GetComponent<Rigidbody>()) body->SetVelocity(out * 12.0f);
    }
  }

  void Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) b.engine.Frame(1.0 / 60);
  }
  Scene& scene() { return b.engine.scene(); }
};
