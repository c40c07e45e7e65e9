#pragma once
// Component: a behaviour attached to a GameObject. The engine calls its hooks:
// Awake once when its object is first active, OnEnable/OnDisable as it becomes
// active-and-enabled or stops being so, Start once before its first Update, then
// Update, FixedUpdate and LateUpdate every frame while active and enabled.
// Include "platform/game_object.h" to use a component; it completes the templates.

#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyRequested() const { return destroyRequested_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  /// Runs `routine` at once up to its first wait; it ends with this object's activity.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  /// Calls `call` after `delay` seconds of game time (repeating every `repeatRate`
  /// seconds when that is positive). Not ended by StopAllRoutines.
  void Invoke(std::function<void()> call, double delay);
  void InvokeRepeating(std::function<void()> call, double delay, double repeatRate);
  template <class T>
  void Invoke(void (T::*method)(), double delay) {
    Invoke([self = static_cast<T*>(this), method] { (self->*method)(); }, delay);
  }
  void CancelInvoke();

  /// Destroys an object (or this component) at the end of the frame.
  void Destroy(GameObject* object) const;
  void Destroy(Component* component) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& other) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  /// Where the scene keeps this component in its frame order, so forgetting it is one step.
  std::size_t behaviourIndex_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not since
  bool destroyRequested_ = false;
};
