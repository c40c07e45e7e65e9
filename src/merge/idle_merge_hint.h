#pragma once
// IdleMergeHint: when the player has not touched the screen for a few seconds, two items
// that can merge, both on open tiles, pulse gently on their tiles to show the next move.
// Any input stops it; it looks again only after the next quiet spell, so a board without
// a pair shows nothing. It pulses the tiles' merge marks on game time, so a pause holds it.

#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "merge/tile.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

/// Two tiles whose items merge when one is dropped on the other.
struct MergePair {
  Tile* first = nullptr;
  Tile* second = nullptr;
};

class IdleMergeHint : public Component {
 public:
  // Editor wiring, set before the component wakes.
  Ref<MergeInput> input;
  Ref<MergeBoard> board;
  /// Seconds without input before the hint shows.
  float idleSeconds = 5;
  /// Seconds of one pulse, from faint to bright and back.
  float pulseSeconds = 1.2f;
  /// The mark's alpha at the faint end of a pulse.
  float faintAlpha = 0.25f;

  /// The first pair in row-major order whose items merge, both on open tiles and not
  /// both on tiles that only give items up; none when the board has no such pair.
  static MergePair FindPair(const MergeInput& input, const MergeBoard& board);

  /// The pair shown now; both null while no hint shows.
  MergePair Shown() const { return {shown_[0].Get(), shown_[1].Get()}; }

  void Update() override;
  void OnDisable() override;

 private:
  /// True while the shown pair still stands as it was found.
  bool ShownPairHolds() const;
  void Show(const MergePair& pair);
  void Pulse();
  void Stop();

  float idle_ = 0;
  float shownFor_ = 0;
  /// The board was searched in this quiet spell.
  bool searched_ = false;
  Ref<Tile> shown_[2];
};
