#pragma once
// The battle's physics layers and which of them meet. Enemies stand on layer 6 on
// purpose: their steering rays read the enemy's layer number as a mask, and 6 is the mask
// of exactly the obstacles (1) and the boundaries (2).
//
// Every pair of layers meets unless a part of the battle says otherwise: movers are
// blocked by the scenery, the ground and each other. The enemies' shots touch only the
// player and the scenery (the character's part sets its own shots' and crystals' rows).

#include "platform/physics/layer_matrix.h"

namespace BattleLayers {
inline constexpr int kObstacle = 1;
inline constexpr int kBoundary = 2;
inline constexpr int kGround = 3;
inline constexpr int kEnemy = 6;
inline constexpr int kPlayer = 7;
inline constexpr int kPlayerProjectile = 9;
inline constexpr int kEnemyProjectile = 10;
inline constexpr int kCollectable = 11;

/// Sets the enemy shots' row of `matrix`: the player, obstacles and boundaries only.
void Apply(LayerMatrix& matrix);
}  // namespace BattleLayers
