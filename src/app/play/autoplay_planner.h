#pragma once
// AutoplayPlanner: what the autoplayer does next, read off the merge screen. It looks at the
// board's cells and items, the stack, the task cards and the energy, never changes any of
// them, and answers with a move made of pointer gestures on named objects ("Tile_4_2",
// "ItemStack", "TaskCard_0/Complete", "RecycleButton"), or with why there is none.
//
// The first move of this list that can be made wins:
//   1. hand in a task whose card is ready;
//   2. take the top of the stack, when a tile is free;
//   3. merge two equal items, highest level first and, among equals, onto a twin on a
//      half-locked tile (that opens the board), never using up the items a task on offer
//      asks for;
//   4. open a chest, when a tile is free;
//   5. use an energy item, when the energy is short of a ready generator's cost or the
//      board is full;
//   6. activate a generator, when a tile is free and the energy suffices: the one most likely
//      to make what an unfulfilled task wants, then the highest level;
//   7. on a full board, recycle the item that no task and no twin needs, the lowest first.
// Without a move the player waits: for energy, for a cooldown, or in a dead end, where the
// board can neither merge, produce nor recycle and no wait will change that.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

class EnergyManager;
class MergeBoard;
class MergeInput;
class MergeTaskBoard;
class MergeTaskSystem;
class Scene;

/// The parts of the merge screen the autoplayer reads; any of them may be absent.
struct MergeScreen {
  Ref<MergeBoard> board;
  Ref<MergeInput> input;
  Ref<MergeTaskSystem> taskSystem;
  Ref<MergeTaskBoard> taskBoard;
  Ref<EnergyManager> energy;

  /// The live instances of `scene`.
  static MergeScreen Find(const Scene& scene);
  /// Every part is there.
  bool Complete() const;
  /// The board is on screen (its view is shown), so its tiles can be pressed.
  bool Shown() const;
  /// Nothing is held, moving to a tile or flying into a task card, so what the board shows
  /// is what it holds.
  bool AtRest() const;
  /// No empty open tile.
  bool BoardFull() const;
};

enum class AutoplayMoveKind { HandIn, TakeFromStack, Merge, Open, Use, Activate, Recycle };

/// A tap on `from` when `to` is empty, else a drag from `from` to `to`; both are object names.
struct AutoplayGesture {
  std::string from;
  std::string to;
  bool IsTap() const { return to.empty(); }
};

struct AutoplayMove {
  AutoplayMoveKind kind = AutoplayMoveKind::HandIn;
  /// What the log says, after "Autoplay: " ("merge Crystal 3 at 4 2 onto 4 3").
  std::string description;
  /// Played one after the other.
  std::vector<AutoplayGesture> gestures;
};

enum class AutoplayWait {
  None,
  /// A generator is ready but the energy is short of its cost.
  Energy,
  /// Every usable generator is cooling down.
  Cooldown,
  /// Nothing can ever move again.
  DeadEnd,
};

struct AutoplayPlan {
  std::optional<AutoplayMove> move;
  /// Why there is no move; None when there is one.
  AutoplayWait wait = AutoplayWait::None;
  /// The energy is below the cost of the cheapest generator that is ready to produce.
  bool energyShort = false;
};

class AutoplayPlanner {
 public:
  /// The object the info panel shows while a recyclable item is selected.
  static constexpr const char* kRecycleButton = "RecycleButton";
  static constexpr const char* kStack = "ItemStack";

  /// The next move on `screen` (which must be Complete), for a scene that has a recycle
  /// button when `canRecycle`.
  static AutoplayPlan Plan(const MergeScreen& screen, bool canRecycle);

  static std::string KindName(AutoplayMoveKind kind);
};
