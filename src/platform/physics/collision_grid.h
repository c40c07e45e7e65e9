#pragma once
// CollisionGrid: the physics world's index of where colliders are, a uniform grid of square
// cells over the x-z plane. A collider is listed in every cell its bounds cover; one too big
// for the cells (the floor of an arena) or outside what the grid can cover is kept on a short
// spill list that every search looks at. The grid grows to take in colliders as they come,
// up to kMaxCellsPerAxis a side.
//
// Searches hand out candidate slots; the caller does the exact test. A rectangle search hands
// out each slot once: a collider listed in several cells is handed out only from the first of
// them (lowest x, then z) inside the rectangle, which every cell entry can tell without a
// look-up, since it carries its collider's first cell. A ray may meet a collider in several
// cells and hand it out more than once; its exact test gives the same answer each time.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/physics/collider_shape.h"

class CollisionGrid {
 public:
  static constexpr float kDefaultCellSize = 2.0f;
  static constexpr int kMaxCellsPerAxis = 512;
  /// A collider covering more cells than this goes on the spill list.
  static constexpr int kMaxCellsPerCollider = 256;

  explicit CollisionGrid(float cellSize = kDefaultCellSize);

  void Insert(std::uint32_t slot, const Aabb2& bounds);
  /// Cheap while the collider stays within the same cells.
  void Move(std::uint32_t slot, const Aabb2& bounds);
  void Remove(std::uint32_t slot);

  /// Calls visit(slot) once for every collider whose cells meet `area`.
  template <class Visit>
  void Query(const Aabb2& area, Visit&& visit) const;

  /// Calls visit(slot) for the colliders along the segment from (ox, oz) in the direction
  /// (dx, dz) for parameters 0 to maxT, cell by cell in order along it. It stops once the cell
  /// just searched ends beyond `reached`, the caller's nearest hit so far, since nothing in a
  /// later cell can be nearer. A slot may come more than once.
  template <class Visit>
  void Trace(float ox, float oz, float dx, float dz, float maxT, const float& reached, Visit&& visit) const;

  float cellSize() const { return cellSize_; }

 private:
  enum class Where : std::uint8_t { None, Cells, Spill };
  // One listing of a collider in a cell, with the collider's first cell.
  struct Item {
    std::uint32_t slot;
    std::uint16_t x0, z0;
  };
  // A cell's listings: the first few in place, so that a search reads neighbouring cells from
  // one stretch of memory; a crowded cell keeps the rest aside.
  struct Cell {
    static constexpr std::uint32_t kInPlace = 6;
    std::uint32_t count = 0;
    Item inPlace[kInPlace];
    std::vector<Item> more;

    template <class F>
    void ForEach(F&& f) const {
      const std::uint32_t n = std::min(count, kInPlace);
      for (std::uint32_t i = 0; i < n; ++i) f(inPlace[i]);
      if (count > kInPlace)
        for (const Item& item : more) f(item);
    }
    void Add(Item item);
    void Remove(std::uint32_t slot);
  };
  struct Place {
    Aabb2 bounds;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cell range, grid-relative
    std::uint32_t spillIndex = 0;
    Where where = Where::None;
  };
  struct Range {
    int x0, z0, x1, z1;  // absolute cell coordinates
  };

  bool AbsoluteRange(const Aabb2& bounds, Range& range) const;
  bool Covers(const Range& range) const;
  void Store(std::uint32_t slot, bool mayGrow);
  void Unstore(std::uint32_t slot);
  void Grow(const Range& range);
  Cell& CellAt(int x, int z) { return cells_[static_cast<size_t>(z) * nx_ + x]; }
  const Cell& CellAt(int x, int z) const { return cells_[static_cast<size_t>(z) * nx_ + x]; }

  float cellSize_;
  float inverseCellSize_;
  int originX_ = 0, originZ_ = 0;  // absolute coordinates of cell (0, 0)
  int nx_ = 0, nz_ = 0;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> spill_;
  std::vector<Place> places_;
};

template <class Visit>
void CollisionGrid::Query(const Aabb2& area, Visit&& visit) const {
  for (std::uint32_t slot : spill_) {
    const Aabb2& b = places_[slot].bounds;
    if (b.minX <= area.maxX && area.minX <= b.maxX && b.minZ <= area.maxZ && area.minZ <= b.maxZ) visit(slot);
  }
  if (nx_ == 0) return;
  Range r;
  if (!AbsoluteRange(area, r)) return;
  const int x0 = std::max(r.x0 - originX_, 0);
  const int z0 = std::max(r.z0 - originZ_, 0);
  const int x1 = std::min(r.x1 - originX_, nx_ - 1);
  const int z1 = std::min(r.z1 - originZ_, nz_ - 1);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      CellAt(x, z).ForEach([&](const Item& item) {
        if (std::max<int>(item.x0, x0) == x && std::max<int>(item.z0, z0) == z) visit(item.slot);
      });
}

template <class Visit>
void CollisionGrid::Trace(float ox, float oz, float dx, float dz, float maxT, const float& reached,
                          Visit&& visit) const {
  for (std::uint32_t slot : spill_) visit(slot);
  if (nx_ == 0) return;

  // Clip the segment to the grid's rectangle.
  const float minX = static_cast<float>(originX_) * cellSize_;
  const float minZ = static_cast<float>(originZ_) * cellSize_;
  const float maxX = minX + static_cast<float>(nx_) * cellSize_;
  const float maxZ = minZ + static_cast<float>(nz_) * cellSize_;
  float tEnter = 0;
  float tExit = maxT;
  auto clip = [&](float o, float d, float lo, float hi) {
    if (d == 0) return o >= lo && o <= hi;
    float t0 = (lo - o) / d;
    float t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    return tEnter <= tExit;
  };
  if (!clip(ox, dx, minX, maxX) || !clip(oz, dz, minZ, maxZ)) return;

  const float px = ox + dx * tEnter;
  const float pz = oz + dz * tEnter;
  int ix = std::clamp(static_cast<int>(std::floor((px - minX) * inverseCellSize_)), 0, nx_ - 1);
  int iz = std::clamp(static_cast<int>(std::floor((pz - minZ) * inverseCellSize_)), 0, nz_ - 1);
  constexpr float kNever = std::numeric_limits<float>::infinity();
  const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
  float nextX = stepX == 0 ? kNever : (minX + static_cast<float>(ix + (stepX > 0)) * cellSize_ - ox) / dx;
  float nextZ = stepZ == 0 ? kNever : (minZ + static_cast<float>(iz + (stepZ > 0)) * cellSize_ - oz) / dz;
  const float deltaX = stepX == 0 ? kNever : cellSize_ / std::fabs(dx);
  const float deltaZ = stepZ == 0 ? kNever : cellSize_ / std::fabs(dz);
  while (true) {
    CellAt(ix, iz).ForEach([&](const Item& item) { visit(item.slot); });
    const float cellExit = std::min(nextX, nextZ);
    if (reached <= cellExit || cellExit > tExit) return;
    if (nextX < nextZ) {
      ix += stepX;
      if (ix < 0 || ix >= nx_) return;
      nextX += deltaX;
    } else {
      iz += stepZ;
      if (iz < 0 || iz >= nz_) return;
      nextZ += deltaZ;
    }
  }
}
