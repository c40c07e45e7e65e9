/*
 * Picks the next move on the merge board from a snapshot of it. Plan builds one Reading, which
 * lists the items on the tiles and counts what the active tasks want, and then tries the move
 * functions in order until one returns a move. Each of them either gives up with nullopt or
 * describes its choice as taps and drags on object names; nothing is played here. Merge, Activate
 * and Recycle compare rank tuples, where the smallest wins and the row-major index breaks ties. If
 * there is no move, WhyWait reads the same snapshot for the reason.
 */
#include "app/play/autoplay_planner.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "merge/merge_item_consumable.h"
#include "merge/merge_item_generator.h"
#include "merge/merge_item_limited_generator.h"
#include "platform/core/scene.h"
#include "tasks/merge_task_board.h"
#include "tasks/merge_task_system.h"
#include "widgets/custom_button.h"

namespace {

using ItemKey = std::pair<std::string, int>;  // chain name, level

// One item on a tile, with its behaviours.
struct Spot {
  Tile* tile = nullptr;
  MergeItem* item = nullptr;
  int index = 0;  // row-major, for stable choices
  MergeItemGenerator* generator = nullptr;
  MergeItemLimitedGenerator* chest = nullptr;
  MergeItemConsumable* consumable = nullptr;

  bool Open() const { return tile->IsItemRemovable(); }
  bool Plain() const { return !generator && !chest && !consumable; }
  ItemKey Key() const { return {item->GetItemName(), item->GetItemLevel()}; }
  // A generator that would produce when activated, energy permitting.
  bool ReadyGenerator() const {
    // Energy is not tested here, so that callers can tell a generator short of energy from one on
    // cooldown. The null test comes first because the other calls need a generator.
    return generator && Open() && !generator->IsOnCooldown() && generator->GetRemainingItems() > 0;
  }
};

std::string Cell(const Tile& tile) { return std::to_string(tile.GetRow()) + " " + std::to_string(tile.GetCol()); }
std::string Name(const MergeItem& item) { return item.GetItemName() + " " + std::to_string(item.GetItemLevel()); }
std::string TileObject(const Tile& tile) { return tile.gameObject().name; }

// What the board and the tasks on offer look like at this moment.
struct Reading {
  std::vector<Spot> spots;
  // Items on open tiles, which are the ones tasks can take.
  std::map<ItemKey, int> openCount;
  // How many of each item the tasks on offer ask for, fulfilled or not.
  std::map<ItemKey, int> wanted;
  // Requirements the board does not hold yet.
  std::vector<ItemKey> missing;
  bool full = false;
  bool energyShort = false;

  explicit Reading(const MergeScreen& screen) {
    const MergeBoard& board = *screen.board;
    for (int row = 0; row < board.GetRowSize(); ++row) {
      for (int col = 0; col < board.GetColSize(); ++col) {
        Tile* tile = board.GetTileAt(row, col);
        MergeItem* item = tile ? tile->GetItemInTile() : nullptr;
        // Empty tiles and items without base data make no spot, so the code that reads spots can
        // use item and GetItemBase() without a null check.
        if (!item || !item->GetItemBase()) continue;
        GameObject& go = item->gameObject();
        Spot spot{tile,
                  item,
                  row * board.GetColSize() + col,
                  go.GetComponent<MergeItemGenerator>(),
                  go.GetComponent<MergeItemLimitedGenerator>(),
                  go.GetComponent<MergeItemConsumable>()};
        if (spot.Open()) ++openCount[spot.Key()];
        spots.push_back(spot);
      }
    }
    for (const auto& [slot, task] : screen.taskSystem->GetActiveTasks()) {
      if (!task.taskSO) continue;
      const auto& required = task.taskSO->GetRequirements().requiredItems;
      for (size_t i = 0; i < required.size(); ++i) {
        if (!required[i]) continue;
        const ItemKey key{required[i]->mergeItemName, required[i]->level};
        ++wanted[key];
        // A requirement past the end of fulfilledReqs counts as not fulfilled. Fulfilled ones stay
        // in `wanted`, which keeps their items reserved.
        if (i >= task.fulfilledReqs.size() || !task.fulfilledReqs[i]) missing.push_back(key);
      }
    }
    full = screen.BoardFull();
    // The maximum stands for no ready generator, and then energyShort stays false however low the
    // energy is. With ready generators costing 3 and 5 and an energy of 2, cheapest is 3 and
    // energyShort is true.
    int cheapest = std::numeric_limits<int>::max();
    for (const Spot& spot : spots)
      if (spot.ReadyGenerator()) cheapest = std::min(cheapest, spot.generator->GetReqEnergy());
    energyShort = cheapest != std::numeric_limits<int>::max() && !screen.energy->HasSufficientEnergy(cheapest);
  }

