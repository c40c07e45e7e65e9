#pragma once
// LayerMatrix: which pairs of layers meet, 32 x 32 and symmetric. Movers are blocked, rigid
// bodies collide and trigger contacts happen only between colliders whose layers meet;
// queries take their own masks instead. Every pair meets until told otherwise.

#include <array>

#include "platform/physics/layer_mask.h"

class LayerMatrix {
 public:
  LayerMatrix();

  /// Whether colliders on layers `a` and `b` meet; false for a layer outside 0 to 31.
  bool Collides(int a, int b) const { return (rows_[Index(a)] & LayerBit(b)) != 0 && Valid(a); }
  /// Sets both (a, b) and (b, a); a layer outside 0 to 31 is ignored.
  void SetCollision(int a, int b, bool collide);
  /// The layers that meet `layer`.
  LayerMask Row(int layer) const { return Valid(layer) ? rows_[layer] : 0; }

 private:
  static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }
  static int Index(int layer) { return Valid(layer) ? layer : 0; }

  std::array<LayerMask, kLayerCount> rows_;
};
