#pragma once
// ChainPlace: where a catalogue entry stands in its chain, so the merge screen can tell
// an item's level by more than its picture: the level, the chain's top level, and the
// line the info panel shows ("Crystal · Level 3 of 8").

#include <optional>
#include <string>

#include "catalogue/merge_item_base.h"
#include "catalogue/merge_item_database.h"

struct ChainPlace {
  std::string chain;
  int level = 0;
  int topLevel = 0;

  /// The place of `entry` in `database`; nullopt when its chain is not there.
  static std::optional<ChainPlace> Of(const MergeItemDatabase& database, const MergeItemBase& entry);

  /// Nothing merges past the top level.
  bool IsTop() const { return level >= topLevel; }
  /// "Crystal · Level 3 of 8", with " · Top" after it for the top; a chain named in one
  /// word of several ("CrystalGenerator") reads as words ("Crystal Generator").
  std::string Describe() const;
  /// The badge's numeral: "3", or "8★" for the top.
  std::string BadgeText() const;
};
