/*
 * Checks the cell grid that narrows searches down to nearby colliders. The caller files a
 * rectangle under a slot number with Insert, keeps it current with Move and takes it out with
 * Remove; Query and Trace hand slots to a callback. Results are candidates and not exact hits: a
 * collider in the cells is handed out for sharing one with the area or ray, while a spilled one is
 * held against the area itself.
 */
#include "platform/physics/collision_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

Aabb2 Around(float x, float z, float half) { return {x - half, z - half, x + half, z + half}; }

// A multiset keeps repeats, so a collider handed out once for each cell it covers would fail the
// comparisons.
std::multiset<std::uint32_t> Found(const CollisionGrid& grid, const Aabb2& area) {
  std::multiset<std::uint32_t> found;
  grid.Query(area, [&](std::uint32_t slot) { found.insert(slot); });
  return found;
}

// Searches hand out what shares cells with the area; these colliders sit in cells of their own.
TEST(CollisionGridTest, ARectangleSearchHandsOutEachColliderOnceAndOnlyNearbyOnes) {
  CollisionGrid grid(2);
  grid.Insert(0, Around(0, 0, 3));     // over many cells
  grid.Insert(1, Around(1, 1, 0.4f));  // in one cell
  grid.Insert(2, Around(20, 20, 0.4f));
  EXPECT_EQ(Found(grid, Around(1, 1, 2)), (std::multiset<std::uint32_t>{0, 1}));
  EXPECT_EQ(Found(grid, Around(20, 20, 0.1f)), (std::multiset<std::uint32_t>{2}));
  EXPECT_EQ(Found(grid, Around(10, -10, 0.5f)), (std::multiset<std::uint32_t>{}));
}

TEST(CollisionGridTest, MovedAndRemovedCollidersAreFoundOnlyWhereTheyAre) {
  CollisionGrid grid(2);
  grid.Insert(7, Around(0, 0, 0.5f));
  grid.Move(7, Around(0.3f, 0, 0.5f));  // within its cells
  grid.Move(7, Around(15, 3, 0.5f));    // to other cells
  EXPECT_TRUE(Found(grid, Around(0, 0, 0.6f)).empty());
  EXPECT_EQ(Found(grid, Around(15, 3, 0.6f)), (std::multiset<std::uint32_t>{7}));
  grid.Remove(7);
  EXPECT_TRUE(Found(grid, Around(15, 3, 0.6f)).empty());
}

TEST(CollisionGridTest, ItGrowsToTakeInFarCollidersAndKeepsWhatItHad) {
  CollisionGrid grid(1);
  for (std::uint32_t i = 0; i < 50; ++i) grid.Insert(i, Around(static_cast<float>(i), 0, 0.3f));
  grid.Insert(50, Around(-300, 200, 0.3f));  // well outside the first cells
  for (std::uint32_t i = 0; i < 50; ++i) {
    const std::multiset<std::uint32_t> found = Found(grid, Around(static_cast<float>(i), 0, 0.1f));
    // Only this slot is counted, because neighbours one unit apart may share a cell and come
    // along.
    EXPECT_EQ(found.count(i), 1u) << i;
    EXPECT_EQ(found.count(50), 0u) << i;
  }
  EXPECT_EQ(Found(grid, Around(-300, 200, 0.1f)), (std::multiset<std::uint32_t>{50}));
}

TEST(CollisionGridTest, HugeFarAndBrokenCollidersGoOnTheSpillList) {
  CollisionGrid grid(2);
  grid.Insert(0, Around(0, 0, 0.5f));
  // At 1000 units across and a cell size of 2 it would fill about 500 x 500 cells.
  grid.Insert(1, Around(0, 0, 500));     // an arena floor: too many cells
  grid.Insert(2, Around(1e9f, 0, 0.5f));  // beyond what the grid would cover
  // NaN is neither below nor above any number, so no search here finds this collider, yet Remove
  // must still accept it.
  grid.Insert(3, {std::nanf(""), 0, 1, 1});
  EXPECT_EQ(Found(grid, Around(0, 0, 0.1f)), (std::multiset<std::uint32_t>{0, 1}));
  EXPECT_EQ(Found(grid, Around(400, -400, 0.1f)), (std::multiset<std::uint32_t>{1}));
  EXPECT_EQ(Found(grid, Around(1e9f, 0, 1)), (std::multiset<std::uint32_t>{2}));
  grid.Remove(1);
  grid.Remove(2);
  grid.Remove(3);
  EXPECT_EQ(Found(grid, Around(0, 0, 0.1f)), (std::multiset<std::uint32_t>{0}));
}

TEST(CollisionGridTest, ARayWalksItsCellsInOrderAndStopsPastTheNearestHit) {
  CollisionGrid grid(2);
  grid.Insert(0, Around(3, 1, 0.5f));
  grid.Insert(1, Around(9, 1, 0.5f));
  grid.Insert(2, Around(5, 9, 0.5f));  // off the ray
  std::vector<std::uint32_t> seen;
  float reached = std::numeric_limits<float>::infinity();
  grid.Trace(0, 1, 1, 0, 100, reached, [&](std::uint32_t slot) { seen.push_back(slot); });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1}));

  seen.clear();
  // Trace reads the reached distance again as it goes: the first collider's near face is at x 2.5
  // and the next starts at 8.5, so that one is not handed out.
  grid.Trace(0, 1, 1, 0, 100, reached, [&](std::uint32_t slot) {
    seen.push_back(slot);
    reached = 2.5f;  // the caller's hit on the first collider
  });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0}));

  seen.clear();
  // The run before left 2.5 here, which would end this walk by itself and hide whether the length
  // of 5 does.
  reached = std::numeric_limits<float>::infinity();
  grid.Trace(0, 1, 1, 0, 5, reached, [&](std::uint32_t slot) { seen.push_back(slot); });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0})) << "not beyond its length";
}

}  // namespace
