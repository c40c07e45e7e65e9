#pragma once
// The merge screen's task side, built onto the main scene: the strip of task cards above
// the board (objects "TaskCard_0" to "TaskCard_2" from the left, each with its button
// "Complete"), the task system over the catalogue's tasks, the coordinator that joins them
// to the board, and the character's stats with their panel in the top bar. The navigation
// hub keeps the panel up to date; MergeScreenStyle says where each part goes.

#include <functional>
#include <memory>

#include "catalogue/character_stats.h"
#include "catalogue/merge_database.h"
#include "platform/core/scene.h"

class EnergyManager;
class MainMenuCharacterSetup;
class MergeBoard;
class MergeInput;
class MergeSystem;
class MergeTaskBoard;
class MergeTaskSystem;
class StatPanel;

/// What the task side is wired to.
struct MergeTasksWiring {
  /// What the cards and the panel are built under.
  GameObject* canvas = nullptr;
  MergeBoard* board = nullptr;
  MergeInput* input = nullptr;
  EnergyManager* energy = nullptr;
  std::shared_ptr<const MergeDatabase> database;
  /// The character before any reward.
  CharacterStats baseStats;
  /// Adds the task system to its object; the tutorial adds its own kind.
  std::function<MergeTaskSystem*(GameObject&)> addTaskSystem;
};

struct MergeTasksObjects {
  MergeTaskBoard* taskBoard = nullptr;
  MergeTaskSystem* taskSystem = nullptr;
  MergeSystem* mergeSystem = nullptr;
  MainMenuCharacterSetup* characterSetup = nullptr;
  StatPanel* statPanel = nullptr;
};

/// Builds the task side; call inside the scene's build, after the board and the input.
MergeTasksObjects BuildMergeTasks(Scene& scene, const MergeTasksWiring& wiring);

/// The celebration of a completed task under `view`, drawn over what it holds so far.
void BuildTaskCelebration(Scene& scene, GameObject* view, const MergeTasksObjects& tasks);
