#pragma once
// DeathWatch: lets a plain object (a state of an enemy's behaviour) hear its enemy's death
// for as long as the object lives. It subscribes once however often it is asked, and takes
// the subscription off again when it is dropped, so no handler outlives its object.

#include <functional>

#include "battle/health_system.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class DeathWatch {
 public:
  DeathWatch() = default;
  DeathWatch(const DeathWatch&) = delete;
  DeathWatch& operator=(const DeathWatch&) = delete;
  ~DeathWatch() { Stop(); }

  /// Calls `onDeath` at every death of `health` from now on; nothing more when it already
  /// does. A null health is not watched.
  void Watch(HealthSystem* health, std::function<void()> onDeath) {
    if (!health || watched_ == health) return;
    Stop();
    token_ = health->OnDeath.Subscribe(std::move(onDeath));
    watched_ = health;
  }
  void Stop() {
    if (HealthSystem* health = watched_.Get()) health->OnDeath.Unsubscribe(token_);
    watched_.Reset();
    token_ = {};
  }

 private:
  Ref<HealthSystem> watched_;
  EventToken token_;
};
