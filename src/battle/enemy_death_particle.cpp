/*
 * Start launches a single routine; without an audio manager the effect stays silent but still
 * removes itself.
 */
#include "battle/enemy_death_particle.h"

#include "platform/core/game_object.h"
#include "widgets/audio_manager.h"

void EnemyDeathParticle::Start() { StartRoutine(PlayAndRemove()); }

Routine EnemyDeathParticle::PlayAndRemove() {
  if (AudioManager* audio = AudioManager::instance()) audio->Play("Kill");
  co_await WaitSeconds(kLifetime);
  Destroy(&gameObject());
}
