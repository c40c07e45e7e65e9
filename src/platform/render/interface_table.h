#pragma once
// InterfaceTable: a scene's objects flat in drawing order (depth-first, hierarchy order),
// each with its parent's index, the end of its subtree and only those of its components
// that play a part in drawing the interface, in component order with their roles. It holds
// the structure only and is rebuilt when the scene's structure revision moves; everything
// that may change from frame to frame (active, enabled, destroy requests, every field) is
// still read live by whoever walks it. A walk over it loads the next node's pointers from
// the table instead of waiting on the last node's children and components.

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class Component;
class GameObject;
class Scene;
class Transform;

class InterfaceTable {
 public:
  /// What a component class means to the interface walk, as bits.
  enum Role : uint8_t { kLayout = 1, kGroup = 2, kFeedback = 4, kImage = 8, kText = 16, kWorld = 32 };

  struct Part {
    const Component* component;
    uint8_t roles;
  };
  struct Node {
    const Transform* transform;
    const GameObject* object;
    int parent;  ///< index of the parent, -1 at the top level
    int end;     ///< one past the last node of this node's subtree
    int firstPart, endPart;  ///< this node's range in parts()
  };

  /// Brings the table up to `scene`'s structure; does nothing while that has not changed.
  void Update(const Scene& scene);

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<Part>& parts() const { return parts_; }
  /// How often the table was built, for tests that it follows every change of structure.
  int builds() const { return builds_; }

 private:
  void Add(const Transform& node, int parent);
  /// The roles of `component`'s class, worked out once per class.
  uint8_t RolesOf(const Component& component);

  uint64_t revision_ = 0;
  int builds_ = 0;
  std::vector<Node> nodes_;
  std::vector<Part> parts_;
  std::unordered_map<const std::type_info*, uint8_t> roles_;
};
