/*
 * Scans the catalogue's lists directly, so it needs no lookup maps, and gathers which generators
 * can draw a wanted chain low enough to be merged up to the wanted level. Describe then words that
 * result for the player from the two fields Of filled.
 */
#include "catalogue/item_origin.h"

#include <algorithm>

#include "catalogue/merge_item_generator_base.h"

ItemOrigin ItemOrigin::Of(const MergeItemDatabase& database, const MergeItemBase& entry) {
  ItemOrigin origin;
  for (const MergeItemUnit& chain : database.unitList) {
    for (const auto& candidate : chain.list) {
      if (!candidate) continue;
      for (const auto& component : candidate->components) {
        const auto* generator = dynamic_cast<const MergeItemGeneratorBase*>(component.get());
        if (!generator) continue;
        // Zero means no row has matched yet, so the first match is taken as it is: rows of level 3
        // and then 2 give 3, then min(3, 2) = 2.
        int lowest = 0;
        for (const ItemProbPair& pair : generator->GetItemProbPairs())
          if (pair.name == entry.mergeItemName && pair.level <= entry.level && pair.prob > 0)
            lowest = lowest == 0 ? pair.level : std::min(lowest, pair.level);
        if (lowest == 0) continue;
        // A chain's levels share one name in the list; its first generator level is enough.
        if (std::find(origin.generators.begin(), origin.generators.end(), candidate->primaryDescrText) ==
            origin.generators.end())
          origin.generators.push_back(candidate->primaryDescrText);
        origin.producedLevel = origin.producedLevel == 0 ? lowest : std::min(origin.producedLevel, lowest);
      }
    }
  }
  return origin;
}

std::string ItemOrigin::Describe(int level) const {
  if (generators.empty()) return "Won in battles and found in chests";
  std::string text = "Made by " + generators.front();
  if (generators.size() > 1) text += " and others";
  // With producedLevel 1, level 3 adds the merge note and level 1 does not.
  if (level > producedLevel) text += ", then merged up to level " + std::to_string(level);
  return text;
}