  // Copies of `key` on open tiles beyond what the tasks ask for.
  int Spare(const ItemKey& key) const {
    auto count = openCount.find(key);
    auto want = wanted.find(key);
    // Goes below zero when tasks ask for more than the board has: one open copy against two wanted
    // gives -1.
    return (count == openCount.end() ? 0 : count->second) - (want == wanted.end() ? 0 : want->second);
  }
  // A task on offer asks for this chain at this level or above, so the item can grow into it.
  bool TaskWantsChain(const ItemKey& key) const {
    return std::any_of(wanted.begin(), wanted.end(), [&](const auto& entry) {
      return entry.first.first == key.first && entry.first.second >= key.second;
    });
  }
  // Items are told apart by pointer, since twins share the same key. A twin on a tile that is not
  // locked counts even if that tile is not open.
  bool HasTwin(const Spot& spot) const {
    return std::any_of(spots.begin(), spots.end(), [&](const Spot& other) {
      return other.item != spot.item && other.Key() == spot.Key() && !other.tile->IsTileLocked();
    });
  }
};

bool HasNextLevel(const MergeBoard& board, const MergeItem& item) {
  if (!board.mergeDatabase) return false;
  const MergeItemUnit* unit = board.mergeDatabase->GetItemDatabase().GetUnit(item.GetItemName());
  return unit && unit->IsLevelAvailable(item.GetItemLevel() + 1);
}

// Taps that activate `item`: the first selects it unless it already is.
std::vector<AutoplayGesture> ActivationTaps(const MergeScreen& screen, const Spot& spot) {
  const std::string tile = TileObject(*spot.tile);
  if (screen.input->GetSelectedItem() == spot.item) return {{tile, {}}};
  return {{tile, {}}, {tile, {}}};
}

// The first ready card in the order of mergeTaskCards wins. Hidden cards and hidden buttons are
// passed over, because a tap is meant for something on screen.
std::optional<AutoplayMove> HandIn(const MergeScreen& screen) {
  for (const Ref<MergeTaskCard>& ref : screen.taskBoard->mergeTaskCards) {
    const MergeTaskCard* card = ref.Get();
    if (!card || !card->gameObject().activeInHierarchy() || !card->readyToBeCompleted || !card->task.taskSO) continue;
    const CustomButton* button = card->completeTaskButton.Get();
    if (!button || !button->gameObject().activeInHierarchy()) continue;
    std::string description = "hand in task " + std::to_string(card->task.taskSO->ID);
    if (const std::string reward = card->task.taskSO->GetRewardText(); !reward.empty())
      description += " (" + reward + ")";
    return AutoplayMove{AutoplayMoveKind::HandIn,
                        std::move(description),
                        {{card->gameObject().name + "/" + button->gameObject().name, {}}}};
  }
  return std::nullopt;
}

std::optional<AutoplayMove> TakeFromStack(const MergeScreen& screen, const Reading& reading) {
  const ItemStack* stack = screen.board->itemStack.Get();
  const MergeItem* top = stack ? stack->LookAtTop() : nullptr;
  if (!top || reading.full) return std::nullopt;
  return AutoplayMove{AutoplayMoveKind::TakeFromStack, "take " + Name(*top) + " from the stack",
                      {{AutoplayPlanner::kStack, {}}}};
}

// A merge of two open items uses up both, so it needs two spare copies. With three open copies and
// two wanted, Spare is 1: no two open ones are merged, but one may still go onto a half-locked
// twin.
std::optional<AutoplayMove> Merge(const MergeScreen& screen, const Reading& reading) {
  const Spot* bestFrom = nullptr;
  const Spot* bestOnto = nullptr;
  // Smaller is better. The level is negated so that high levels come first, and false sorts before
  // true, so a twin on a tile that is not open beats an open one. A level 4 pair starts with -4
  // and so beats a level 3 pair at -3, wherever the tiles lie.
  auto rank = [](const Spot& from, const Spot& onto) {
    return std::make_tuple(-from.item->GetItemLevel(), onto.Open(), from.index, onto.index);
  };
  for (const Spot& from : reading.spots) {
    if (!from.Open() || !HasNextLevel(*screen.board, *from.item)) continue;
    for (const Spot& onto : reading.spots) {
      if (onto.item == from.item || onto.Key() != from.Key()) continue;
      const Tile& target = *onto.tile;
      if (target.IsTileLocked() || target.IsRemoveOnly() || !target.IsTileAvailable()) continue;
      // An item on a half-locked tile counts for no task, so merging into it uses up one copy.
      if (reading.Spare(from.Key()) < (onto.Open() ? 2 : 1)) continue;
      if (!bestFrom || rank(from, onto) < rank(*bestFrom, *bestOnto)) {
        bestFrom = &from;
        bestOnto = &onto;
      }
    }
  }
  if (!bestFrom) return std::nullopt;
  return AutoplayMove{AutoplayMoveKind::Merge,
                      "merge " + Name(*bestFrom->item) + " at " + Cell(*bestFrom->tile) + " onto " +
                          Cell(*bestOnto->tile),
                      {{TileObject(*bestFrom->tile), TileObject(*bestOnto->tile)}}};
}

std::optional<AutoplayMove> Open(const MergeScreen& screen, const Reading& reading) {
  if (reading.full) return std::nullopt;
  for (const Spot& spot : reading.spots) {
    // A chest that was never filled only bounces.
    if (!spot.chest || !spot.Open() || !spot.chest->GetItems()) continue;
    return AutoplayMove{AutoplayMoveKind::Open, "open " + Name(*spot.item) + " at " + Cell(*spot.tile),
                        ActivationTaps(screen, spot)};
  }
  return std::nullopt;
}

std::optional<AutoplayMove> Use(const MergeScreen& screen, const Reading& reading) {
  // The item is kept until it is needed: with enough energy and a free tile there is no move here.
  if (!reading.energyShort && !reading.full) return std::nullopt;
  for (const Spot& spot : reading.spots) {
    if (!spot.consumable || !spot.Open()) continue;
    return AutoplayMove{AutoplayMoveKind::Use, "use " + Name(*spot.item) + " at " + Cell(*spot.tile),
                        ActivationTaps(screen, spot)};
  }
  return std::nullopt;
}

// The share of a generator's draws that would make something a task still misses.
float Usefulness(const MergeItemGenerator& generator, const Reading& reading) {
  // A draw below the wanted level still counts, because merging can raise it. If a task misses
  // level 2 of a chain, draws of level 1 at 0.6, level 2 at 0.3 and level 3 at 0.1 give 0.9; the
  // level 3 draw is already too high.
  float useful = 0;
  for (const ItemProbPair& pair : generator.GetItemProbPairs()) {
    const bool wanted = std::any_of(reading.missing.begin(), reading.missing.end(), [&](const ItemKey& key) {
      return key.first == pair.name && key.second >= pair.level;
    });
    if (wanted) useful += pair.prob;
  }
  return useful;
}

std::optional<AutoplayMove> Activate(const MergeScreen& screen, const Reading& reading) {
  if (reading.full) return std::nullopt;
  const Spot* best = nullptr;
  auto rank = [&](const Spot& spot) {
    // Usefulness and level are negated so that the largest come first. When no task misses
    // anything, usefulness is 0 throughout and the level decides.
    return std::make_tuple(-Usefulness(*spot.generator, reading), -spot.item->GetItemLevel(), spot.index);
  };
  for (const Spot& spot : reading.spots) {
    if (!spot.ReadyGenerator() || !screen.energy->HasSufficientEnergy(spot.generator->GetReqEnergy())) continue;
    if (!best || rank(spot) < rank(*best)) best = &spot;
  }
  if (!best) return std::nullopt;
  return AutoplayMove{AutoplayMoveKind::Activate, "activate " + Name(*best->item) + " at " + Cell(*best->tile),
                      ActivationTaps(screen, *best)};
}

std::optional<AutoplayMove> Recycle(const MergeScreen& screen, const Reading& reading) {
  if (!reading.full) return std::nullopt;
  const Spot* best = nullptr;
  auto rank = [&](const Spot& spot) {
    // False sorts before true, so an item no task can use goes first, then one without a twin,
    // then the lowest level. The recycle amount is negated so that, among equals, the larger
    // amount wins.
    return std::make_tuple(reading.TaskWantsChain(spot.Key()), reading.HasTwin(spot), spot.item->GetItemLevel(),
                           -spot.item->GetItemBase()->recycleAmount, spot.index);
  };
  for (const Spot& spot : reading.spots) {
    if (!spot.Open() || !spot.Plain() || !spot.item->GetItemBase()->isRecyclable) continue;
    if (reading.Spare(spot.Key()) < 1) continue;
    if (!best || rank(spot) < rank(*best)) best = &spot;
  }
  if (!best) return std::nullopt;
  std::vector<AutoplayGesture> gestures;
  // Tapping the selected item again would activate it; the button acts on the selection.
  if (screen.input->GetSelectedItem() != best->item) gestures.push_back({TileObject(*best->tile), {}});
  gestures.push_back({AutoplayPlanner::kRecycleButton, {}});
  return AutoplayMove{AutoplayMoveKind::Recycle, "recycle " + Name(*best->item) + " at " + Cell(*best->tile),
                      std::move(gestures)};
}

// Relies on Plan having found no move. A ready generator then means the energy was too low, since
// Activate would have used it otherwise. A full board is tested first, because nothing can be
// produced onto it. The loop goes on after a cooling generator, as a ready one further along
// outranks it.
AutoplayWait WhyWait(const Reading& reading) {
  if (reading.full) return AutoplayWait::DeadEnd;
  bool cooling = false;
  for (const Spot& spot : reading.spots) {
    if (spot.ReadyGenerator()) return AutoplayWait::Energy;
    if (spot.generator && spot.Open() && spot.generator->IsOnCooldown()) cooling = true;
  }
  return cooling ? AutoplayWait::Cooldown : AutoplayWait::DeadEnd;
}

}  // namespace

