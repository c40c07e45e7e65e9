/*
 * Stores only local values and works out world ones on demand by climbing the parent chain, so
 * moving a parent needs no update of its children. The world setters convert back into the
 * parent's space. Tree edits go through Siblings, which picks the parent's child list or the
 * scene's roots, and report a new structure revision to the scene.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 Div(Vec3 a, Vec3 b) {
  // An axis scaled to 0 cannot be undone, so it gives 0 instead of infinity or NaN.
  auto safe = [](float n, float d) { return d != 0 ? n / d : 0.0f; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

// Scales, then rotates, then moves. With position 10, scale 2 and no rotation, local x 3 becomes
// 10 + 2 * 3 = 16.
Vec3 Transform::TransformPoint(Vec3 local) const {
  return position() + rotation().Rotate(Mul(lossyScale(), local));
}

// Undoes TransformPoint in reverse order: (16 - 10) / 2 = 3.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Div(rotation().Inverse().Rotate(world - position()), lossyScale());
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

void Transform::SetForward(Vec3 direction) {
  if (std::optional<Quat> look = Quat::LookRotation(direction)) SetRotation(*look);
}

// Multiplied axis by axis; rotations between the levels are not taken into account.
Vec3 Transform::lossyScale() const { return parent_ ? Mul(parent_->lossyScale(), localScale) : localScale; }

Pose Transform::WorldPose(const Pose* parent) const {
  if (!parent) return {localPosition, localRotation, localScale};
  // The same sums as position(), rotation() and lossyScale() make up the chain.
  return {parent->position + parent->rotation.Rotate(Mul(parent->scale, localPosition)), parent->rotation * localRotation,
          Mul(parent->scale, localScale)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // Read before parent_ changes, since all three are computed through it.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  // Siblings depends on parent_: here it gives the list being left, and after the assignment below
  // the one being joined.
  std::vector<Transform*>& oldSiblings = Siblings();
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
  parent_ = newParent;
  Siblings().push_back(this);
  owner_.scene().StructureChanged();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    localScale = parent_ ? Div(worldScale, parent_->lossyScale()) : worldScale;
  }
  owner_.OnParentChanged();
}

// Looks only at direct children on each step and does not backtrack: "Panel/Title" takes the first
// "Panel", then needs a "Title" in it. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->owner_.name == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// A transform is not its own child here, which is why SetParent tests for itself separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : owner_.scene().roots_;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& s = Siblings();
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& s = Siblings();
  const int before = GetSiblingIndex();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after removal: among three siblings two remain, so valid positions are 0 to 2, and the
  // 3 passed by SetAsLastSibling becomes 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, const_cast<Transform*>(this));
  if (index != before) owner_.scene().StructureChanged();  // a layout that re-sorts every frame changes nothing
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
