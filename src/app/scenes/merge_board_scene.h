#pragma once
// The merge screen's board side, built onto the main scene: the wooden frame with one tile
// per cell ("Tile_<row>_<col>") and the template of the items on them, the item stack
// ("ItemStack") at the bottom left, the energy store, the board itself and the input that
// drags, merges and taps its items. MergeScreenStyle says where each part goes.

#include <functional>
#include <memory>

#include "catalogue/board_content.h"
#include "catalogue/merge_database.h"
#include "platform/core/scene.h"

class EnergyManager;
class ItemStack;
class MergeBoard;
class MergeInput;

/// What the board side is built from.
struct MergeBoardWiring {
  /// What the frame, the tiles and the stack are built under.
  GameObject* view = nullptr;
  const BoardContent* content = nullptr;
  std::shared_ptr<const MergeDatabase> database;
  /// Adds the board and the input to their objects; the tutorial adds its own kinds.
  std::function<MergeBoard*(GameObject&)> addBoard;
  std::function<MergeInput*(GameObject&)> addInput;
};

struct MergeBoardObjects {
  /// The board area: the tiles, and the parent of new items.
  GameObject* area = nullptr;
  MergeBoard* board = nullptr;
  ItemStack* stack = nullptr;
  EnergyManager* energy = nullptr;
  MergeInput* input = nullptr;
};

class MergeBoardScene {
 public:
  /// Tiles' own objects are on this layer, so a raycast can tell tiles from what lies on them.
  static constexpr int kTileLayer = 8;
};

/// Builds the board side; call inside the scene's build, after the view's backdrop.
MergeBoardObjects BuildMergeBoard(Scene& scene, const MergeBoardWiring& wiring);
