#pragma once
// The start the save targets read their files at: the main scene's merge side, its board
// side and task side built as the main scene composes them (without the views around them,
// the battle and the sounds, which read none of these files), over the scratch folder as the
// data folder. Its first frames load Board.data and MergeSystem.data, replay the completed
// tasks into the stats and save again; a quit saves once more. Whatever the start saved must
// then read back as the record it is.

namespace fuzz {

/// Starts the merge side over the scratch folder as the input left it, runs its first
/// frames, quits, and aborts when a save left behind does not read back.
void StartMergeSide();

}  // namespace fuzz
