/*
 * Checks which of the 32 layers meet: one setting covers a pair in either order, and Row gives a
 * layer's partners as a mask.
 */
#include "platform/physics/layer_matrix.h"

#include <gtest/gtest.h>

namespace {

TEST(LayerMatrixTest, PairsMeetUntilKeptApartBothWays) {
  LayerMatrix matrix;
  EXPECT_TRUE(matrix.Collides(6, 6));
  EXPECT_TRUE(matrix.Collides(0, 31));
  matrix.SetCollision(6, 9, false);
  EXPECT_FALSE(matrix.Collides(6, 9));
  EXPECT_FALSE(matrix.Collides(9, 6));
  EXPECT_TRUE(matrix.Collides(6, 7));
  EXPECT_EQ(matrix.Row(9), kAllLayers & ~LayerBit(6));
  matrix.SetCollision(9, 6, true);
  EXPECT_TRUE(matrix.Collides(6, 9));
}

TEST(LayerMatrixTest, LayersOutsideTheRangeMeetNothingAndChangeNothing) {
  LayerMatrix matrix;
  for (int bad : {-1, 32, 1000}) {
    EXPECT_FALSE(matrix.Collides(bad, 0)) << bad;
    EXPECT_FALSE(matrix.Collides(0, bad)) << bad;
    EXPECT_EQ(matrix.Row(bad), 0u) << bad;
    matrix.SetCollision(bad, 0, false);
  }
  EXPECT_TRUE(matrix.Collides(0, 0));
  EXPECT_EQ(LayerBit(32), 0u);
  // 6 is binary 110, bits 1 and 2, so as a mask it does not hold layer 6 itself.
  EXPECT_TRUE(Contains(6, 1) && Contains(6, 2) && !Contains(6, 6)) << "a number read as a mask";
}

}  // namespace
