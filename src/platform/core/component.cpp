/*
 * Forwards a component's requests to its GameObject, its Scene and the engine's routine scheduler,
 * passing itself along as the owner of routines and delayed calls. The accessors go through
 * gameObject_, which GameObject::Attach sets after construction, so a component's constructor must
 * not use them.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; GameObject hands its components to the scene when
  // it becomes active again.
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled) {
    scene().Activate(*this);
  } else {
    scene().Deactivate(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy()) return {};  // an inactive object runs no routines
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }
void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

void Component::Invoke(std::function<void()> call, double delay) {
  // A rate of -1 is not positive, so the call runs once.
  engine().routines().Invoke(*this, std::move(call), delay, -1);
}

void Component::InvokeRepeating(std::function<void()> call, double delay, double repeatRate) {
  engine().routines().Invoke(*this, std::move(call), delay, repeatRate);
}

void Component::CancelInvoke() { engine().routines().CancelInvoke(*this); }

void Component::Destroy(GameObject* object) const {
  if (object) scene().Destroy(object);
}

void Component::Destroy(Component* component) const {
  if (component) scene().Destroy(component);
}
