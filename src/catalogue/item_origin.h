#pragma once
// ItemOrigin: where an item the player is asked for comes from, told from the catalogue:
// the generators whose draws include its chain at or below its level, and whether it is
// then merged up. What no generator makes comes from battles and chests.

#include <string>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "catalogue/merge_item_database.h"

struct ItemOrigin {
  /// The names of the generator entries that produce the chain at or below the level.
  std::vector<std::string> generators;
  /// The lowest level those generators produce of the chain; 0 when none does.
  int producedLevel = 0;

  /// The origin of `entry` in `database`.
  static ItemOrigin Of(const MergeItemDatabase& database, const MergeItemBase& entry);

  /// "Made by Crystal Rock, then merged up to level 3", "Made by Crystal Rock", or
  /// "Won in battles and found in chests" when no generator makes it.
  std::string Describe(int level) const;
};
