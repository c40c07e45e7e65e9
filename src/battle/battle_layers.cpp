/*
 * Overwrites one layer's whole row of the matrix, including pairs set earlier.
 */
#include "battle/battle_layers.h"

void BattleLayers::Apply(LayerMatrix& matrix) {
  for (int layer = 0; layer < kLayerCount; ++layer)
    matrix.SetCollision(kEnemyProjectile, layer, layer == kPlayer || layer == kObstacle || layer == kBoundary);
}
