#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the
// parent-child tree. Sibling order is drawing order for interface objects.
// Interface objects use reference units (x right, y down); battle objects world units.

#include <string_view>
#include <vector>

#include "platform/core/math.h"

class GameObject;

/// A world position, rotation and scale together.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  /// World position, rotation and scale (products along the parent chain).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;
  /// All three at once from the parent's, which `parent` holds (nullptr at the top level),
  /// for walks down the tree that would otherwise work out each node's chain again.
  Pose WorldPose(const Pose* parent) const;

  Vec3 forward() const { return rotation().Rotate({0, 0, 1}); }
  Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().Rotate({0, 1, 0}); }
  /// Turns the object to look along `direction` (its length does not matter) with its up
  /// toward the world's up; a direction too short to have one leaves the rotation as it is.
  void SetForward(Vec3 direction);

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  /// Reparents, keeping the world position and rotation when `worldPositionStays`.
  /// nullptr moves the object to the top level of its scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  /// A descendant by name path, such as "Complete" or "Panel/Title".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

 private:
  friend class Scene;
  std::vector<Transform*>& Siblings() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};
