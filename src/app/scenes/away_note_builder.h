#pragma once
// The "while you were away" note of the main scene: its banner "AwayNote" on the merge view
// and the AwayNote that fills it, on an object of its own that stays active behind every view.

#include "platform/core/scene.h"

class AwayNote;
class EnergyManager;
class MergeBoard;

/// The note over `view`, reading `board` and `energy`. Call inside the scene's build, after
/// both are made, so that its first frame comes after theirs.
AwayNote* BuildAwayNote(Scene& scene, GameObject* view, MergeBoard* board, EnergyManager* energy);
