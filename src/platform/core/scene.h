#pragma once
// Scene: owns its GameObjects and runs their components' hooks in the engine's frame
// order. Objects made inside a build (a scene builder or Instantiate) are all set up
// first and woken together afterwards, so Awake sees the finished tree. Each frame walks
// only the active and enabled components that take the hook, in creation order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/frame_hook_list.h"
#include "platform/core/game_object.h"

/// A recipe for an object tree: it creates the objects under `parent` and returns the root.
struct Prefab {
  std::function<GameObject*(Scene& scene, Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Runs `prefab` and wakes what it made once it is complete.
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  /// Marks an object and its children, or one component, for removal at frame end.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  /// While a build scope is open, new components wait to be woken until it closes.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  /// Top-level objects in drawing order.
  const std::vector<Transform*>& roots() const { return roots_; }
  /// The first active object of that name, depth-first in hierarchy order; a name
  /// with '/' is a path below it ("TaskCard_0/Complete").
  GameObject* Find(std::string_view nameOrPath) const;
  /// Visits every object depth-first in hierarchy (drawing) order.
  void ForEachInHierarchy(const std::function<void(GameObject&)>& visit) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachInHierarchy([&](GameObject& go) {
      if (!found && (includeInactive || go.activeInHierarchy())) found = go.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachInHierarchy([&](GameObject& go) {
      if (includeInactive || go.activeInHierarchy())
        for (T* t : go.GetComponents<T>()) out.push_back(t);
    });
    return out;
  }

  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  /// Moves whenever objects or components come or go or the tree is rearranged, so that
  /// what is kept of the structure from frame to frame knows to look again. No two scenes
  /// share a revision, so a scene made where an old one was is never taken for it.
  uint64_t structureRevision() const { return structureRevision_; }

  // Frame phases, called by the Engine in its frame order.
  void RunFixedUpdate();
  void RunStartAndUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationQuit();

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;

  void Register(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void Enlist(Component& component);
  void Delist(Component& component);
  std::array<FrameHookList*, 4> HookLists() { return {&starting_, &updating_, &fixedUpdating_, &lateUpdating_}; }
  void WakePending();
  void DestroyAll();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Forget(Component& component);
  void StructureChanged();

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> behaviours_;  // all, in creation order; nulls are swept at frame end
  uint64_t nextOrder_ = 0;
  // Active and enabled components by the hooks they take; `starting_` until started.
  FrameHookList starting_, updating_, fixedUpdating_, lateUpdating_;
  std::vector<Ref<Component>> pendingWake_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  int buildDepth_ = 0;
  bool hasNullBehaviours_ = false;
  uint64_t structureRevision_;
};
