/*
 * Holds a character's cylinder sizes and hands each move, with the step offset, to the physics
 * world, which works out where the object ends up.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

void CharacterController::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  Refresh();
}

void CharacterController::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  Refresh();
}

// No Refresh is needed: the offset is not part of WorldShape and travels with each Move call.
void CharacterController::SetStepOffset(float stepOffset) { stepOffset_ = std::max(stepOffset, 0.0f); }

void CharacterController::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  Refresh();
}

void CharacterController::Move(Vec3 motion) {
  if (id()) physics().MoveCharacter(id(), motion, stepOffset_);
}

ColliderShape CharacterController::WorldShape() const {
  const Vec3 feet = transform().position();
  return ColliderShape::Circle(feet.x, feet.z, radius_, feet.y, feet.y + height_);
}
