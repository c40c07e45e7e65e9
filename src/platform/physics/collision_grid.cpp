/*
 * Sorts collider bounds into square ground cells, each listing the slots whose bounds reach it.
 * Insert, Move and Remove work through Store and Unstore, which keep three things in step: the
 * cells, the spill list for colliders that get no cells, and places_, which records where each
 * slot went. Store may call Grow to rebuild a larger grid, and the cell ranges in places_ are
 * relative to that grid's origin.
 */
#include "platform/physics/collision_grid.h"

namespace {
// Beyond this many cells from the world's origin a collider is not worth a cell.
constexpr float kFarthestCell = 1e7f;

// floor() for a value known to be well inside the range of int; much cheaper than the library
// call on machines without a rounding instruction.
int FloorToCell(float v) {
  // The cast rounds towards zero, so a negative fraction needs one less: -1.5 truncates to -1 and
  // becomes -2, while -2.0 stays -2.
  const int truncated = static_cast<int>(v);
  return static_cast<float>(truncated) > v ? truncated - 1 : truncated;
}
}  // namespace

CollisionGrid::CollisionGrid(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : kDefaultCellSize), inverseCellSize_(1.0f / cellSize_) {}

void CollisionGrid::Cell::Add(Item item) {
  if (count < kInPlace) {
    inPlace[count] = item;
  } else {
    more.push_back(item);
  }
  ++count;
}

void CollisionGrid::Cell::Remove(std::uint32_t slot) {
  const std::uint32_t here = std::min(count, kInPlace);
  // The last item fills the gap, so order is not kept. It comes from `more` whenever that holds
  // anything, which keeps the in-place part full. The slot must be in this cell, as the search has
  // no not-found case.
  Item& last = count > kInPlace ? more.back() : inPlace[count - 1];
  Item* found = std::find_if(inPlace, inPlace + here, [slot](const Item& i) { return i.slot == slot; });
  if (found == inPlace + here) found = &*std::find_if(more.begin(), more.end(), [slot](const Item& i) { return i.slot == slot; });
  *found = last;
  if (count > kInPlace) more.pop_back();
  --count;
}

bool CollisionGrid::AbsoluteRange(const Aabb2& b, Range& range) const {
  const float x0 = b.minX * inverseCellSize_;
  const float z0 = b.minZ * inverseCellSize_;
  const float x1 = b.maxX * inverseCellSize_;
  const float z1 = b.maxZ * inverseCellSize_;
  // Written so that NaN, which fails every comparison, is refused too.
  if (!(x0 > -kFarthestCell && z0 > -kFarthestCell && x1 < kFarthestCell && z1 < kFarthestCell && x0 <= x1 &&
        z0 <= z1))
    return false;
  range = {FloorToCell(x0), FloorToCell(z0), FloorToCell(x1), FloorToCell(z1)};
  return true;
}

bool CollisionGrid::Covers(const Range& r) const {
  return nx_ > 0 && r.x0 >= originX_ && r.z0 >= originZ_ && r.x1 < originX_ + nx_ && r.z1 < originZ_ + nz_;
}

void CollisionGrid::Insert(std::uint32_t slot, const Aabb2& bounds) {
  if (slot >= places_.size()) places_.resize(slot + 1);
  // A slot inserted twice is taken out first; otherwise its old cells would go on listing it.
  Unstore(slot);
  places_[slot].bounds = bounds;
  Store(slot, true);
}

void CollisionGrid::Move(std::uint32_t slot, const Aabb2& bounds) {
  Place& place = places_[slot];
  Range r;
  if (place.where == Where::Cells && AbsoluteRange(bounds, r) && r.x0 - originX_ == place.x0 &&
      r.z0 - originZ_ == place.z0 && r.x1 - originX_ == place.x1 && r.z1 - originZ_ == place.z1) {
    place.bounds = bounds;  // still within the same cells
    return;
  }
  Unstore(slot);
  place.bounds = bounds;
  Store(slot, true);
}

