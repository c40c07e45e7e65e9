/*
 * Follows the tutorial's pointing hand by playing one-command scripts. While nothing is playing,
 * Due waits for lookAt_ and a board at rest, asks PointedAt for the target and lets Follow choose
 * a tap or a merge. The gesture then runs through a ScriptPlayer of its own, one frame per call,
 * until that player finishes. Gestures carry object names, not positions, so the ScriptPlayer
 * looks them up in the scene as it starts them.
 */
#include "app/play/tutorial_autoplayer.h"

#include <cstdlib>
#include <limits>

#include "app/scenes/merge_tutorial_scene.h"
#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "widgets/pointing_hand.h"

namespace {

std::string Cell(const Tile& tile) { return std::to_string(tile.GetRow()) + " " + std::to_string(tile.GetCol()); }

// Null when the name belongs to no tile of the board, which Follow answers with a plain tap.
Tile* TileNamed(const MergeBoard& board, const std::string& name) {
  for (int row = 0; row < board.GetRowSize(); ++row)
    for (int col = 0; col < board.GetColSize(); ++col)
      if (Tile* tile = board.GetTileAt(row, col); tile && tile->gameObject().name == name) return tile;
  return nullptr;
}

// The open tile nearest `from` (in steps along rows and columns) holding an item equal to its own.
Tile* NearestOpenTwin(const MergeBoard& board, const Tile& from) {
  // The caller must make sure that `from` holds an item; Follow checks this first.
  const MergeItem& item = *from.GetItemInTile();
  Tile* best = nullptr;
  int bestSteps = std::numeric_limits<int>::max();
  for (int row = 0; row < board.GetRowSize(); ++row) {
    for (int col = 0; col < board.GetColSize(); ++col) {
      Tile* tile = board.GetTileAt(row, col);
      const MergeItem* other = tile && tile != &from ? tile->GetItemInTile() : nullptr;
      if (!other || !tile->IsItemRemovable() || other->GetItemName() != item.GetItemName() ||
          other->GetItemLevel() != item.GetItemLevel())
        continue;
      const int steps = std::abs(row - from.GetRow()) + std::abs(col - from.GetCol());
      // The strict comparison keeps the first of equally near twins in row order: from row 2,
      // column 2, a twin at row 1, column 2 wins over one at row 2, column 3.
      if (steps < bestSteps) best = tile, bestSteps = steps;
    }
  }
  return best;
}

ScriptCommand Gesture(const AutoplayGesture& gesture, double at) {
  ScriptCommand command;
  // The script has a single command, so an error reads "autoplay:1: ...".
  command.line = 1;
  command.time = at;
  command.verb = gesture.IsTap() ? ScriptVerb::Tap : ScriptVerb::Drag;
  command.point = ScriptPoint{{}, gesture.from};
  if (!gesture.IsTap()) {
    command.dragEnd = ScriptPoint{{}, gesture.to};
    command.dragSeconds = TutorialAutoplayer::kDragSeconds;
  }
  return command;
}

}  // namespace

bool TutorialAutoplayer::Plays(const Scene& scene) { return scene.name() == MergeTutorialScene::kName; }

std::optional<std::string> TutorialAutoplayer::PointedAt(const Scene& scene) {
  // A hand whose picture is missing or disabled counts as hidden; the first one showing decides.
  for (PointingHand* hand : scene.FindObjectsOfType<PointingHand>())
    if (const Image* picture = hand->image.Get(); picture && picture->enabled()) return hand->targetName;
  return std::nullopt;
}

TutorialMove TutorialAutoplayer::Follow(const MergeScreen& screen, const std::string& target) {
  Tile* pointed = TileNamed(*screen.board, target);
  const MergeItem* item = pointed ? pointed->GetItemInTile() : nullptr;
  Tile* twin = item ? NearestOpenTwin(*screen.board, *pointed) : nullptr;
  // Covers a target that is no tile, a tile without an item and an item without an open twin.
  if (!twin) return {"tutorial: tap " + target, {target, ""}};
  // An item on a frosted tile cannot be picked up; its twin comes to it.
  Tile* from = pointed->IsItemRemovable() ? pointed : twin;
  // NearestOpenTwin returns only tiles whose item is removable, so `from` can be picked up in
  // either case.
  Tile* onto = from == pointed ? twin : pointed;
  return {"tutorial: merge " + item->GetItemName() + " " + std::to_string(item->GetItemLevel()) + " at " + Cell(*from) +
              " onto " + Cell(*onto),
          {from->gameObject().name, onto->gameObject().name}};
}

std::vector<ScriptAction> TutorialAutoplayer::Due(Engine& engine) {
  const double now = engine.time().unscaledTime;
  // Repeats each frame while the screen is incomplete and pushes lookAt_ ahead each time, so the
  // pause counts from the lookup that completes it.
  if (!screen_.Complete()) {
    // The scene's instances load on its first frame, so look a pause later.
    screen_ = MergeScreen::Find(engine.scene());
    lookAt_ = now + kPauseSeconds;
  }
  if (!playing_) {
    if (now < lookAt_ || !screen_.Complete() || !screen_.AtRest()) return {};
    const std::optional<std::string> target = PointedAt(engine.scene());
    if (!target) {
      lookAt_ = now + kPauseSeconds;
      return {};
    }
    const TutorialMove move = Follow(screen_, *target);
    ++moves_;
    Log::Info("Autoplay: " + move.description);
    playingDescription_ = move.description;
    // The command's time is this frame's, so its press already comes out of the Due call below.
    playing_.emplace(InputScript{"autoplay", {Gesture(move.gesture, now)}});
  }
  std::vector<ScriptAction> actions = playing_->Due(engine);
  // A failed move is counted in moves_ as well. The error stays here, since this class does not
  // override Error, and the run goes on: a player with an error is Finished, so it is dropped
  // below and the hand is looked at again after the pause.
  if (playing_->Error()) {
    Log::Warning("Autoplay: gave up " + playingDescription_ + ": " + *playing_->Error());
    ++failedMoves_;
  }
  if (playing_->Finished()) {
    playing_.reset();
    lookAt_ = now + kPauseSeconds;
  }
  return actions;
}

void TutorialAutoplayer::ReportState(Json& state) const {
  state["tutorial"] = {{"moves", moves_}, {"failedMoves", failedMoves_}};
}
