#pragma once
// MergeBoard: the fixed grid of tiles in the merge screen, with the item stack beside it.
// It creates items from the catalogue, places new and generated items, opens the board
// outward when a merge completes on a half-locked tile, answers which task requirements
// the board can satisfy, hands over the items that complete a task, highlights the items
// tasks ask for, and keeps itself in Board.data: loaded (or set up the first time) on the
// first frame and saved at once, every 5 s of real time while enabled, on quit, and
// whenever a caller asks. Board.data is a save file (SaveFile): an unreadable one is kept
// aside and its previous generation loaded. An item the player holds in a drag is saved at
// its origin cell, and so are the items handed in for a task until the task is recorded.
//
// One live board per scene (Instance()); a second one removes itself. The tutorial board
// derives from it and replaces AwakeSetup, StartSetup, SaveBoard and LoadBoard.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/board_content.h"
#include "catalogue/merge_database.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_task_so.h"
#include "merge/item_stack.h"
#include "merge/merge_board_save_obj.h"
#include "merge/merge_input.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/core/state_reporter.h"

class MergeBoard : public Component, public StateReporter {
 public:
  static constexpr std::string_view saveFileName = "Board.data";
  /// Real seconds between periodic saves.
  static constexpr double kSaveInterval = 5;

  /// The live board, or null.
  static MergeBoard* Instance();

  /// At the end of every AddGeneratedItem, whether or not an item was placed.
  Event<> newItemAddedEvent;
  /// AddGeneratedItem found no empty open tile.
  Event<> boardFullEvent;
  /// A generator was activated while cooling down.
  Event<> generatorCooldownEvent;
  /// The stack was tapped with no empty open tile; the stack keeps its items.
  Event<> stackBlockedEvent;
  Event<const ConsumableInfo&> consumableResourcesUsedEvent;
  /// Energy to add (consumables, AddEnergy).
  Event<int> energyAddEvent;

  // Editor wiring.
  /// New items are created under it.
  Ref<GameObject> boardParent;
  /// Every item is created from it; its root carries a MergeItem.
  Prefab mergeItemTemplate;
  std::shared_ptr<const MergeDatabase> mergeDatabase;
  Ref<ItemStack> itemStack;
  /// Optional; the scene's merge input is looked up when this is not set. A drag takes the
  /// item off its tile, so saves ask the input what it holds.
  Ref<MergeInput> mergeInput;

  /// The items on tiles in row-major order of their tiles, as of the last rebuild.
  std::vector<Ref<MergeItem>> itemsInBoard;

  /// Editor wiring, before the board wakes: the grid size, the starting lists and lock
  /// lists from `content`, and every tile of the board.
  void SetBoardContent(const BoardContent& content, std::vector<Tile*> tiles);

  /// When the board is created: the save file name and the tile grid, every tile locked.
  virtual void AwakeSetup();
  /// On the first frame: LoadBoard(), then UpdateItemsInBoard().
  virtual void StartSetup();
  /// Writes Board.data (once it has been loaded).
  virtual void SaveBoard();
  /// Reads Board.data or runs the first-time setup, then saves.
  virtual void LoadBoard();

