/*
 * Looks up an entry's chain to learn its top level, then formats the place as text for the panel
 * and the badge.
 */
#include "catalogue/chain_place.h"

std::optional<ChainPlace> ChainPlace::Of(const MergeItemDatabase& database, const MergeItemBase& entry) {
  const MergeItemUnit* chain = database.FindUnit(entry.mergeItemName);
  if (!chain) return std::nullopt;
  return ChainPlace{entry.mergeItemName, entry.level, chain->TopLevel()};
}

namespace {

std::string SplitWords(const std::string& name) {
  std::string words;
  for (size_t i = 0; i < name.size(); ++i) {
    const bool upper = name[i] >= 'A' && name[i] <= 'Z';
    // Breaks only where a capital follows a lower-case letter, so a run of capitals such as
    // "ABTest" stays whole.
    if (i > 0 && upper && name[i - 1] >= 'a' && name[i - 1] <= 'z') words += ' ';
    words += name[i];
  }
  return words;
}

}  // namespace

std::string ChainPlace::Describe() const {
  std::string text = SplitWords(chain) + " · Level " + std::to_string(level) + " of " + std::to_string(topLevel);
  if (IsTop()) text += " · Top";
  return text;
}

// The star follows IsTop, so it also marks a level above topLevel.
std::string ChainPlace::BadgeText() const { return std::to_string(level) + (IsTop() ? "★" : ""); }
