/*
 * Builds a scene's object tree and carries its components from first wake-up to removal. Register
 * gives each component an order number and Activate wakes it, or queues it while a build scope is
 * open. Enlist then puts it in the hook lists that the Run methods walk. Destroy only marks and
 * queues; FlushDestroyed later runs the teardown hooks and frees the memory. Hooks can call back
 * into the scene at nearly every step, so flags are set before a hook runs and queues are emptied
 * before they are worked through.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/core/engine.h"

namespace {
// Shared by all scenes, so that revisions never repeat across them.
std::atomic<uint64_t> lastStructureRevision{0};
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), structureRevision_(++lastStructureRevision) {}

void Scene::StructureChanged() { structureRevision_ = ++lastStructureRevision; }

// Teardown runs in the destructor body, while the members still exist, because hooks may still
// call into the scene.
Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  // Every object starts as a root, even with a parent given: SetParent takes it out of the list it
  // is in, which for a parentless object is roots_.
  roots_.push_back(&raw->transform());
  StructureChanged();
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) return nullptr;
  BuildScope scope(*this);
  return prefab.build(*this, parent);
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

// Only the outermost scope wakes anything: with one build inside another the depth goes 1, 2, 1,
// 0, and the inner objects wait for the last step.
Scene::BuildScope::~BuildScope() {
  if (--scene_.buildDepth_ == 0) scene_.WakePending();
}

// Order numbers are not reused within a scene, while behaviourIndex_ is only the current slot and
// changes when FlushDestroyed closes gaps.
void Scene::Register(Component& component) {
  component.behaviourIndex_ = behaviours_.size();
  component.order_ = nextOrder_++;
  behaviours_.push_back(&component);
}

void Scene::Activate(Component& c) {
  if (buildDepth_ > 0) {
    pendingWake_.emplace_back(&c);
    return;
  }
  if (c.destroyRequested_) return;
  if (!c.awoken_) {
    // Set before the call, so that an Awake which leads back here does not run a second time.
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have switched things off again.
  if (c.enabled_ && !c.live_ && c.gameObject_->activeInHierarchy()) {
    // Set before OnEnable, so that a component switching itself off in there is seen as live by
    // Deactivate and gets its OnDisable.
    c.live_ = true;
    Enlist(c);
    c.OnEnable();
  }
}

// The live_ test pairs each OnDisable with one earlier OnEnable; a repeated call does nothing.
void Scene::Deactivate(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  Delist(c);
  c.OnDisable();
}

// An unstarted component joins its update lists as well as starting_, so the walks must test
// started_. Once started, switching it off and on does not bring Start back.
void Scene::Enlist(Component& c) {
  if (!c.started_ && c.hooks_.Any()) starting_.Add(c.order_, c);
  if (c.hooks_.update) updating_.Add(c.order_, c);
  if (c.hooks_.fixedUpdate) fixedUpdating_.Add(c.order_, c);
  if (c.hooks_.lateUpdate) lateUpdating_.Add(c.order_, c);
}

void Scene::Delist(Component& c) {
  for (FrameHookList* list : HookLists()) list->Remove(c.order_);
}

void Scene::WakePending() {
  while (!pendingWake_.empty()) {
    // The batch is moved out because a hook may open and close a build scope of its own, which
    // fills and drains pendingWake_ during this loop. Components destroyed or inactive by now are
    // dropped without Awake.
    std::vector<Ref<Component>> batch = std::move(pendingWake_);
    pendingWake_.clear();
    for (Ref<Component>& ref : batch)
      if (Component* c = ref.Get(); c && c->gameObject_->activeInHierarchy()) Activate(*c);
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& go) {
    go.destroyRequested_ = true;
    for (Transform* child : go.transform().children()) mark(child->gameObject());
  };
  mark(*object);
  // Only the top of the tree is queued, since DestroyNow gathers the descendants itself.
  pendingDestroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  pendingDestroyComponents_.emplace_back(component);
}

// For "A/B/C" the walk looks for an active "A" and asks its transform for "B/C". If that path is
// absent or inactive, the search goes on to the next "A".
GameObject* Scene::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  GameObject* found = nullptr;
  ForEachInHierarchy([&](GameObject& go) {
    if (found || !go.activeInHierarchy() || go.name != head) return;
    if (slash == std::string_view::npos) {
      found = &go;
    } else if (Transform* t = go.transform().Find(nameOrPath.substr(slash + 1));
               t && t->gameObject().activeInHierarchy()) {
      found = &t->gameObject();
    }
  });
  return found;
}

// The visitor must not add, remove or reorder objects, because the loops run directly over the
// root and child lists.
void Scene::ForEachInHierarchy(const std::function<void(GameObject&)>& visit) const {
  std::function<void(Transform&)> walk = [&](Transform& t) {
    visit(t.gameObject());
    for (Transform* child : t.children()) walk(*child);
  };
  for (Transform* root : roots_) walk(*root);
}

namespace {
// Components on their way out get no more frame hooks.
bool Runs(const Component& c) {
  return !c.IsDestroyRequested() && c.isActiveAndEnabled() && !c.gameObject().IsDestroyRequested();
}
}  // namespace

void Scene::RunFixedUpdate() {
  fixedUpdating_.Walk(FrameHookList::kEveryone, [](Component& c) {
    if (Runs(c) && c.started_) c.FixedUpdate();
  });
}

void Scene::RunStartAndUpdate() {
  // Components made during these calls start next frame.
  const uint64_t madeBefore = nextOrder_;
  starting_.Walk(madeBefore, [this](Component& c) {
    if (!Runs(c)) return;
    // Marked and taken off the list before Start runs, so that a Start which disables and
    // re-enables its component does not enlist it again.
    c.started_ = true;
    starting_.Remove(c.order_);
    c.Start();
  });
  updating_.Walk(madeBefore, [](Component& c) {
    if (Runs(c) && c.started_) c.Update();
  });
}

// A component made during this frame's updates may already be listed here, but is passed over
// until it has started.
void Scene::RunLateUpdate() {
  lateUpdating_.Walk(FrameHookList::kEveryone, [](Component& c) {
    if (Runs(c) && c.started_) c.LateUpdate();
  });
}

void Scene::SendApplicationFocus(bool hasFocus) {
  // Indexed with the size read each time, because a hook may add components and move the vector's
  // storage. Empty slots belong to components already forgotten.
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
}

void Scene::SendApplicationQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Ref<Component>> components = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Ref<Component>& ref : components)
      if (Component* c = ref.Get()) DestroyNow(*c);
    std::vector<Ref<GameObject>> objects = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (Ref<GameObject>& ref : objects)
      if (GameObject* go = ref.Get()) DestroyNow(*go);
  }
  if (hasNullBehaviours_) {
    std::erase(behaviours_, nullptr);
    // Closing gaps shifts later slots: in a, null, b the index of b goes from 2 to 1. Forget
    // relies on these indices to clear the right slot.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
    hasNullBehaviours_ = false;
  }
}

void Scene::Forget(Component& c) {
  Delist(c);  // one made live by a teardown hook is live still
  // Comes after OnDestroy in both DestroyNow methods, so routines and delayed calls begun there
  // are covered too.
  engine_.routines().StopAll(c);
  engine_.routines().CancelInvoke(c);
  // Indexed, not searched: tearing down a scene of n components must not cost n squared.
  if (c.behaviourIndex_ < behaviours_.size() && behaviours_[c.behaviourIndex_] == &c) {
    behaviours_[c.behaviourIndex_] = nullptr;
    hasNullBehaviours_ = true;
  }
}

void Scene::DestroyNow(Component& c) {
  Deactivate(c);
  // A component that never woke gets no OnDestroy.
  if (c.awoken_) c.OnDestroy();
  Forget(c);
  auto& list = c.gameObject_->components_;
  // Frees the component; `c` must not be used after this.
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  StructureChanged();
}

// Works in passes over the whole tree, so every component in it has been deactivated before the
// first OnDestroy runs.
void Scene::DestroyNow(GameObject& object) {
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& go) {
    tree.push_back(&go);
    for (Transform* child : go.transform().children()) collect(child->gameObject());
  };
  collect(object);

  for (GameObject* go : tree)
    for (auto& c : go->components_) Deactivate(*c);
  // Indexed because an OnDestroy may add components to the list being walked.
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (go->components_[i]->awoken_) go->components_[i]->OnDestroy();

  // OnDestroy may have added children; collect again so that they too leave the frame
  // walks before they are freed.
  tree.clear();
  collect(object);
  for (GameObject* go : tree)
    for (auto& c : go->components_) Forget(*c);
  std::vector<Transform*>& siblings = object.transform().Siblings();
  std::erase(siblings, &object.transform());
  std::unordered_set<const GameObject*> doomed(tree.begin(), tree.end());
  // objects_ is a flat list that owns parents and children alike, so each object of the tree has
  // to be erased from it, not just the top one.
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return doomed.count(p.get()) > 0; });
  StructureChanged();
}

void Scene::DestroyAll() {
  // Hooks run during teardown may make objects; a few rounds catch them too.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    // Refs are gathered first because DestroyNow removes entries from roots_, and a hook may move
    // one root under another that is then freed with it.
    std::vector<Ref<GameObject>> roots;
    for (Transform* root : roots_) {
      root->gameObject().destroyRequested_ = true;
      roots.emplace_back(&root->gameObject());
    }
    for (Ref<GameObject>& root : roots)
      if (GameObject* go = root.Get()) DestroyNow(*go);
  }
  // Objects still being made after eight rounds are freed here without the hook passes, which
  // keeps teardown finite.
  objects_.clear();
  roots_.clear();
  pendingDestroyObjects_.clear();
  pendingDestroyComponents_.clear();
  behaviours_.clear();
  for (FrameHookList* list : HookLists()) list->Clear();
  StructureChanged();
}
