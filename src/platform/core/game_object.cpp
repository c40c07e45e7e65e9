/*
 * Keeps each object's activeInHierarchy_ in step with its own flag and its parent's, and tells the
 * scene which components this switches on or off. SetActive and a change of parent both lead to
 * RefreshActiveInHierarchy, which handles the object's own components first and then its children.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_.engine(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  // Reads the parent's stored flag, which is why a parent updates its own before visiting its
  // children.
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may add components or children; walk by index over what exists now.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now) {
      scene_.Activate(c);
    } else {
      scene_.Deactivate(c);
      engine().routines().StopAll(c);
    }
  }
  // A copy, since hooks run further down may change the child list during the walk.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component, FrameHooks hooks) {
  Component& c = *component;
  c.gameObject_ = this;
  c.hooks_ = hooks;
  components_.push_back(std::move(component));
  scene_.StructureChanged();
  scene_.Register(c);
  if (activeInHierarchy_) scene_.Activate(c);
}
