#pragma once
// LevelManagerBase: what the merge mode needs of the battle's level manager. The
// coordinator listens for a won level and moves that level's rewards into the board's item
// stack; the stats calculation hands it the modified stats for the battle character. Both
// find the level manager in their scene when the builder did not set one, and run without
// it when the scene has none.
//
// Chest is a reward chest of a level: the chest item of the catalogue and the items it
// will give out on the board, first entry first.

#include <memory>
#include <vector>

#include "catalogue/character_stats.h"
#include "catalogue/merge_item_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

struct Chest {
  std::shared_ptr<const MergeItemBase> itemBase;
  std::vector<LimitedGeneratorItem> items;
};

class LevelManagerBase : public Component {
 public:
  /// The kill target of the level being played was reached.
  Event<> OnLevelCompleted;
  /// The level number the player has reached; level 0 pays no rewards into the stack.
  int currentLevel = 0;
  /// The modified stats every new character gets; the last calculation's record.
  std::shared_ptr<const CharacterStats> charStats;

  /// Passes charStats to the battle character, when there is one.
  virtual void UpdateCharStats() = 0;
  /// The reward items of the level being played, in order; entries may be null.
  virtual std::vector<std::shared_ptr<const MergeItemBase>> GetItemRewards() const = 0;
  /// The reward chests of the level being played, in order.
  virtual std::vector<Chest> GetChestRewards() const = 0;
};
