#pragma once
// Rigidbody: lets physics move its object. A dynamic body keeps its velocity, is pushed
// by forces and impulses, falls with the world's gravity when `useGravity` is on, and is
// stopped by solid colliders whose layers meet its own; the physics step moves its object.
// A kinematic body is not moved by physics at all: its object goes where the game puts it
// (a character mover on it, say), forces are ignored and it is at rest for the simulation.
//
// The body is made of the colliders on its own object. In the ground plane the motion is
// Box2D's; heights are integrated here, landing on what is below. Bodies do not turn by
// themselves. Dynamic bodies are not stopped by movers or kinematic bodies (movers are
// stopped by them). Non-finite values given to the setters are ignored.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_handles.h"

enum class ForceMode : std::uint8_t {
  Force,           ///< mass x acceleration, spread over the next physics step
  Impulse,         ///< mass x velocity change, at once
  VelocityChange,  ///< a velocity change at once, whatever the mass
};

class Physics;

class Rigidbody : public Component {
 public:
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity);
  bool isKinematic() const { return isKinematic_; }
  /// Turning kinematic stops the body (its velocity reads 0).
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  float mass() const { return mass_; }
  /// At least a small positive amount.
  void SetMass(float mass);

  /// Pushes a dynamic body; a kinematic one ignores it.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;

  Physics& physics() const;

  Vec3 velocity_;
  Vec3 pendingForce_;  // ForceMode::Force, applied at the next step
  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool registered_ = false;
  BodyId body_;             // in the simulation while registered and dynamic
  Vec3 placedPosition_;     // where the physics world last put or found the object
  Vec3 placedForward_;
};
