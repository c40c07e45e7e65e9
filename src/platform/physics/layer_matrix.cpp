/*
 * Starts with every row full and writes each change to both mirrored rows, keeping the matrix
 * symmetric.
 */
#include "platform/physics/layer_matrix.h"

LayerMatrix::LayerMatrix() { rows_.fill(kAllLayers); }

void LayerMatrix::SetCollision(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  if (collide) {
    rows_[a] |= LayerBit(b);
    rows_[b] |= LayerBit(a);
  } else {
    rows_[a] &= ~LayerBit(b);
    rows_[b] &= ~LayerBit(a);
  }
}
