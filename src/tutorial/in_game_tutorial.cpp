/*
 * Reports tutorial progress to analytics: the first touch, and the deaths of enemies that come
 * from the two spawners. A spawn event leads to WatchNextDeath, which puts a one-time handler on
 * that enemy's OnDeath, and each step ends in Report. The spawner listeners added in Awake are
 * taken off again in OnDestroy.
 */
#include "tutorial/in_game_tutorial.h"

#include <memory>

#include "analytics/analytics_event.h"
#include "battle/enemy_spawner.h"
#include "battle/health_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

void InGameTutorial::Awake() {
  firstTouch = false;
  if (EnemySpawner* spawner = meleeSpawner.Get())
    spawner->EnemySpawnedEvent.Add(this, &InGameTutorial::MeleeSpawnedHandler);
  if (EnemySpawner* spawner = rangedSpawner.Get())
    spawner->EnemySpawnedEvent.Add(this, &InGameTutorial::RangedSpawnedHandler);
}

void InGameTutorial::OnDestroy() {
  if (EnemySpawner* spawner = meleeSpawner.Get())
    spawner->EnemySpawnedEvent.Remove(this, &InGameTutorial::MeleeSpawnedHandler);
  if (EnemySpawner* spawner = rangedSpawner.Get())
    spawner->EnemySpawnedEvent.Remove(this, &InGameTutorial::RangedSpawnedHandler);
}

void InGameTutorial::Update() {
  if (firstTouch || !engine().input().PointerDown()) return;
  // A failed send leaves the flag down, so the next touch tries again.
  if (Report("first_touch", "FirstTouch")) firstTouch = true;
}

void InGameTutorial::MeleeSpawnedHandler(GameObject* enemy) { WatchNextDeath(enemy, &InGameTutorial::MeleeDeathHandler); }

void InGameTutorial::RangedSpawnedHandler(GameObject* enemy) {
  WatchNextDeath(enemy, &InGameTutorial::RangedDeathHandler);
}

void InGameTutorial::MeleeDeathHandler() { Report("melee_kill", "MeleeKill"); }

void InGameTutorial::RangedDeathHandler() { Report("ranged_kill", "RangedKill"); }

void InGameTutorial::WatchNextDeath(GameObject* enemy, void (InGameTutorial::*report)()) {
  HealthSystem* health = enemy ? enemy->GetComponent<HealthSystem>() : nullptr;
  if (!health) return;
  // The handler needs its own token to unsubscribe, but Subscribe returns that token only after
  // the handler has been made. Both share it through this pointer, which is filled in by the
  // assignment below.
  auto token = std::make_shared<EventToken>();
  *token = health->OnDeath.Subscribe([self = Ref<InGameTutorial>(this), watched = Ref<HealthSystem>(health), token,
                                      report] {
    // Unsubscribing here limits each spawn to one report, even if the same HealthSystem raises
    // OnDeath again later.
    if (HealthSystem* dying = watched.Get()) dying->OnDeath.Unsubscribe(*token);
    if (InGameTutorial* tutorial = self.Get()) (tutorial->*report)();
  });
}

bool InGameTutorial::Report(const char* step, const char* line) {
  try {
    AnalyticsEvent::LogEvent(engine(), AnalyticsEvent::kProgressionEvent,
                             {{"progression_1", "Tutorial"}, {"progression_2", step}});
    Log::Info(line);
    return true;
  } catch (...) {
    // Whatever the analytics call throws stops here and never reaches the game. Only Update acts
    // on the false; a kill that could not be sent is not tried again.
    return false;
  }
}
