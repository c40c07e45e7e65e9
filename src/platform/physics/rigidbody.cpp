/*
 * Keeps a body's motion state between physics steps, and tells the physics world when the body
 * appears, leaves, or changes its mass or kind. Velocity and gravity setters just store a value.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr float kLightest = 1e-3f;
}  // namespace

Physics& Rigidbody::physics() const { return engine().physics(); }

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (IsFinite(velocity)) velocity_ = velocity;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (kinematic) {
    velocity_ = {};
    pendingForce_ = {};
  }
  // Before registration the new value is just kept here.
  if (registered_) physics().RigidbodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) { useGravity_ = useGravity; }

void Rigidbody::SetMass(float mass) {
  // A NaN would pass straight through std::max, so it is turned away first.
  if (!std::isfinite(mass)) return;
  mass_ = std::max(mass, kLightest);
  if (registered_) physics().RigidbodyChanged(*this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_ || !IsFinite(force)) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Impulse:
      // With mass 2, an impulse of 6 adds 3; SetMass keeps the divisor above 0.
      velocity_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

void Rigidbody::OnEnable() { physics().AddRigidbody(*this); }

void Rigidbody::OnDisable() { physics().RemoveRigidbody(*this); }
