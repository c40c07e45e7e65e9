#pragma once
// CharacterContent: what character.json says of the battle character, the crystal it
// gathers and the battle camera. The character's stats are not here: it starts from the
// board's base stats, so it never runs on zero stats.

#include <string>

#include "platform/core/math.h"

struct CharacterTemplate {
  std::string emoji;
  /// The mover, an upright cylinder standing on the character's position.
  float radius = 0.5f;
  float height = 2;
  /// Seconds from the last hit to the death animation.
  float deadDelay = 0.3f;
  float healthBarHeight = 2.3f;
  /// Relative to the character, facing along +z.
  Vec3 saberHitPoint{0, 1, 1.2f};
  Vec3 blasterFirePoint{0, 1.2f, 0.9f};
  float projectileRadius = 0.15f;
  std::string saberEmoji;
  std::string blasterEmoji;
  std::string indicatorEmoji;
};

struct CrystalTemplate {
  std::string emoji;
  /// The pick-up's box: width, height and depth.
  Vec3 size{0.6f, 0.5f, 0.6f};
  /// The flight to the character: starting speed and its gain per second.
  float speed = 0.0001f;
  float acceleration = 0.1f;
};

struct CameraContent {
  /// From the followed character to the camera.
  Vec3 offset{0, 13, -8.5f};
  /// Vertical, in degrees.
  float fieldOfView = 50;
  float modifiedOffsetCoeff = 2.5f;
  float modifierOffsetLerpCoeff = 2;
  float lerpCoef = 6;
};

struct CharacterContent {
  CharacterTemplate character;
  CrystalTemplate crystal;
  CameraContent camera;
};
