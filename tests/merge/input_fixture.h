#pragma once
// The play board of play_fixture.h with a MergeInput on it, driven by the harness's
// pointer. Each tile's own object catches the pointer on the tile layer (its children,
// and the items on it, are on layer 0), as the game's scene builds it; dragged items are
// parented under "HeldItems", drawn above the board.
//
// Every callback list of the input is recorded in `events`, in the order raised.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "merge/merge_input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/reference_canvas.h"
#include "play_fixture.h"

namespace input_test {

using namespace play_test;

inline constexpr int kInputSceneIndex = 4;
inline constexpr int kTileLayer = 8;

/// A rows x cols board, every cell locked unless listed.
inline BoardContent LockedBoard(int rows, int cols, std::vector<TileCoord> unlocked, std::vector<TileCoord> halfLocked,
                                std::vector<ItemToAddToBoard> items) {
  BoardContent content;
  content.rowSize = rows;
  content.colSize = cols;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) content.tiles.push_back({r, c, false});
  content.unlockedTiles = std::move(unlocked);
  content.halfLockedTiles = std::move(halfLocked);
  content.boardItems = std::move(items);
  return content;
}

struct InputHarness : PlayHarness {
  MergeInput* input = nullptr;
  GameObject* heldItems = nullptr;
  std::vector<std::string> events;
  /// Every item selectedItemEvent was raised with (null for none).
  std::vector<MergeItem*> selections;

  explicit InputHarness(BoardContent boardContent) : PlayHarness(std::move(boardContent)) {
    engine.scenes().Register(kInputSceneIndex, "Input", [this](Scene& scene) {
      Build(scene);
      AddInput(scene);
    });
  }

  void AddInput(Scene& scene) {
    for (Tile* tile : built.tiles) {
      tile->gameObject().layer = kTileLayer;
      Image* hitArea = tile->gameObject().AddComponent<Image>();
      hitArea->color = Color::Clear();
    }
    heldItems = scene.CreateObject("HeldItems");
    heldItems->AddComponent<RectTransform>()->size = ReferenceCanvas::kSize;

    input = scene.CreateObject("MergeInput")->AddComponent<MergeInput>();
    input->tileLayerMask = 1u << kTileLayer;
    input->mergeDatabase = db;
    input->heldItemHolder = heldItems;
    input->heldItemMovementLerpFactor = 1;
    input->selectedItemEvent.Subscribe([this](MergeItem* item) {
      events.push_back("selected");
      selections.push_back(item);
    });
    input->mergeCompletedEvent.Subscribe([this] { events.push_back("mergeCompleted"); });
    input->itemHeldEvent.Subscribe([this] { events.push_back("held"); });
    input->itemDraggedEvent.Subscribe([this] { events.push_back("dragged"); });
    input->itemDroppedEvent.Subscribe([this] { events.push_back("dropped"); });
    input->saveNeededEvent.Subscribe([this] { events.push_back("saveNeeded"); });
  }

  /// Builds the board with its input and runs the first two frames.
  BuiltBoard& Launch() {
    engine.scenes().LoadNow(kInputSceneIndex);
    Step(2);
    events.clear();
    selections.clear();
    return built;
  }

  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  /// The recorded events other than selection changes, in order.
  std::vector<std::string> Actions() const {
    std::vector<std::string> actions;
    for (const std::string& e : events)
      if (e != "selected") actions.push_back(e);
    return actions;
  }

  /// The centre of a tile's rectangle, where a player would put a finger.
  Vec2 TileCentre(int row, int col) {
    std::optional<Vec2> centre = CentreOfNamedObject(scene(), "Tile_" + std::to_string(row) + "_" + std::to_string(col));
    EXPECT_TRUE(centre) << "no tile " << row << " " << col;
    return centre.value_or(Vec2{});
  }

  /// Press at `from`, move half-way, then to `to`, release there; then lets every
  /// movement come to rest.
  void Drag(Vec2 from, Vec2 to) {
    Press(from);
    Step();
    Move(from + (to - from) * 0.5f);
    Step();
    Move(to);
    Step();
    Release(to);
    Step();
    Settle();
  }
  void Drag(int fromRow, int fromCol, int toRow, int toCol) {
    Drag(TileCentre(fromRow, fromCol), TileCentre(toRow, toCol));
  }
  void TapTile(int row, int col) { Tap(TileCentre(row, col)); }
  /// Press on one tile and move over another: the item is held, not yet dropped.
  void Lift(int fromRow, int fromCol, int overRow, int overCol) {
    Press(TileCentre(fromRow, fromCol));
    Step();
    Move(TileCentre(overRow, overCol));
    Step();
  }

  /// Long enough for any item movement to end.
  void Settle() { StepSeconds(0.5); }

  /// The item rests on the tile: it is the tile's item, under its holder, at its position.
  void ExpectResting(const MergeItem* item, int row, int col) {
    Tile* tile = At(row, col);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tile->GetItemInTile(), item) << "on " << row << " " << col;
    EXPECT_EQ(item->GetParentTile(), tile);
    EXPECT_EQ(item->transform().parent(), &tile->itemHolder->transform());
    const Vec3 at = item->GetPosition(), expected = tile->GetPosition();
    EXPECT_NEAR(at.x, expected.x, 1e-3);
    EXPECT_NEAR(at.y, expected.y, 1e-3);
  }
};

/// A component of kind T that watches the input and the board, wired to both before it wakes.
template <class T>
T* AddWatcher(InputHarness& h) {
  Scene::BuildScope build(h.scene());
  T* watcher = h.scene().CreateObject("Watcher")->AddComponent<T>();
  watcher->input = h.input;
  watcher->board = h.built.board;
  return watcher;
}

}  // namespace input_test
