#pragma once
// BoardContent: the merge board's authored set-up as board.json gives it: the grid with
// one tile per cell, the starting board and stack items, the cells that start open or
// half-locked, and the tuning that lives beside the board (the character's base stats
// and the energy values).

#include <string>
#include <vector>

#include "catalogue/character_stats.h"

struct TileCoord {
  int row = 0;
  int col = 0;

  friend bool operator==(const TileCoord&, const TileCoord&) = default;
};

/// A starting item; stack items leave row and col at 0, unused.
struct ItemToAddToBoard {
  int row = 0;
  int col = 0;
  /// Chain name.
  std::string name;
  int level = 0;
};

/// One grid cell's tile and whether items may be dropped onto it.
struct TileSetup {
  int row = 0;
  int col = 0;
  bool isRemoveOnly = false;
};

struct EnergySettings {
  /// Regeneration stops here; a fresh game starts with this much.
  int maxEnergy = 0;
  /// Seconds per regenerated unit.
  int restoreDuration = 10;
  /// Cost of starting a battle level other than level 0.
  int energyUsagePerLevel = 5;
};

struct BoardContent {
  int rowSize = 0;
  int colSize = 0;
  /// Exactly one tile per cell, row-major.
  std::vector<TileSetup> tiles;
  std::vector<ItemToAddToBoard> boardItems;
  /// In push order: the last one ends on top of the stack.
  std::vector<ItemToAddToBoard> stackItems;
  std::vector<TileCoord> unlockedTiles;
  std::vector<TileCoord> halfLockedTiles;
  CharacterStats baseStats;
  EnergySettings energy;
};
