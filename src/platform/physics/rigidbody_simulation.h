#pragma once
// RigidbodySimulation: the motion of the dynamic rigid bodies in the ground plane, run by
// Box2D. It holds the bodies and, so that they have something to run into, the solid shapes
// of the colliders that never move by themselves (the static world). Heights and the layer
// matrix are the physics world's business: it answers, for every pair of shapes that meet,
// whether they push each other (asked when the pair first meets and again at every step, so a
// change of height or of the matrix takes effect at once).
//
// Shapes are keyed by the slot of the collider they stand for. Bodies do not turn by
// themselves; their rotation is whatever the game gives them. Box2D moves a body at most
// 2 units per step, so at 50 steps a second speeds cap at 100 units per second.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_handles.h"

class b2Body;
class b2Fixture;
class b2World;

class RigidbodySimulation {
 public:
  /// Whether the colliders in two slots push each other.
  using ContactRule = std::function<bool(std::uint32_t slotA, std::uint32_t slotB)>;

  explicit RigidbodySimulation(ContactRule rule);
  ~RigidbodySimulation();
  RigidbodySimulation(const RigidbodySimulation&) = delete;
  RigidbodySimulation& operator=(const RigidbodySimulation&) = delete;

  /// The pull in the ground plane (the x and z of the world's gravity).
  void SetGravity(float x, float z);

  /// A dynamic body at (x, z) facing `forward` (flattened), of `mass` (at least a little).
  BodyId CreateBody(Vec3 position, Vec3 forward, float mass);
  /// Removes the body and every shape on it; a stale id does nothing.
  void DestroyBody(BodyId id);
  int BodyCount() const { return bodyCount_; }

  /// Puts a body somewhere else at once (the game moved its object).
  void SetPose(BodyId id, Vec3 position, Vec3 forward);
  void SetVelocity(BodyId id, float vx, float vz);
  void SetGravityScale(BodyId id, float scale);
  void SetMass(BodyId id, float mass);
  /// Where the body is after the last step, with y 0.
  Vec3 Position(BodyId id) const;
  /// Its velocity in the ground plane, with y 0.
  Vec3 Velocity(BodyId id) const;

  /// Adds the world-space shape of collider `slot` to the static world.
  void AddStaticShape(std::uint32_t slot, const ColliderShape& shape);
  /// Adds the world-space shape of collider `slot` to a body, as it sits on the body now.
  void AddBodyShape(BodyId id, std::uint32_t slot, const ColliderShape& shape);
  /// Takes the shape of collider `slot` out, wherever it is; nothing if it has none.
  void RemoveShape(std::uint32_t slot);
  bool HasShape(std::uint32_t slot) const { return slot < fixtures_.size() && fixtures_[slot]; }

  /// Advances every body by `seconds`.
  void Step(float seconds);

 private:
  struct Body {
    b2Body* body = nullptr;
    std::uint32_t generation = 0;
    float mass = 1;
  };
  class Rules;

  b2Body* Find(BodyId id) const;
  void AddShape(b2Body* body, std::uint32_t slot, const ColliderShape& shape);
  void ApplyMass(const Body& body);

  std::unique_ptr<Rules> rules_;
  std::unique_ptr<b2World> world_;
  b2Body* staticBody_ = nullptr;
  std::vector<Body> bodies_;
  std::vector<std::uint32_t> freeBodies_;
  std::vector<b2Fixture*> fixtures_;  // by collider slot
  int bodyCount_ = 0;
};