MergeScreen MergeScreen::Find(const Scene& scene) {
  // Also while another view hides the merge screen.
  return {MergeBoard::Instance(), scene.FindObjectOfType<MergeInput>(true), scene.FindObjectOfType<MergeTaskSystem>(true),
          scene.FindObjectOfType<MergeTaskBoard>(true), EnergyManager::Instance()};
}

// Shown, AtRest and BoardFull use the parts without a check, so this has to be true before they
// are called.
bool MergeScreen::Complete() const { return board && input && taskSystem && taskBoard && energy; }

bool MergeScreen::Shown() const {
  const GameObject* area = board->boardParent.Get();
  return area && area->activeInHierarchy();
}

bool MergeScreen::AtRest() const {
  if (input->IsAnyItemHeld() || taskBoard->isTaskCompleteUnderway) return false;
  return std::none_of(board->itemsInBoard.begin(), board->itemsInBoard.end(), [](const Ref<MergeItem>& ref) {
    const MergeItem* item = ref.Get();
    return item && item->IsMoving();
  });
}

bool MergeScreen::BoardFull() const { return board->GetFirstEmptyTile() == nullptr; }

// The order of the calls is the priority, so a generator is activated only when nothing can be
// handed in, taken, merged, opened or used. Without the recycle button the last step is left out,
// and a full board then ends as DeadEnd.
AutoplayPlan AutoplayPlanner::Plan(const MergeScreen& screen, bool canRecycle) {
  const Reading reading(screen);
  std::optional<AutoplayMove> move = HandIn(screen);
  if (!move) move = TakeFromStack(screen, reading);
  if (!move) move = Merge(screen, reading);
  if (!move) move = Open(screen, reading);
  if (!move) move = Use(screen, reading);
  if (!move) move = Activate(screen, reading);
  if (!move && canRecycle) move = Recycle(screen, reading);
  if (move) return {std::move(move), AutoplayWait::None, reading.energyShort};
  return {std::nullopt, WhyWait(reading), reading.energyShort};
}

// These names are the keys under which the autoplayer counts its moves, so changing one changes
// its report.
std::string AutoplayPlanner::KindName(AutoplayMoveKind kind) {
  switch (kind) {
    case AutoplayMoveKind::HandIn: return "handIn";
    case AutoplayMoveKind::TakeFromStack: return "takeFromStack";
    case AutoplayMoveKind::Merge: return "merge";
    case AutoplayMoveKind::Open: return "open";
    case AutoplayMoveKind::Use: return "use";
    case AutoplayMoveKind::Activate: return "activate";
    case AutoplayMoveKind::Recycle: return "recycle";
  }
  return "";
}
