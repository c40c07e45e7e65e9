/*
 * Shows the player a possible merge after a spell without pointer input, by fading the merge marks
 * of two tiles in and out. Update drives it frame by frame: input clears the hint and both timers,
 * a shown pair keeps pulsing while it can still merge, and otherwise idle time builds up to a
 * single FindPair search. Show stores the pair in shown_, which Pulse and Stop then work on; a
 * null first entry means no hint is up.
 */
#include "merge/idle_merge_hint.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace {

bool Pairable(const Tile* tile) { return tile && tile->IsTileFilled() && tile->IsItemRemovable(); }

void SetMarkAlpha(Tile* tile, float alpha) {
  if (Image* mark = tile ? tile->mergeMark.Get() : nullptr) mark->color.a = alpha;
}

}  // namespace

MergePair IdleMergeHint::FindPair(const MergeInput& input, const MergeBoard& board) {
  std::vector<Tile*> open;
  for (int row = 0; row < board.GetRowSize(); ++row)
    for (int col = 0; col < board.GetColSize(); ++col)
      if (Tile* tile = board.GetTileAt(row, col); Pairable(tile)) open.push_back(tile);
  for (size_t i = 0; i < open.size(); ++i)
    for (size_t j = i + 1; j < open.size(); ++j) {
      // A drop onto a remove-only tile goes back, so one of the two must take the other.
      if (open[i]->IsRemoveOnly() && open[j]->IsRemoveOnly()) continue;
      if (input.CanMerge(open[i]->GetItemInTile(), open[j]->GetItemInTile())) return {open[i], open[j]};
    }
  return {};
}

void IdleMergeHint::Update() {
  const Input& pointer = engine().input();
  const MergeInput* merging = input.Get();
  if (pointer.PointerDown() || pointer.PointerHeld() || pointer.PointerUp() || !merging || !merging->isEnabled) {
    Stop();
    idle_ = 0;
    searched_ = false;
    return;
  }
  const float dt = engine().time().deltaTime;
  if (shown_[0]) {
    if (!ShownPairHolds()) {
      // searched_ stays true here, so a broken pair is not replaced until input or a disable
      // resets it.
      Stop();
      return;
    }
    shownFor_ += dt;
    Pulse();
    return;
  }
  idle_ += dt;
  if (searched_ || idle_ < idleSeconds || !board) return;
  searched_ = true;
  if (const MergePair pair = FindPair(*merging, *board.Get()); pair.first) Show(pair);
}

void IdleMergeHint::OnDisable() {
  Stop();
  idle_ = 0;
  searched_ = false;
}

bool IdleMergeHint::ShownPairHolds() const {
  const MergeInput* merging = input.Get();
  Tile* first = shown_[0].Get();
  Tile* second = shown_[1].Get();
  return merging && Pairable(first) && Pairable(second) &&
         merging->CanMerge(first->GetItemInTile(), second->GetItemInTile());
}

void IdleMergeHint::Show(const MergePair& pair) {
  shown_[0] = pair.first;
  shown_[1] = pair.second;
  shownFor_ = 0;
  for (Tile* tile : {pair.first, pair.second}) tile->ShowMergeMark(true);
  Pulse();
}

void IdleMergeHint::Pulse() {
  // Starts faint and swells, so the hint fades in rather than popping up.
  const float phase = pulseSeconds > 0 ? shownFor_ / pulseSeconds : 0;
  // Runs from 0 to 1 and back over one pulse. With the default settings, 0.3 s gives phase 0.25,
  // swell 0.5 and alpha 0.625; 0.6 s gives alpha 1.
  const float swell = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase);
  const float alpha = faintAlpha + (1 - faintAlpha) * swell;
  for (const Ref<Tile>& tile : shown_) SetMarkAlpha(tile.Get(), alpha);
}

void IdleMergeHint::Stop() {
  for (Ref<Tile>& tile : shown_) {
    if (Tile* shown = tile.Get()) {
      // Pulse leaves the alpha somewhere in between, so it goes back to 1 before the mark is
      // hidden.
      SetMarkAlpha(shown, 1);
      shown->ShowMergeMark(false);
    }
    tile.Reset();
  }
  shownFor_ = 0;
}
