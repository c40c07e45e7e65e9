/*
 * Builds single entries and whole chains in memory. Neither helper builds a level map, so a test
 * that looks levels up first calls List2Dict or Setup, or hands the catalogue to a MergeDatabase.
 */
#pragma once
// Small hand-built catalogue pieces shared by the catalogue tests.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/merge_item_unit.h"

inline std::shared_ptr<const MergeItemBase> MakeEntry(const std::string& chain, int level,
                                                      const std::string& icon = "🔹") {
  auto entry = std::make_shared<MergeItemBase>();
  entry->mergeItemName = chain;
  entry->level = level;
  entry->icon = icon;
  return entry;
}

inline MergeItemUnit MakeChain(const std::string& name,
                               std::vector<std::shared_ptr<const MergeItemBase>> list) {
  MergeItemUnit unit;
  unit.name = name;
  unit.list = std::move(list);
  return unit;
}
