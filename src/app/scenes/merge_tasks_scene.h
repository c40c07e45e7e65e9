#pragma once
// The merge screen's task side, built onto the main scene: the strip of task cards above
// the board (objects "TaskCard_0" to "TaskCard_2" from the left, each with its button
// "Complete"), the task system over the catalogue's tasks, the coordinator that joins them
// to the board, and the character's stats with their panel in the top bar. The navigation
// hub keeps the panel up to date.

#include <memory>

#include "app/scenes/merge_screen_style.h"
#include "catalogue/character_stats.h"
#include "catalogue/merge_database.h"
#include "platform/core/math.h"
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
  /// Where the strip of cards is centred, in canvas units.
  Vec2 cardsCentre;
  /// Where the stat panel is centred, in canvas units.
  Vec2 statsCentre;
};

struct MergeTasksObjects {
  MergeTaskBoard* taskBoard = nullptr;
  MergeTaskSystem* taskSystem = nullptr;
  MergeSystem* mergeSystem = nullptr;
  MainMenuCharacterSetup* characterSetup = nullptr;
  StatPanel* statPanel = nullptr;
};

class MergeTasksScene {
 public:
  /// A card's size; three fit across the canvas.
  static constexpr float kCardWidth = MergeScreenStyle::kCardWidth;
  static constexpr float kCardHeight = MergeScreenStyle::kCardHeight;
  /// Height of a card's requirement row, which sets the icons' size and pitch.
  static constexpr float kReqAreaHeight = 100;
  static constexpr float kStatPanelWidth = MergeScreenStyle::StatPanelWidth();
  static constexpr float kStatPanelHeight = MergeScreenStyle::kTopBarHeight;
};

/// Builds the task side; call inside the scene's build, after the board and the input.
MergeTasksObjects BuildMergeTasks(Scene& scene, const MergeTasksWiring& wiring);
