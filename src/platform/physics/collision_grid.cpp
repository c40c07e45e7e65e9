#include "platform/physics/collision_grid.h"

namespace {
// Beyond this many cells from the world's origin a collider is not worth a cell.
constexpr double kFarthestCell = 1e7;
}  // namespace

CollisionGrid::CollisionGrid(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : kDefaultCellSize), inverseCellSize_(1.0f / cellSize_) {}

std::uint32_t CollisionGrid::NextMark() const {
  if (++mark_ == 0) {  // wrapped: old marks could match again
    std::fill(marks_.begin(), marks_.end(), 0);
    mark_ = 1;
  }
  return mark_;
}

bool CollisionGrid::AbsoluteRange(const Aabb2& b, Range& range) const {
  const double x0 = std::floor(static_cast<double>(b.minX) * inverseCellSize_);
  const double z0 = std::floor(static_cast<double>(b.minZ) * inverseCellSize_);
  const double x1 = std::floor(static_cast<double>(b.maxX) * inverseCellSize_);
  const double z1 = std::floor(static_cast<double>(b.maxZ) * inverseCellSize_);
  // Also false for NaN, which fails every comparison.
  for (double v : {x0, z0, x1, z1})
    if (!(std::fabs(v) < kFarthestCell)) return false;
  if (x1 < x0 || z1 < z0) return false;
  range = {static_cast<long long>(x0), static_cast<long long>(z0), static_cast<long long>(x1),
           static_cast<long long>(z1)};
  return true;
}

bool CollisionGrid::Covers(const Range& r) const {
  return nx_ > 0 && r.x0 >= originX_ && r.z0 >= originZ_ && r.x1 < originX_ + nx_ && r.z1 < originZ_ + nz_;
}

void CollisionGrid::Insert(std::uint32_t slot, const Aabb2& bounds) {
  if (slot >= places_.size()) {
    places_.resize(slot + 1);
    marks_.resize(slot + 1, 0);
  }
  Unstore(slot);
  places_[slot].bounds = bounds;
  Store(slot, true);
}

void CollisionGrid::Move(std::uint32_t slot, const Aabb2& bounds) {
  Place& place = places_[slot];
  Range r;
  if (place.where == Where::Cells && AbsoluteRange(bounds, r) && r.x0 - originX_ == place.x0 &&
      r.z0 - originZ_ == place.z0 && r.x1 - originX_ == place.x1 && r.z1 - originZ_ == place.z1) {
    place.bounds = bounds;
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
  place.x0 = static_cast<int>(r.x0 - originX_);
  place.z0 = static_cast<int>(r.z0 - originZ_);
  place.x1 = static_cast<int>(r.x1 - originX_);
  place.z1 = static_cast<int>(r.z1 - originZ_);
  for (int z = place.z0; z <= place.z1; ++z)
    for (int x = place.x0; x <= place.x1; ++x) Cell(x, z).push_back(slot);
}

void CollisionGrid::Unstore(std::uint32_t slot) {
  Place& place = places_[slot];
  if (place.where == Where::Cells) {
    for (int z = place.z0; z <= place.z1; ++z)
      for (int x = place.x0; x <= place.x1; ++x) {
        std::vector<std::uint32_t>& cell = Cell(x, z);
        auto it = std::find(cell.begin(), cell.end(), slot);
        *it = cell.back();
        cell.pop_back();
      }
  } else if (place.where == Where::Spill) {
    const std::uint32_t last = spill_.back();
    spill_[place.spillIndex] = last;
    places_[last].spillIndex = place.spillIndex;
    spill_.pop_back();
  }
  place.where = Where::None;
}

void CollisionGrid::Grow(const Range& wanted) {
  long long x0 = wanted.x0, z0 = wanted.z0, x1 = wanted.x1, z1 = wanted.z1;
  if (nx_ > 0) {
    x0 = std::min(x0, originX_);
    z0 = std::min(z0, originZ_);
    x1 = std::max(x1, originX_ + nx_ - 1);
    z1 = std::max(z1, originZ_ + nz_ - 1);
  }
  if (x1 - x0 + 1 > kMaxCellsPerAxis || z1 - z0 + 1 > kMaxCellsPerAxis) return;  // it spills instead
  // Room to spare on every side, so a crowd walking outwards does not rebuild at every step.
  const long long padX = std::min<long long>(std::max<long long>(8, (x1 - x0 + 1) / 2),
                                             (kMaxCellsPerAxis - (x1 - x0 + 1)) / 2);
  const long long padZ = std::min<long long>(std::max<long long>(8, (z1 - z0 + 1) / 2),
                                             (kMaxCellsPerAxis - (z1 - z0 + 1)) / 2);
  x0 -= padX;
  x1 += padX;
  z0 -= padZ;
  z1 += padZ;

  std::vector<std::uint32_t> stored;
  for (std::uint32_t slot = 0; slot < places_.size(); ++slot)
    if (places_[slot].where != Where::None) {
      stored.push_back(slot);
      places_[slot].where = Where::None;
    }
  spill_.clear();
  originX_ = x0;
  originZ_ = z0;
  nx_ = static_cast<int>(x1 - x0 + 1);
  nz_ = static_cast<int>(z1 - z0 + 1);
  cells_.assign(static_cast<size_t>(nx_) * nz_, {});
  for (std::uint32_t slot : stored) Store(slot, false);
}
