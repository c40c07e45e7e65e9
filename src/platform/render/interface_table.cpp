/*
 * Flattens the object tree into two arrays, nodes_ and parts_. Update rebuilds both when the
 * scene's revision differs, Add appends a node and then recurses into its children, and RolesOf
 * picks the components worth keeping. The pointers are borrowed, so the table counts on the
 * revision moving whenever an object or component goes away.
 */
#include "platform/render/interface_table.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/world_canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void InterfaceTable::Update(const Scene& scene) {
  // Revisions are never shared between scenes, so the revision alone says which scene and
  // structure the table holds.
  if (scene.structureRevision() == revision_) return;
  revision_ = scene.structureRevision();
  ++builds_;
  nodes_.clear();
  parts_.clear();
  for (const Transform* root : scene.roots()) Add(*root, -1);
}

void InterfaceTable::Add(const Transform& node, int parent) {
  const int index = static_cast<int>(nodes_.size());
  const GameObject& object = node.gameObject();
  const int firstPart = static_cast<int>(parts_.size());
  for (const auto& component : object.components())
    if (const uint8_t roles = RolesOf(*component)) parts_.push_back({component.get(), roles});
  nodes_.push_back({&node, &object, parent, 0, firstPart, static_cast<int>(parts_.size())});
  for (const Transform* child : node.children()) Add(*child, index);
  // Indexed afresh, because the recursion may have moved the vector's storage. A node at 2 with
  // two leaf children gets end 5.
  nodes_[index].end = static_cast<int>(nodes_.size());
}

uint8_t InterfaceTable::RolesOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  if (const auto known = roles_.find(type); known != roles_.end()) return known->second;
  uint8_t roles = 0;
  // dynamic_cast lets subclasses count too, and one class may collect several roles.
  if (dynamic_cast<const RectTransform*>(&component)) roles |= kLayout;
  if (dynamic_cast<const CanvasGroup*>(&component)) roles |= kGroup;
  if (dynamic_cast<const FeedbackPlayer*>(&component)) roles |= kFeedback;
  if (dynamic_cast<const Image*>(&component)) roles |= kImage;
  if (dynamic_cast<const Text*>(&component)) roles |= kText;
  if (dynamic_cast<const WorldCanvas*>(&component)) roles |= kWorld;
  // A class with no role is remembered as 0, so it is not tested again.
  return roles_[type] = roles;
}
