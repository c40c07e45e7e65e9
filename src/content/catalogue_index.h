#pragma once
// CatalogueIndex: the catalogue as the other content files see it. Content names an item by
// chain and level ({"chain": "Crystal", "level": 2}); the index keeps each chain's first
// definition and each of its levels' first entry, so that such a name can be checked and
// resolved, and a problem reported where the name was written.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/merge_item_base.h"
#include "platform/io/json_reader.h"

/// An item named by chain and level at `path`.
struct ItemReference {
  std::string path;
  std::string chain;
  int level = 0;
};

class CatalogueIndex {
 public:
  /// Records chain `name`, defined at `path`. False when a chain of that name came first;
  /// `firstPath` then says where.
  bool AddChain(const std::string& name, const std::string& path, std::string& firstPath);
  /// Records `entry` under its chain, which AddChain accepted; the first entry of a level stays.
  void AddEntry(std::shared_ptr<const MergeItemBase> entry);

  /// The entry `reference` names, or null after reporting the unknown chain or level.
  std::shared_ptr<const MergeItemBase> Resolve(JsonReader& reader, const ItemReference& reference) const;
  /// The "chain" and "level" members of the object at `path`; empty after reporting either
  /// missing or wrong.
  static std::optional<ItemReference> ReadReference(JsonReader& reader, const JsonReader::Json& json,
                                                    const std::string& path);

 private:
  struct Chain {
    std::string path;
    std::map<int, std::shared_ptr<const MergeItemBase>> levels;
  };
  std::map<std::string, Chain, std::less<>> chains_;
};
