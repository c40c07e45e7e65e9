#pragma once
// Component: a behaviour attached to a GameObject. The engine calls its hooks:
// Awake once when its object is first active, OnEnable/OnDisable as it becomes
// active-and-enabled or stops being so, Start once before its first Update, then
// Update, FixedUpdate and LateUpdate every frame while active and enabled. The scene
// walks only the components whose class overrides a per-frame hook (FrameHooksOf).
// Include "platform/game_object.h" to use a component; it completes the templates.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/routine.h"

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;

/// The per-frame hooks a component's class overrides.
struct FrameHooks {
  bool start = false;
  bool update = false;
  bool fixedUpdate = false;
  bool lateUpdate = false;
  constexpr bool Any() const { return start || update || fixedUpdate || lateUpdate; }
};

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
  /// Where the scene keeps this component in its list of all, so forgetting it is one step.
  std::size_t behaviourIndex_ = 0;
  uint64_t order_ = 0;  // creation order within the scene
  FrameHooks hooks_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not since
  bool destroyRequested_ = false;
};

/// What class T overrides. A hook counts as overridden unless T's name for it is still
/// Component's own, so one that T redeclares out of reach (private) counts too.
template <class T>
constexpr FrameHooks FrameHooksOf() {
  using Hook = void (Component::*)();
  return {
      .start = !requires { requires std::is_same_v<decltype(&T::Start), Hook>; },
      .update = !requires { requires std::is_same_v<decltype(&T::Update), Hook>; },
      .fixedUpdate = !requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; },
      .lateUpdate = !requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; },
  };
}
