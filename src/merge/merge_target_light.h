#pragma once
// MergeTargetLight: while the player drags an item, the tiles where dropping it would merge
// light up (the same chain and level below the chain's top, on an open tile or on a
// half-locked one that the merge would open), and only those. The light goes out on the
// drop. It only shows what MergeInput's rule says; it changes nothing on the board.

#include <vector>

#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "merge/tile.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class MergeTargetLight : public Component {
 public:
  // Editor wiring, set before the component wakes.
  Ref<MergeInput> input;
  Ref<MergeBoard> board;

  /// The tiles lit for the item held now, row-major; empty while nothing is held.
  const std::vector<Ref<Tile>>& LitTiles() const { return lit_; }

  /// Lights the tiles where the held item would merge.
  void LightTargets();
  /// Puts every light out.
  void PutOut();

  void Awake() override;
  void OnDisable() override;

 private:
  std::vector<Ref<Tile>> lit_;
};