void CollisionGrid::Remove(std::uint32_t slot) {
  if (slot < places_.size()) Unstore(slot);
}

void CollisionGrid::Store(std::uint32_t slot, bool mayGrow) {
  Place& place = places_[slot];
  Range r;
  // `r` is filled in only when AbsoluteRange accepts the bounds, so that test must come first.
  const bool fits = AbsoluteRange(place.bounds, r) &&
                    (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) <= kMaxCellsPerCollider;
  if (fits && !Covers(r) && mayGrow) Grow(r);
  if (!fits || !Covers(r)) {
    place.where = Where::Spill;
    place.spillIndex = static_cast<std::uint32_t>(spill_.size());
    spill_.push_back(slot);
    return;
  }
  place.where = Where::Cells;
  place.x0 = r.x0 - originX_;
  place.z0 = r.z0 - originZ_;
  place.x1 = r.x1 - originX_;
  place.z1 = r.z1 - originZ_;
  const Item item{slot, static_cast<std::uint16_t>(place.x0), static_cast<std::uint16_t>(place.z0)};
  for (int z = place.z0; z <= place.z1; ++z)
    for (int x = place.x0; x <= place.x1; ++x) CellAt(x, z).Add(item);
}

void CollisionGrid::Unstore(std::uint32_t slot) {
  Place& place = places_[slot];
  if (place.where == Where::Cells) {
    for (int z = place.z0; z <= place.z1; ++z)
      for (int x = place.x0; x <= place.x1; ++x) CellAt(x, z).Remove(slot);
  } else if (place.where == Where::Spill) {
    // The last entry moves into the gap and its own spillIndex must follow; when the slot is
    // itself the last, this only rewrites the same values.
    const std::uint32_t last = spill_.back();
    spill_[place.spillIndex] = last;
    places_[last].spillIndex = place.spillIndex;
    spill_.pop_back();
  }
  place.where = Where::None;
}

void CollisionGrid::Grow(const Range& wanted) {
  int x0 = wanted.x0, z0 = wanted.z0, x1 = wanted.x1, z1 = wanted.z1;
  if (nx_ > 0) {
    x0 = std::min(x0, originX_);
    z0 = std::min(z0, originZ_);
    x1 = std::max(x1, originX_ + nx_ - 1);
    z1 = std::max(z1, originZ_ + nz_ - 1);
  }
  if (x1 - x0 + 1 > kMaxCellsPerAxis || z1 - z0 + 1 > kMaxCellsPerAxis) return;  // it spills instead
  // Room to spare on every side, so a crowd walking outwards does not rebuild at every step.
  const int padX = std::min(std::max(8, (x1 - x0 + 1) / 2), (kMaxCellsPerAxis - (x1 - x0 + 1)) / 2);
  // Each side gets half the width, at least 8 cells, but no more than half of what the axis cap
  // leaves: with room enough, 40 cells become 80 and 10 become 26.
  const int padZ = std::min(std::max(8, (z1 - z0 + 1) / 2), (kMaxCellsPerAxis - (z1 - z0 + 1)) / 2);
  x0 -= padX;
  x1 += padX;
  z0 -= padZ;
  z1 += padZ;

  std::vector<std::uint32_t> stored;
  for (std::uint32_t slot = 0; slot < places_.size(); ++slot)
    if (places_[slot].where != Where::None) {
      stored.push_back(slot);
      // Marking is enough here, with no removal cell by cell, since the cells and the spill list
      // are all discarded below.
      places_[slot].where = Where::None;
    }
  spill_.clear();
  originX_ = x0;
  originZ_ = z0;
  nx_ = x1 - x0 + 1;
  nz_ = z1 - z0 + 1;
  cells_.assign(static_cast<size_t>(nx_) * nz_, {});
  // Growing is off, so the rebuild cannot recurse; a collider that had spilled gets cells now if
  // the new grid covers it.
  for (std::uint32_t slot : stored) Store(slot, false);
}
