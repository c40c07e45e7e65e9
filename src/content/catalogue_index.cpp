/*
 * Keeps the first definition of a chain and of a level and answers lookups against them; chains
 * have to go in before their entries, and both before references are resolved.
 */
#include "content/catalogue_index.h"

#include <utility>

bool CatalogueIndex::AddChain(const std::string& name, const std::string& path, std::string& firstPath) {
  auto [chain, added] = chains_.try_emplace(name, Chain{path, {}});
  if (!added) firstPath = chain->second.path;
  return added;
}

// Throws std::out_of_range through at() if the chain was not added before. The level is copied out
// first because the same call gives `entry` away.
void CatalogueIndex::AddEntry(std::shared_ptr<const MergeItemBase> entry) {
  const int level = entry->level;
  chains_.at(entry->mergeItemName).levels.try_emplace(level, std::move(entry));
}

std::shared_ptr<const MergeItemBase> CatalogueIndex::Resolve(JsonReader& reader,
                                                             const ItemReference& reference) const {
  auto chain = chains_.find(reference.chain);
  if (chain == chains_.end()) {
    reader.Report(JsonReader::Child(reference.path, "chain"), "unknown chain \"" + reference.chain + "\"");
    return nullptr;
  }
  auto level = chain->second.levels.find(reference.level);
  if (level == chain->second.levels.end()) {
    reader.Report(JsonReader::Child(reference.path, "level"),
                  "chain \"" + reference.chain + "\" has no level " + std::to_string(reference.level));
    return nullptr;
  }
  return level->second;
}

std::optional<ItemReference> CatalogueIndex::ReadReference(JsonReader& reader, const JsonReader::Json& json,
                                                           const std::string& path) {
  // Both members are read before either is tested, so an object with two bad members gets both
  // reported at once.
  std::optional<std::string> chain = reader.RequireString(json, path, "chain");
  std::optional<int> level = reader.RequireInt(json, path, "level");
  if (!chain || !level) return std::nullopt;
  return ItemReference{path, *chain, *level};
}
