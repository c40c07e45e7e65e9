#pragma once
// The main game scene (build index 2): the merge screen's board with its tiles, the item
// stack below it, the energy store and the task side (cards above the board, stats beside
// the stack), all built from content. The canvas is in
// reference units, 1080 x 1920, y down; the board is centred with cells of up to 140
// units, shrunk to fit the width.

#include <memory>

#include "app/game_content.h"
#include "app/merge_tasks_scene.h"
#include "catalogue/merge_database.h"
#include "platform/scene.h"

class AudioManager;
class EnergyManager;
class ItemStack;
class MergeBoard;
class MergeInput;

/// What the builder made, for whoever wires more onto the scene.
struct MainSceneObjects {
  GameObject* canvas = nullptr;
  /// The board area: the tiles, and the parent of new items.
  GameObject* boardArea = nullptr;
  MergeBoard* board = nullptr;
  ItemStack* stack = nullptr;
  EnergyManager* energy = nullptr;
  MergeInput* input = nullptr;
  AudioManager* audio = nullptr;
  MergeTasksObjects tasks;
  std::shared_ptr<const MergeDatabase> database;
};

class MainScene {
 public:
  static constexpr int kBuildIndex = 2;
  static constexpr const char* kName = "Main";
  /// Reference canvas.
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kCanvasHeight = 1920;
  /// Tiles' own objects are on this layer, so a raycast can tell tiles from what lies on them.
  static constexpr int kTileLayer = 8;
  static constexpr float kMaxCellSize = 140;
};

/// Builds the main scene into `scene` from `content`.
MainSceneObjects BuildMainScene(Scene& scene, const GameContent& content);
