/*
 * Keeps a table of collider entries, addressed by slot, and answers rays, sphere checks, mover
 * moves and trigger contacts through the grid that indexes those slots. Registration, syncing and
 * moving keep an entry's shape and its grid cells in step, and the searches rely on that. Step
 * reads the transforms, hands x-z velocities to the simulation, works out heights itself in
 * MoveBody, then records trigger contacts, which DeliverTriggers reports later. GatherBlockers
 * fills the shared blockers_, which LimitVertical and the movers' push-out read, so it has to run
 * first for each shape being moved.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {
// Movers step at most this far (as a share of their radius) between collision checks, so
// that a fast one does not pass through a thin wall.
constexpr float kSubstepShareOfRadius = 0.5f;
// Bounds the cost of one move. A mover of radius 0.5 has substeps of 0.25, so up to 8 units fit in
// 32 of them; a longer move is split into 32 longer steps.
constexpr int kMaxSubsteps = 32;
// Push-out rounds per substep; a mover wedged between several others settles within these.
constexpr int kPushRounds = 4;
// Heights this close count as touching, so a mover or body resting on a floor stays on it.
constexpr float kSkin = 1e-4f;

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Folds bad layer numbers into 32, for which LayerBit gives an empty mask, so such a collider
// matches no query mask and meets no layer.
std::uint8_t StoredLayer(int layer) {
  return static_cast<std::uint8_t>(layer >= 0 && layer < kLayerCount ? layer : kLayerCount);
}
}  // namespace

Physics::Physics()
    : simulation_([this](std::uint32_t a, std::uint32_t b) {
        // The simulation passes back the slots its shapes were added with, so they index entries_
        // directly.
        const Entry& ea = entries_[a];
        const Entry& eb = entries_[b];
        // A body resting on a floor only touches it.
        return ea.live && eb.live && Blocks(ea, eb) &&
               ea.shape.OverlapsHeights(eb.shape.yMin + kSkin, eb.shape.yMax - kSkin);
      }) {
  simulation_.SetGravity(gravity_.x, gravity_.z);
}

Physics::~Physics() = default;

void Physics::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) return;
  gravity_ = gravity;
  // The simulation gets only the ground-plane part; MoveBody applies gravity_.y.
  simulation_.SetGravity(gravity.x, gravity.z);
}

// ---- Registration ------------------------------------------------------------------------

ColliderId Physics::Register(Collider& collider) {
  std::uint32_t slot;
  // Reuses a freed slot before growing the table, so slot numbers stay small and entries_ is no
  // longer than the highest count reached.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  // A new generation makes ids from the slot's earlier use fail in Live. When the counter wraps to
  // 0 it moves on to 1, so no id is handed out with generation 0.
  if (++e.generation == 0) e.generation = 1;
  e.owner = &collider;
  e.object = &collider.gameObject();
  e.layer = StoredLayer(collider.gameObject().layer);
  e.shape = collider.WorldShape();
  e.live = true;
  // Cleared before ReadFlags, which adds the slot to triggerSlots_ only when it sees this flag
  // change from false to true.
  e.trigger = false;
  ReadFlags(slot);
  grid_.Insert(slot, e.shape.Bounds());
  // Needs the flags and the shape set above, since it picks the collider's home by them.
  Rehome(slot);
  ++liveCount_;
  return {slot, e.generation};
}

void Physics::Unregister(ColliderId id) {
  if (!Live(id)) return;
  Entry& e = entries_[id.slot];
  simulation_.RemoveShape(id.slot);
  // Leaves the grid in the same call that clears live, which is why searches may take whatever the
  // grid hands out as live.
  grid_.Remove(id.slot);
  if (e.trigger) std::erase(triggerSlots_, id.slot);
  e.live = false;
  e.trigger = false;
  e.inStaticWorld = false;
  e.owner = nullptr;
  e.object = nullptr;
  freeSlots_.push_back(id.slot);
  --liveCount_;
}

void Physics::Refresh(ColliderId id) {
  if (!Live(id)) return;
  // Flags come before Rehome, which reads solid and mover. The layer is not read here;
  // SyncCollider picks that up.
  ReadFlags(id.slot);
  Entry& e = entries_[id.slot];
  e.shape = e.owner->WorldShape();
  grid_.Move(id.slot, e.shape.Bounds());
  Rehome(id.slot);
}

// Turns an id into its collider, or null once the slot was freed or given to another collider,
// which the generation tells apart.
Collider* Physics::Live(ColliderId id) const {
  if (!id || id.slot >= entries_.size()) return nullptr;
  const Entry& e = entries_[id.slot];
  return e.live && e.generation == id.generation ? e.owner : nullptr;
}

void Physics::ReadFlags(std::uint32_t slot) {
  Entry& e = entries_[slot];
  const bool trigger = e.owner->isTrigger();
  // Touches the list only when the flag changes, so a slot is listed once however often the flags
  // are read.
  if (trigger && !e.trigger) triggerSlots_.push_back(slot);
  if (!trigger && e.trigger) std::erase(triggerSlots_, slot);
  e.trigger = trigger;
  e.solid = e.owner->IsSolid();
  e.mover = e.owner->IsMover();
}

// Puts the collider's solid shape where Box2D needs it: on its object's dynamic body, in the
// static world, or nowhere (triggers, movers, kinematic bodies).
void Physics::Rehome(std::uint32_t slot) {
  Entry& e = entries_[slot];
  // Taking the old shape out first means a slot never has two shapes in the simulation, whichever
  // way the choice below goes.
  simulation_.RemoveShape(slot);
  e.inStaticWorld = false;
  if (!e.solid) return;
  if (const Rigidbody* body = e.object->GetComponent<Rigidbody>(); body && body->registered_) {
    // A registered body without body_ is kinematic: its colliders get no shape here, but must not
    // fall through to the static world either.
    if (body->body_) simulation_.AddBodyShape(body->body_, slot, e.shape);
    return;
  }
  if (e.mover) return;
  simulation_.AddStaticShape(slot, e.shape);
  e.inStaticWorld = true;
}

void Physics::RehomeColliders(const GameObject& object) {
  // Colliders that are not registered at the moment are passed over; Register gives them a home
  // when they come in.
  for (const auto& component : object.components())
    if (const auto* collider = dynamic_cast<const Collider*>(component.get()); collider && Live(collider->id_))
      Rehome(collider->id_.slot);
}

// ---- Transforms --------------------------------------------------------------------------

void Physics::SyncCollider(std::uint32_t slot) {
  Entry& e = entries_[slot];
  // Read before the early return below, so a layer change counts even when the collider has not
  // moved.
  e.layer = StoredLayer(e.object->layer);
  const ColliderShape shape = e.owner->WorldShape();
  if (shape == e.shape) return;
  e.shape = shape;
  grid_.Move(slot, shape.Bounds());
  // A shape on a body rides with it; one in the static world is put there again.
  if (e.inStaticWorld) Rehome(slot);
}

void Physics::SyncRigidbodyPoses() {
  for (Rigidbody* body : rigidbodies_) {
    if (!body->body_) continue;
    const Transform& t = body->transform();
    const Vec3 position = t.position();
    const Vec3 forward = t.forward();
    // The placed pose is the last one the simulation and the transform agreed on. MoveBody updates
    // its position after each step, so only a pose changed from outside gets sent.
    if (position == body->placedPosition_ && forward == body->placedForward_) continue;
    if (!IsFinite(position) || !IsFinite(forward)) continue;  // Box2D cannot take it; keep the last pose
    simulation_.SetPose(body->body_, position, forward);
    body->placedPosition_ = position;
    body->placedForward_ = forward;
  }
}

void Physics::SyncTransforms() {
  SyncRigidbodyPoses();
  // Freed slots stay in the table with null owner and object, so they have to be skipped.
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
    if (entries_[slot].live) SyncCollider(slot);
}

// ---- Queries -----------------------------------------------------------------------------

bool Physics::Raycast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, LayerMask layerMask) const {
  const float length = direction.Length();
  // Written as negated comparisons so that NaN is refused too; an infinite maxDistance is allowed.
  if (!(length > 0) || !std::isfinite(length) || !IsFinite(origin) || !(maxDistance >= 0)) return false;
  // With a direction of length 1, the grid's ray parameter is a distance and can be compared with
  // maxDistance and the hits.
  const Vec3 d = direction / length;
  bool found = false;
  float nearest = maxDistance;
  // Kept apart from nearest: it stays infinite until something is hit, so Trace ends early only
  // for a real hit and otherwise goes by maxDistance.
  float reached = kInfinity;
  grid_.Trace(origin.x, origin.z, d.x, d.z, maxDistance, reached, [&](std::uint32_t slot) {
    const Entry& e = entries_[slot];
    if (!e.live || e.trigger || !Contains(layerMask, e.layer)) return;
    float distance;
    Vec3 normal;
    if (e.shape.Raycast(origin, d, nearest, distance, normal) != RayResult::Hit) return;
    // Drops a collider met again in a later cell, since its distance is the same. The found test
    // keeps a first hit at exactly maxDistance.
    if (found && distance >= nearest) return;
    found = true;
    nearest = reached = distance;
    hit.collider = e.owner;
    hit.distance = distance;
    hit.normal = normal;
    hit.point = origin + d * distance;
  });
  return found;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask) const {
  RayHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

int Physics::OverlapSphere(Vec3 position, float radius, std::span<Collider*> results, LayerMask layerMask) const {
  if (results.empty() || !IsFinite(position) || !(radius > 0) || !std::isfinite(radius)) return 0;
  size_t count = 0;
  // The grid is asked for the square around the sphere; the exact test below drops colliders that
  // only meet its corners.
  grid_.Query({position.x - radius, position.z - radius, position.x + radius, position.z + radius},
              [&](std::uint32_t slot) {
                // Query cannot be stopped, so once results is full the remaining candidates are
                // simply passed over.
                if (count == results.size()) return;
                const Entry& e = entries_[slot];
                if (!e.live || e.trigger || !Contains(layerMask, e.layer)) return;
                if (e.shape.OverlapsSphere(position, radius)) results[count++] = e.owner;
              });
  return static_cast<int>(count);
}

bool Physics::CheckSphere(Vec3 position, float radius, LayerMask layerMask) const {
  // Room for one result is enough, as only the yes or no matters.
  Collider* found[1];
  return OverlapSphere(position, radius, found, layerMask) > 0;
}

// ---- Movers ------------------------------------------------------------------------------

bool Physics::Blocks(const Entry& moving, const Entry& other) const {
  // Colliders of one object never block each other. GatherBlockers applies these same conditions
  // in another order, so a change here belongs there too.
  return other.solid && moving.solid && other.object != moving.object && matrix_.Collides(moving.layer, other.layer);
}

// The row is widened to 64 bits because a stored layer can be 32: shifting a 32-bit value that far
// is undefined, while here it just gives 0.
std::uint64_t Physics::BlockedBy(const Entry& moving) const {
  return moving.solid ? matrix_.Row(moving.layer) : 0;
}

void Physics::GatherBlockers(std::uint32_t slot, const Aabb2& area) {
  // Each call replaces the previous list, so its user must be done with it before the next shape
  // is gathered for.
  blockers_.clear();
  const Entry& self = entries_[slot];
  const std::uint64_t layers = BlockedBy(self);
  // Everything in the grid is live. The cheap tests come first: movers call this all the time.
  grid_.Query(area, [&](std::uint32_t other) {
    const Entry& e = entries_[other];
    if (!((layers >> e.layer) & 1) || !e.solid || other == slot) return;
    const Aabb2 b = e.shape.Bounds();
    // The grid answers by whole cells; this drops neighbours that share a cell with the area but
    // lie outside it.
    if (b.minX > area.maxX || area.minX > b.maxX || b.minZ > area.maxZ || area.minZ > b.maxZ) return;
    if (e.object != self.object) blockers_.push_back(e.shape);
  });
}

float Physics::LimitVertical(const ColliderShape& moving, float dy, float stepUp) const {
  float floor = -kInfinity;
  float ceiling = kInfinity;
  // Tops up to this height count as floor. With yMin 0 and stepUp 0.3, a crate topping out at 0.25
  // is floor, and a fall of 0.1 turns into a rise of 0.25 onto it.
  const float floorReach = moving.yMin + stepUp + kSkin;
  const float ceilingReach = moving.yMax - kSkin;
  for (const ColliderShape& other : blockers_) {
    const bool below = other.yMax <= floorReach;
    if (!below && other.yMin < ceilingReach) continue;  // beside it: a wall, not a floor or ceiling
    const bool meets = moving.kind == ShapeKind::Circle ? other.FootprintOverlapsCircle(moving.x, moving.z, moving.radius)
                                                        : other.OverlapsFootprint(moving);
    if (!meets) continue;
    if (below) {
      floor = std::max(floor, other.yMax);
    } else {
      ceiling = std::min(ceiling, other.yMin);
    }
  }
  const float height = moving.yMax - moving.yMin;
  float base = moving.yMin + dy;
  bool limited = false;
  if (dy > 0 && base + height > ceiling) {
    // From yMin 0 with height 2 under a ceiling at 2.5, a rise of 1 stops at base 0.5. The max
    // keeps a ceiling that is already too low from pushing the shape down.
    base = std::max(moving.yMin, ceiling - height);
    limited = true;
  }
  // Comes after the ceiling, so the floor wins where the two leave too little room.
  if (base < floor) {
    base = floor;
    limited = true;
  }
  // Returns dy itself when nothing limited it, as subtracting could round differently and MoveBody
  // takes any difference for a landing or a ceiling.
  return limited ? base - moving.yMin : dy;
}

void Physics::MoveCharacter(ColliderId id, Vec3 motion, float stepOffset) {
  Collider* owner = Live(id);
  if (!owner || !IsFinite(motion)) return;
  const std::uint32_t slot = id.slot;
  Entry& self = entries_[slot];
  // The game may have put it somewhere else since; a mover's shape stands at its feet.
  const Vec3 feet = owner->transform().position();
  // Skips rereading the shape in the usual case, where the transform still stands where the last
  // move left it.
  if (feet.x != self.shape.x || feet.z != self.shape.z || feet.y != self.shape.yMin) SyncCollider(slot);
  const float radius = self.shape.radius;
  const float height = self.shape.yMax - self.shape.yMin;
  float x = self.shape.x;
  float z = self.shape.z;
  float y = self.shape.yMin;

  if (self.solid) {
    const float toX = x + motion.x;
    const float toZ = z + motion.z;
    const float reach = radius + kSkin;
    // One search covers the whole path from start to target, so the substeps below need no further
    // ones.
    GatherBlockers(slot, {std::min(x, toX) - reach, std::min(z, toZ) - reach, std::max(x, toX) + reach,
                          std::max(z, toZ) + reach});
    const float lengthSquared = motion.x * motion.x + motion.z * motion.z;
    if (lengthSquared > 0) {
      // The lower bound keeps a radius of 0 from causing a division by zero below.
      const float substep = std::max(radius * kSubstepShareOfRadius, kSkin);
      // With radius 0.5 the substep is 0.25, so a motion of length 1 takes 4 steps. Short moves
      // skip the square root.
      const int steps = lengthSquared <= substep * substep
                            ? 1
                            : static_cast<int>(std::min(std::ceil(std::sqrt(lengthSquared) / substep),
                                                        float{kMaxSubsteps}));
      const float sx = motion.x / steps;
      const float sz = motion.z / steps;
      for (int step = 0; step < steps; ++step) {
        x += sx;
        z += sz;
        // Being pushed out of one shape can push the mover into another, so the list is gone over
        // again until a round moves nothing.
        for (int round = 0; round < kPushRounds; ++round) {
          bool pushed = false;
          for (const ColliderShape& shape : blockers_) {
            // What is low enough to step onto is a floor, not a wall.
            if (!shape.OverlapsHeights(y, y + height) || shape.yMax <= y + stepOffset) continue;
            pushed |= shape.PushOut(x, z, radius);
          }
          if (!pushed) break;
        }
      }
    }
    // Heights are settled last, at the final x and z. This is what lifts the mover onto a step
    // that the loop above let it walk over.
    y += LimitVertical(ColliderShape::Circle(x, z, radius, y, y + height), motion.y, stepOffset);
  } else {
    x += motion.x;
    y += motion.y;
    z += motion.z;
  }
  owner->transform().SetPosition({x, y, z});
  // The entry is updated by hand to match the transform, so queries see the new place at once
  // without a sync.
  self.shape.x = x;
  self.shape.z = z;
  self.shape.yMin = y;
  self.shape.yMax = y + height;
  grid_.Move(slot, self.shape.Bounds());
}

// ---- Rigid bodies ------------------------------------------------------------------------

void Physics::AddRigidbody(Rigidbody& body) {
  // Set before RigidbodyChanged, because Rehome only heeds a registered body.
  body.registered_ = true;
  rigidbodies_.push_back(&body);
  RigidbodyChanged(body);
}

void Physics::RemoveRigidbody(Rigidbody& body) {
  simulation_.DestroyBody(body.body_);
  body.body_ = {};
  body.registered_ = false;
  std::erase(rigidbodies_, &body);
  // The component may still be on the object, but with registered_ false its solid colliders now
  // go to the static world, except movers.
  RehomeColliders(body.gameObject());
}

void Physics::RigidbodyChanged(Rigidbody& body) {
  const bool dynamic = !body.isKinematic_;
  if (dynamic && !body.body_) {
    const Transform& t = body.transform();
    // Recorded as already placed, so the next sync does not send the same pose again.
    body.placedPosition_ = t.position();
    body.placedForward_ = t.forward();
    // A non-finite position starts the body at the origin; SyncRigidbodyPoses moves it once the
    // transform is finite.
    body.body_ = simulation_.CreateBody(IsFinite(body.placedPosition_) ? body.placedPosition_ : Vec3{},
                                        body.placedForward_, body.mass_);
  } else if (!dynamic && body.body_) {
    simulation_.DestroyBody(body.body_);
    body.body_ = {};
  }
  // Sent on each call, so a change of mass alone also gets through.
  if (body.body_) simulation_.SetMass(body.body_, body.mass_);
  RehomeColliders(body.gameObject());
}

// Heights are ours: the body rises and falls here and lands on what is below it.
void Physics::MoveBody(Rigidbody& body, float seconds) {
  const Vec3 planar = simulation_.Position(body.body_);
  const Vec3 planarVelocity = simulation_.Velocity(body.body_);
  // Speed is updated first and then used for the distance: from rest, with no force, 0.02 s of
  // gravity at -9.81 gives vy -0.1962 and dy about -0.0039.
  float vy = body.velocity_.y + body.pendingForce_.y / body.mass_ * seconds;
  if (body.useGravity_) vy += gravity_.y * seconds;
  float dy = vy * seconds;
  Transform& t = body.transform();
  const float fromY = t.position().y;
  const GameObject& object = body.gameObject();
  for (const auto& component : object.components()) {
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (!collider || !Live(collider->id_) || !entries_[collider->id_.slot].solid) continue;
    const std::uint32_t slot = collider->id_.slot;
    // A copy, since the entry still holds the shape from before the step; SyncCollider updates it
    // at the end.
    ColliderShape moving = entries_[slot].shape;
    moving.x += planar.x - body.placedPosition_.x;  // where the step put it in the ground plane
    moving.z += planar.z - body.placedPosition_.z;
    const Aabb2 b = moving.Bounds();
    GatherBlockers(slot, {b.minX - kSkin, b.minZ - kSkin, b.maxX + kSkin, b.maxZ + kSkin});
    // Each collider gets the dy the previous ones left, so the whole object moves by one common
    // amount. With stepUp 0, bodies do not climb steps.
    const float allowed = LimitVertical(moving, dy, 0);
    if (allowed != dy) vy = 0;  // landed, or hit a ceiling
    dy = allowed;
  }
  body.velocity_ = {planarVelocity.x, vy, planarVelocity.z};
  // A force acts for one step only.
  body.pendingForce_ = {};
  t.SetPosition({planar.x, fromY + dy, planar.z});
  // Read back from the transform, so the next sync compares like with like and does not take this
  // move for one made by the game.
  body.placedPosition_ = t.position();
  for (const auto& component : object.components())
    if (const auto* collider = dynamic_cast<const Collider*>(component.get()); collider && Live(collider->id_))
      SyncCollider(collider->id_.slot);
}

// ---- The step ----------------------------------------------------------------------------

void Physics::Step(float seconds) {
  // Moves made by the game since the last step have to reach the simulation and the grid before
  // anything is computed from them.
  SyncTransforms();
  for (Rigidbody* body : rigidbodies_) {
    if (!body->body_) continue;
    const Vec3 v = body->velocity_ + body->pendingForce_ / body->mass_ * seconds;
    // Only x and z go in; the y part of velocity and force is left for MoveBody, which still needs
    // pendingForce_.
    simulation_.SetVelocity(body->body_, v.x, v.z);
    simulation_.SetGravityScale(body->body_, body->useGravity_ ? 1.0f : 0.0f);
  }
  simulation_.Step(seconds);
  // Bodies settle their heights one after another, so a later one meets the earlier ones where
  // they have just come to rest.
  for (Rigidbody* body : rigidbodies_)
    if (body->body_) MoveBody(*body, seconds);
  FindTriggerContacts();
}

void Physics::FindTriggerContacts() {
  contacts_.BeginStep();
  for (std::uint32_t slot : triggerSlots_) {
    const Entry& trigger = entries_[slot];
    grid_.Query(trigger.shape.Bounds(), [&](std::uint32_t other) {
      const Entry& e = entries_[other];
      if (other == slot || e.object == trigger.object) return;  // everything in the grid is live
      // With triggers in slots 3 and 7, the pair is recorded while looking from 3 and skipped from
      // 7.
      if (e.trigger && other < slot) return;  // a pair of triggers is found from the lower slot
      if (!matrix_.Collides(trigger.layer, e.layer) || !trigger.shape.Overlaps(e.shape)) return;
      // Ids with generations rather than bare slots, so delivery notices when a slot has been
      // freed or reused in between.
      contacts_.Add({{slot, trigger.generation}, {other, e.generation}});
    });
  }
  contacts_.EndStep();
}

void Physics::DeliverTriggers() {
  for (const TriggerContact& contact : contacts_.TakeBegun()) {
    Deliver(contact.trigger, contact.other);
    Deliver(contact.other, contact.trigger);
  }
}

// A side counts as gone once its collider left the world or it or its object is on the way out.
void Physics::Deliver(ColliderId to, ColliderId from) {
  auto present = [this](ColliderId id) -> Collider* {
    Collider* c = Live(id);
    return c && !c->IsDestroyRequested() && !c->gameObject().IsDestroyRequested() ? c : nullptr;
  };
  Collider* target = present(to);
  if (!target) return;
  GameObject& object = target->gameObject();
  // Handlers may add components; walk by index over the list as it grows.
  for (size_t i = 0; i < object.components().size(); ++i) {
    // Both sides are looked up afresh for each component, since the handler just called may have
    // destroyed either; the remaining components are then not told.
    Collider* other = present(from);
    if (!present(to) || !other) return;
    Component& component = *object.components()[i];
    // A disabled component is passed over without ending the walk.
    if (component.isActiveAndEnabled() && !component.IsDestroyRequested()) component.OnTriggerEnter(*other);
  }
}