  /// The starting stack and board items, and the starting lock states.
  void FirstTimeSetup();
  /// The first open tile without an item, row-major, or null.
  Tile* GetFirstEmptyTile() const;
  /// The tile of a cell; null (warning "Out Of Range") outside the grid.
  Tile* GetTileAt(int row, int col) const;
  /// Unlocks a half-locked tile after a merge on it and half-locks its locked neighbours.
  void MergeCompletedOnTileHandler(Tile* tile);
  /// Rebuilds itemsInBoard.
  void UpdateItemsInBoard();
  /// One flag per entry: whether an item on an open-for-tasks tile satisfies it. Each
  /// item satisfies at most one entry, the first still open one it matches.
  std::vector<bool> ListOfItemsFoundInBoard(
      const std::vector<std::shared_ptr<const MergeItemBase>>& itemBases) const;
  /// Highlights the tiles whose item any entry asks for; clears all others.
  void HighlightItems(const std::vector<std::shared_ptr<const MergeItemBase>>& itemBases);
  /// Whether a half-locked tile holds an item of `entry` (which cannot count for tasks
  /// until a merge opens the tile).
  bool IsWaitingBehindHalfLock(const MergeItemBase& entry) const;
  /// Takes the items that satisfy the task's requirements off their tiles, in the order
  /// found; neither rebuilds itemsInBoard nor saves. Until ReleaseTakenItems the items stay
  /// the board's in its saves, at their cells, and those tiles take no other item: the task
  /// is not recorded yet, and a crash before it is must find the items on the board.
  std::vector<MergeItem*> FulfillTask(const MergeTaskSO& task);
  /// The task the taken items were for is recorded: they leave the board's saves and their
  /// tiles are free again. False when no items were taken.
  bool ReleaseTakenItems();
  /// A new hidden item on top of the stack, or null.
  MergeItem* AddItemToStack(const std::string& itemName, int level, bool saveBoard);
  /// A new item on a cell (or the first empty open tile when the cell is filled), or null.
  MergeItem* AddItem(int row, int col, const std::string& itemName, int level, bool saveBoard);
  /// Creates an item at `source` and moves it to the first empty open tile.
  bool AddGeneratedItem(Vec3 source, const std::string& itemName, int level, bool save);
  /// Moves an existing item from `source` to the first empty open tile, then saves.
  bool AddGeneratedItem(Vec3 source, MergeItem* mergeItem);
  /// Raises generatorCooldownEvent if anyone listens.
  void GeneratorOnCooldown();
  /// Raises consumableResourcesUsedEvent if anyone listens.
  void ConsumableResourceUsed(const ConsumableInfo& info);
  /// Raises energyAddEvent if anyone listens.
  void AddEnergy(int amount);
  /// The stack was pressed: its top item goes to the first empty open tile.
  void ItemStackTapHandler();

  int GetRowSize() const { return rowSize; }
  int GetColSize() const { return colSize; }

  /// "board": every cell with its lock state and item; "stack": the stack, top first.
  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 protected:
  /// Saves every kSaveInterval seconds of real time, for ever.
  Routine SaveRoutine();
  /// The rowSize by colSize grid of allTilesList, every tile locked and listened to; a
  /// tile outside the grid is left out with the warning "Tile Indices Out of Range".
  void BuildTileGrid();

  std::vector<Ref<Tile>> allTilesList;
  int rowSize = 0;
  int colSize = 0;
  std::vector<ItemToAddToBoard> ITEMS_TO_ADD_TO_BOARD_EXAMPLE;
  /// Only the name and level are used.
  std::vector<ItemToAddToBoard> ITEMS_TO_ADD_TO_STACK_EXAMPLE;
  std::vector<TileCoord> unlockedTiles;
  std::vector<TileCoord> halfLockedTiles;
  TileGrid tileArray;
  /// The save file, relative to the data folder.
  std::string savePath;
  RoutineHandle saveRoutine;

 private:
  /// A new item from the template under boardParent, or null when it carries no MergeItem.
  MergeItem* CreateItem();
  /// CreateItem for a cell, after the warnings of a missing chain or level.
  MergeItem* CreateCellItem(const MergeItemUnit* unit, const std::shared_ptr<const MergeItemBase>& entry);
  void LoadItems(std::vector<MergeItemSaveObj>& records);
  /// The items on tiles, row-major, with the one the player holds and each one taken for a
  /// task at its origin cell.
  std::vector<MergeItem*> ItemsToSave() const;
  void LoadStack(std::vector<MergeItemSaveObj>& records);

  /// Nothing is saved before Board.data has been read: that save would replace the
  /// player's board with an empty one.
  bool loaded_ = false;
  /// Taken by FulfillTask and not yet released.
  std::vector<Ref<MergeItem>> takenItems_;
};
