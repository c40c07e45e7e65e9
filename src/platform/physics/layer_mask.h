#pragma once
// LayerMask: a set of object layers (0 to 31) as bits, the way queries name the layers
// they look at. Bit n stands for layer n; the plain integer form is kept on purpose so that
// masks combine with | and ~ and a whole number can be read as a mask.

#include <cstdint>

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

/// The mask of one layer; empty for a number outside 0 to 31.
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

/// True when `layer` is one of the mask's layers.
constexpr bool Contains(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }
