#include "catalogue/chain_place.h"

std::optional<ChainPlace> ChainPlace::Of(const MergeItemDatabase& database, const MergeItemBase& entry) {
  const MergeItemUnit* chain = database.FindUnit(entry.mergeItemName);
  if (!chain) return std::nullopt;
  return ChainPlace{entry.mergeItemName, entry.level, chain->TopLevel()};
}

std::string ChainPlace::Describe() const {
  std::string text = chain + " · Level " + std::to_string(level) + " of " + std::to_string(topLevel);
  if (IsTop()) text += " · Top";
  return text;
}

std::string ChainPlace::BadgeText() const { return std::to_string(level) + (IsTop() ? "★" : ""); }
