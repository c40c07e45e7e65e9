#pragma once
// The main game scene (build index 2), which opens on the merge screen: under the merge
// view, the energy and the stats on top, the task cards, the board with its tiles, and the
// item stack beside the info panel at the bottom; the energy store, the input and the task
// side behind them; the navigation hub with its view controller; and the battle, whose
// level manager builds the current level on its first frame. All built from
// content. The canvas is in reference units, 1080 x 1920, y down; MergeScreenStyle says
// where each part goes.

#include <memory>

#include "app/scenes/battle_scene.h"
#include "content/game_content.h"
#include "app/scenes/merge_screen_style.h"
#include "app/scenes/merge_tasks_scene.h"
#include "catalogue/merge_database.h"
#include "platform/core/scene.h"

class AudioManager;
class EnergyManager;
class ItemStack;
class MergeBoard;
class MergeInput;
class MergeView;
class ViewController;
class ViewManager;

/// What the builder made, for whoever wires more onto the scene.
struct MainSceneObjects {
  GameObject* canvas = nullptr;
  /// The merge view's object: everything of the merge screen is under it.
  GameObject* view = nullptr;
  /// The board area: the tiles, and the parent of new items.
  GameObject* boardArea = nullptr;
  MergeBoard* board = nullptr;
  ItemStack* stack = nullptr;
  EnergyManager* energy = nullptr;
  MergeInput* input = nullptr;
  AudioManager* audio = nullptr;
  MergeView* mergeView = nullptr;
  ViewController* viewController = nullptr;
  ViewManager* viewManager = nullptr;
  MergeTasksObjects tasks;
  BattleSceneObjects battle;
  std::shared_ptr<const MergeDatabase> database;
};

class MainScene {
 public:
  static constexpr int kBuildIndex = 2;
  static constexpr const char* kName = "Main";
  /// Reference canvas.
  static constexpr float kCanvasWidth = MergeScreenStyle::kCanvasWidth;
  static constexpr float kCanvasHeight = MergeScreenStyle::kCanvasHeight;
  /// Tiles' own objects are on this layer, so a raycast can tell tiles from what lies on them.
  static constexpr int kTileLayer = 8;
  static constexpr float kMaxCellSize = MergeScreenStyle::kMaxCellSize;
};

/// Builds the main scene into `scene` from `content`.
MainSceneObjects BuildMainScene(Scene& scene, const GameContent& content);
