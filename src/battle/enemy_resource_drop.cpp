#include "battle/enemy_resource_drop.h"

#include "battle/collectable_base.h"
#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void EnemyResourceDrop::Awake() {
  if (auto* health = GetComponent<HealthSystem>()) health->OnDeath.Add(this, &EnemyResourceDrop::DropByChance);
}

void EnemyResourceDrop::DropByChance() {
  // Value() can be exactly 1, so a certain drop is not left to the draw.
  if (dropChance >= 1 || (dropChance > 0 && engine().random().Value() < dropChance)) ResourceDrop();
}

void EnemyResourceDrop::ResourceDrop() {
  if (!resourceTemplate) return;
  // Free-standing: the enemy goes back to its pool, the crystal stays.
  GameObject* made = scene().Instantiate(resourceTemplate);
  made->transform().SetPosition(transform().position());
  made->transform().SetRotation(transform().rotation());
  resource = made;
  auto* collectable = made->GetComponent<CollectableBase>();
  if (!collectable) return;
  collectable->SetResource(kCrystalAmount, "crystal");
  if (!levelManager) {
    ManagerProvider* provider = ManagerProvider::Instance();
    levelManager = provider ? provider->GetLevelManager() : nullptr;
  }
  if (LevelManager* manager = levelManager.Get()) collectable->OnResourceCollected.Add(manager, &LevelManager::CollectResource);
}
