/*
 * Holds the tile grid and moves items on and off it: it builds the grid, restores or first fills
 * it, saves it, places new items and takes items for tasks. Awake builds tileArray with all its
 * tiles locked, then Start loads the stored record or runs FirstTimeSetup, and from then on
 * SaveBoard may write. The tiles own the truth about what lies where; itemsInBoard is a list
 * derived from them that the task methods search, so it has to be refreshed after a change.
 * takenItems_ links FulfillTask, the saves and ReleaseTakenItems while a task is being completed.
 */
#include "merge/merge_board.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/save_manager.h"
#include "platform/core/single_instance.h"
#include "platform/io/storage.h"

namespace {

SingleInstance<MergeBoard> liveInstance;

std::string CellText(int row, int col) { return std::to_string(row) + " " + std::to_string(col); }

const char* LockStateName(const Tile& tile) {
  // Locked is tested first, so a tile that reports both states is shown as locked.
  if (tile.IsTileLocked()) return "locked";
  if (tile.IsTileHalfLocked()) return "halfLocked";
  return "unlocked";
}

Json ItemState(const MergeItem* item) {
  if (!item) return nullptr;
  Json j = Json::object();
  j["chain"] = item->GetItemName();
  j["level"] = item->GetItemLevel();
  return j;
}

}  // namespace

MergeBoard* MergeBoard::Instance() { return liveInstance.Get(); }

// Must run before Awake, which sizes the grid from rowSize and colSize and fills it from
// allTilesList. The item and unlock lists are read later, and only when there is no stored board.
void MergeBoard::SetBoardContent(const BoardContent& content, std::vector<Tile*> tiles) {
  rowSize = content.rowSize;
  colSize = content.colSize;
  ITEMS_TO_ADD_TO_BOARD_EXAMPLE = content.boardItems;
  ITEMS_TO_ADD_TO_STACK_EXAMPLE = content.stackItems;
  unlockedTiles = content.unlockedTiles;
  halfLockedTiles = content.halfLockedTiles;
  allTilesList.assign(tiles.begin(), tiles.end());
}

// Creation ---------------------------------------------------------------------------

void MergeBoard::Awake() {
  // A second board leaves before it subscribes to the stack; otherwise one tap would be handled
  // twice.
  if (!liveInstance.Claim(this)) {
    Destroy(this);
    return;
  }
  if (ItemStack* stack = itemStack.Get()) stack->OnTapEvent.Add(this, &MergeBoard::ItemStackTapHandler);
  if (!mergeInput) mergeInput = scene().FindObjectOfType<MergeInput>(true);
  AwakeSetup();
}

void MergeBoard::AwakeSetup() {
  savePath = std::string(saveFileName);
  BuildTileGrid();
}

void MergeBoard::BuildTileGrid() {
  // Negative sizes count as 0, which gives an empty grid on which GetTileAt finds nothing.
  tileArray.assign(std::max(rowSize, 0), std::vector<Ref<Tile>>(std::max(colSize, 0)));
  for (const Ref<Tile>& ref : allTilesList) {
    Tile* tile = ref.Get();
    if (!tile) continue;
    if (tile->rowInd < 0 || tile->rowInd >= rowSize || tile->colInd < 0 || tile->colInd >= colSize) {
      Log::Warning("Tile Indices Out of Range");
      continue;
    }
    // Full lock is the starting state of each tile; the stored tile units or the content's two
    // unlock lists open them afterwards.
    tile->SetFullLocked();
    tileArray[tile->rowInd][tile->colInd] = tile;
    tile->MergeCompletedOnTileEvent.Add(this, &MergeBoard::MergeCompletedOnTileHandler);
  }
}

void MergeBoard::Start() { StartSetup(); }

void MergeBoard::StartSetup() {
  LoadBoard();
  UpdateItemsInBoard();
}

void MergeBoard::OnEnable() {
  // A duplicate that asked for its own destruction in Awake must not start a save run.
  if (IsDestroyRequested()) return;
  StopRoutine(saveRoutine);
  saveRoutine = StartRoutine(SaveRoutine());
}

void MergeBoard::OnDisable() { StopRoutine(saveRoutine); }

void MergeBoard::OnApplicationQuit() {
  if (Instance() == this) SaveBoard();
}

void MergeBoard::OnDestroy() { liveInstance.Release(this); }

// Waits before the first save, so enabling the board does not write at once. The wait is in real
// time, so game time does not affect it.
Routine MergeBoard::SaveRoutine() {
  co_await WaitRealtime(kSaveInterval);
  for (;;) {
    SaveBoard();
    co_await WaitRealtime(kSaveInterval);
  }
}

// Loading and saving -----------------------------------------------------------------

void MergeBoard::LoadBoard() {
  bool fileExists = false;
  std::unique_ptr<MergeBoardSaveObj> record =
      SaveManager::LoadObject<MergeBoardSaveObj>(engine().storage(), savePath, fileExists);
  if (record) {
    // Tile states are restored before the items, so AddItem already sees the stored locks when it
    // looks for a free tile.
    for (const TileSaveUnit& unit : record->tileUnits)
      if (Tile* tile = GetTileAt(unit.row, unit.col)) tile->LoadUnit(unit);
    LoadItems(record->itemSaveObjs);
    LoadStack(record->stackItemSaveObjs);
  } else {
    FirstTimeSetup();
  }
  // Set before the save below, which would otherwise write nothing. Until this point SaveBoard
  // only refreshes itemsInBoard, so a partly loaded board cannot replace the stored one.
  loaded_ = true;
  SaveBoard();
}

void MergeBoard::LoadItems(std::vector<MergeItemSaveObj>& records) {
  for (MergeItemSaveObj& saved : records) {
    // A record outside the grid, such as one from a larger board, is dropped. When two records
    // name the same cell, the first takes it and AddItem moves the second to the first empty tile.
    if (!GetTileAt(saved.row, saved.col)) continue;
    if (MergeItem* item = AddItem(saved.row, saved.col, saved.itemName, saved.itemLevel, false)) {
      item->LoadSaveObj(saved);
    } else {
      Log::Info("Item Null");
    }
  }
}

void MergeBoard::LoadStack(std::vector<MergeItemSaveObj>& records) {
  // Pushed last to first, so the first record ends on top again.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (MergeItem* item = AddItemToStack(it->itemName, it->itemLevel, false)) {
      item->LoadSaveObj(*it);
    } else {
      Log::Info("Item Null");
    }
  }
}

void MergeBoard::SaveBoard() {
  // Runs even before loading is done, because callers also rely on SaveBoard to bring itemsInBoard
  // up to date.
  UpdateItemsInBoard();
  if (!loaded_) return;
  MergeBoardSaveObj record(tileArray);
  for (MergeItem* item : ItemsToSave()) record.itemSaveObjs.push_back(item->GetSaveObj());
  if (ItemStack* stack = itemStack.Get()) record.stackItemSaveObjs = stack->GetSaveObjs();
  SaveManager::SaveObject(record, engine().storage(), savePath);
}

// Walks the tiles and adds what lies on each, then the held item and the taken items under their
// parent tile. An item whose parent tile is null or outside the grid is therefore not saved here;
// stack items are saved separately.
std::vector<MergeItem*> MergeBoard::ItemsToSave() const {
  const MergeInput* input = mergeInput.Get();
  MergeItem* held = input && input->IsAnyItemHeld() ? input->heldItem.Get() : nullptr;
  std::vector<MergeItem*> items;
  for (const auto& row : tileArray) {
    for (const Ref<Tile>& ref : row) {
      const Tile* tile = ref.Get();
      if (!tile) continue;
      if (MergeItem* item = tile->GetItemInTile()) items.push_back(item);
      // The held item goes back to its origin when the drop fails, so that is where it belongs.
      if (held && held->GetParentTile() == tile) items.push_back(held);
      // Taken for a task that is not recorded yet: a crash now must find them where they were.
      for (const Ref<MergeItem>& taken : takenItems_)
        if (MergeItem* item = taken.Get(); item && item->GetParentTile() == tile) items.push_back(item);
    }
  }
  return items;
}

void MergeBoard::FirstTimeSetup() {
  // Each entry goes on top of the one before, so the last entry in the content ends up as the top
  // item.
  for (const ItemToAddToBoard& entry : ITEMS_TO_ADD_TO_STACK_EXAMPLE) AddItemToStack(entry.name, entry.level, false);
  for (const ItemToAddToBoard& entry : ITEMS_TO_ADD_TO_BOARD_EXAMPLE)
    AddItem(entry.row, entry.col, entry.name, entry.level, false);
  // Unlocking comes after the items are placed, and the half-locked list comes last, so for a cell
  // in both lists SetHalfLocked is the final call.
  for (const TileCoord& cell : unlockedTiles) {
    if (Tile* tile = GetTileAt(cell.row, cell.col)) tile->SetUnlocked();
    Log::Info("Unlock " + CellText(cell.row, cell.col));
  }
  for (const TileCoord& cell : halfLockedTiles)
    if (Tile* tile = GetTileAt(cell.row, cell.col)) tile->SetHalfLocked();
}

// Grid -------------------------------------------------------------------------------

Tile* MergeBoard::GetTileAt(int row, int col) const {
  // The grid is rowSize by colSize once AwakeSetup has run, and empty before.
  if (row < 0 || col < 0 || row >= static_cast<int>(tileArray.size()) || col >= static_cast<int>(tileArray[row].size())) {
    // Also reached in normal play: a merge on an edge tile asks for neighbours beyond the grid, so
    // this warning need not mean bad content.
    Log::Warning("Out Of Range");
    return nullptr;
  }
  return tileArray[row][col].Get();
}

// Searches row by row from the top of tileArray, so new items fill the lowest row index first,
// then the lowest column.
Tile* MergeBoard::GetFirstEmptyTile() const {
  for (const auto& row : tileArray)
    for (const Ref<Tile>& ref : row)
      if (Tile* tile = ref.Get(); tile && !tile->IsTileFilled() && tile->IsItemRemovable()) return tile;
  return nullptr;
}

// Rebuilt from scratch in row-major order. That order decides which of several equal items a task
// takes.
void MergeBoard::UpdateItemsInBoard() {
  itemsInBoard.clear();
  for (const auto& row : tileArray)
    for (const Ref<Tile>& ref : row)
      if (const Tile* tile = ref.Get())
        if (MergeItem* item = tile->GetItemInTile()) itemsInBoard.emplace_back(item);
}

// Opens the board outwards: a merge on a half-locked tile unlocks it and half-locks its fully
// locked neighbours. A merge at 2 3 reaches 1 3, 3 3, 2 2 and 2 4, but no diagonals; a merge on an
// open tile changes nothing.
void MergeBoard::MergeCompletedOnTileHandler(Tile* tile) {
  if (!tile || !tile->IsTileHalfLocked()) return;
  tile->SetUnlocked();
  const int row = tile->GetRow(), col = tile->GetCol();
  const int neighbours[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
  for (const auto& cell : neighbours) {
    Tile* neighbour = GetTileAt(cell[0], cell[1]);
    if (neighbour && neighbour->IsTileLocked() && !neighbour->IsTileHalfLocked()) neighbour->SetHalfLocked();
  }
}

// Tasks ------------------------------------------------------------------------------

namespace {

// Items on locked and half-locked tiles never count for tasks.
bool CountsForTasks(const MergeItem& item) {
  // The null check also rules out items that lie on no tile.
  const Tile* tile = item.GetParentTile();
  return tile && !tile->IsTileLocked() && !tile->IsTileHalfLocked();
}

// The first entry still open that `item` satisfies, or -1.
int FirstOpenMatch(const MergeItem& item, const std::vector<std::shared_ptr<const MergeItemBase>>& itemBases,
                   const std::vector<bool>& satisfied) {
  if (!CountsForTasks(item)) return -1;
  for (size_t i = 0; i < itemBases.size(); ++i)
    if (!satisfied[i] && item.CompareItemBase(itemBases[i].get())) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Each item satisfies at most one entry, so two equal entries need two items: with one matching
// item the result is true, false. The result has the same order and length as itemBases.
std::vector<bool> MergeBoard::ListOfItemsFoundInBoard(
    const std::vector<std::shared_ptr<const MergeItemBase>>& itemBases) const {
  std::vector<bool> satisfied(itemBases.size(), false);
  for (const Ref<MergeItem>& ref : itemsInBoard) {
    const MergeItem* item = ref.Get();
    if (Tile::IsNull(item)) continue;
    if (int match = FirstOpenMatch(*item, itemBases, satisfied); match >= 0) satisfied[match] = true;
  }
  return satisfied;
}

// Makes the same walk and the same choices as ListOfItemsFoundInBoard, but takes the items. It
// does not check that all entries are met: with one missing, the others are still taken, so the
// caller must know beforehand that the task can be fulfilled.
std::vector<MergeItem*> MergeBoard::FulfillTask(const MergeTaskSO& task) {
  const auto& required = task.GetRequirements().requiredItems;
  std::vector<bool> satisfied(required.size(), false);
  std::vector<MergeItem*> taken;
  for (const Ref<MergeItem>& ref : itemsInBoard) {
    MergeItem* item = ref.Get();
    if (Tile::IsNull(item)) continue;
    const int match = FirstOpenMatch(*item, required, satisfied);
    if (match < 0) continue;
    satisfied[match] = true;
    // Cannot be null, because FirstOpenMatch accepts only items that have a parent tile. The item
    // has to keep that parent after EmptyTile, as ItemsToSave and ReleaseTakenItems find the tile
    // through it.
    Tile* tile = item->GetParentTile();
    tile->EmptyTile();
    // Held empty until the task is recorded, so the saves can keep the item on it meanwhile.
    tile->SetTileAvailability(false);
    taken.push_back(item);
    takenItems_.emplace_back(item);
  }
  return taken;
}

// Ends the hold begun by FulfillTask. Until it runs, saves still put the taken items on their
// tiles, so a save meant to leave them out must come after it. It must also run while the items
// still exist, since each tile is reached through its item. Returns false when nothing was held.
bool MergeBoard::ReleaseTakenItems() {
  if (takenItems_.empty()) return false;
  for (const Ref<MergeItem>& taken : takenItems_)
    if (MergeItem* item = taken.Get())
      if (Tile* tile = item->GetParentTile()) tile->SetTileAvailability(true);
  takenItems_.clear();
  return true;
}

void MergeBoard::HighlightItems(const std::vector<std::shared_ptr<const MergeItemBase>>& itemBases) {
  for (const auto& row : tileArray) {
    for (const Ref<Tile>& ref : row) {
      Tile* tile = ref.Get();
      if (!tile) continue;
      // Cleared first, so marks from an earlier call disappear and an empty itemBases turns all
      // highlights off.
      tile->HighlightTile(false);
      const MergeItem* item = tile->GetItemInTile();
      if (!item || tile->IsTileLocked() || tile->IsTileHalfLocked()) continue;
      // Entries are not used up here as in FulfillTask: one entry highlights all matching items on
      // open tiles.
      const bool wanted = std::any_of(itemBases.begin(), itemBases.end(),
                                      [item](const auto& entry) { return item->CompareItemBase(entry.get()); });
      if (wanted) tile->HighlightTile(true);
    }
  }
}

bool MergeBoard::IsWaitingBehindHalfLock(const MergeItemBase& entry) const {
  for (const auto& row : tileArray)
    for (const Ref<Tile>& ref : row)
      if (const Tile* tile = ref.Get(); tile && tile->IsTileHalfLocked() && !tile->IsTileLocked())
        if (const MergeItem* item = tile->GetItemInTile(); item && item->CompareItemBase(&entry)) return true;
  return false;
}

// Adding items -----------------------------------------------------------------------

MergeItem* MergeBoard::CreateItem() {
  Transform* parent = boardParent ? &boardParent->transform() : nullptr;
  GameObject* object = scene().Instantiate(mergeItemTemplate, parent);
  if (!object) return nullptr;
  object->transform().localScale = {1, 1, 1};
  MergeItem* item = object->GetComponent<MergeItem>();
  // A template without an item would only leave an empty object behind.
  if (!item) scene().Destroy(object);
  return item;
}

// Both lookups are checked before anything is instantiated, so an unknown chain or level leaves no
// object behind.
MergeItem* MergeBoard::CreateCellItem(const MergeItemUnit* unit, const std::shared_ptr<const MergeItemBase>& entry) {
  if (!unit) {
    Log::Warning("Unit Not Found");
    return nullptr;
  }
  if (!entry) {
    Log::Warning("Item Base Not Found");
    return nullptr;
  }
  MergeItem* item = CreateItem();
  if (!item) Log::Warning("MergeItem Comp Not Found");
  return item;
}

// Returns null when the cell is outside the grid, the chain or level is unknown, or no tile is
// free. Bulk callers pass false for saveBoard and save once at the end.
MergeItem* MergeBoard::AddItem(int row, int col, const std::string& itemName, int level, bool saveBoard) {
  const MergeItemUnit* unit = mergeDatabase ? mergeDatabase->GetItemDatabase().GetUnit(itemName) : nullptr;
  std::shared_ptr<const MergeItemBase> entry = unit ? unit->GetItemBase(level) : nullptr;
  Tile* tile = GetTileAt(row, col);
  MergeItem* item = nullptr;
  if (!tile) {
    Log::Warning("No  Tile Found");
  } else if (!tile->IsTileFilled()) {
    if ((item = CreateCellItem(unit, entry))) {
      tile->ImmediatelyPlaceItem(item);
      item->SetItemBase(entry);
    }
  } else {
    // The wanted cell is taken, so the item goes to the first empty tile instead. The warning
    // below is logged either way; only the return value tells whether an item was placed.
    if (Tile* empty = GetFirstEmptyTile(); empty && (item = CreateCellItem(unit, entry))) {
      item->SetItemBase(entry);
      empty->ImmediatelyPlaceItem(item);
    }
    Log::Warning("Tile Already Filled At " + CellText(row, col));
  }
  if (saveBoard) SaveBoard();
  return item;
}

MergeItem* MergeBoard::AddItemToStack(const std::string& itemName, int level, bool saveBoard) {
  const MergeItemUnit* unit = mergeDatabase ? mergeDatabase->GetItemDatabase().GetUnit(itemName) : nullptr;
  std::shared_ptr<const MergeItemBase> entry = unit ? unit->GetItemBase(level) : nullptr;
  MergeItem* item = nullptr;
  if (!unit) {
    Log::Warning(itemName + " Unit Not Found");
  } else if (!entry) {
    Log::Warning(itemName + " Item Base Not Found");
  } else if (!(item = CreateItem())) {
    Log::Warning("Item Base Not Found");
  } else {
    // The entry is set before AddToStack, which reads the item's icon and level to redraw the
    // stack. The object stays inactive until ItemStackTapHandler brings it out.
    item->SetItemBase(entry);
    item->gameObject().SetActive(false);
    if (ItemStack* stack = itemStack.Get()) stack->AddToStack(item);
  }
  if (saveBoard) SaveBoard();
  return item;
}

bool MergeBoard::AddGeneratedItem(Vec3 source, const std::string& itemName, int level, bool save) {
  Tile* tile = GetFirstEmptyTile();
  const MergeItemUnit* unit = mergeDatabase ? mergeDatabase->GetItemDatabase().GetUnit(itemName) : nullptr;
  std::shared_ptr<const MergeItemBase> entry = unit ? unit->GetItemBase(level) : nullptr;
  bool placed = false;
  if (!tile) {
    boardFullEvent.Raise();
    Log::Warning("No Empty Tile Found");
  } else if (entry) {
    if (MergeItem* item = CreateItem()) {
      // Set before PlaceItem, so the item starts from its source rather than from wherever the
      // template puts it.
      item->SetPosition(source);
      item->SetItemBase(entry);
      tile->PlaceItem(item);
      placed = true;
    } else {
      Log::Warning("MergeItem Comp Not Found");
    }
  } else {
    Log::Warning(itemName + (unit ? " Item Base Not Found" : " Unit Not Found"));
  }
  // Refreshed before the event, so listeners that query the board already find the new item.
  UpdateItemsInBoard();
  // Raised even when nothing was placed; the return value tells the two cases apart.
  newItemAddedEvent.Raise();
  if (save) SaveBoard();
  return placed;
}

// Places an item that already exists, such as one from the stack, and saves in all cases. On
// failure the item is left as it was, and the caller still has to deal with it.
bool MergeBoard::AddGeneratedItem(Vec3 source, MergeItem* mergeItem) {
  Tile* tile = GetFirstEmptyTile();
  bool placed = false;
  if (!tile) {
    boardFullEvent.Raise();
    Log::Warning("No Empty Tile Found");
  } else if (Tile::IsNull(mergeItem)) {
    Log::Warning("MergeItem Comp Not Found");
  } else {
    mergeItem->SetPosition(source);
    tile->PlaceItem(mergeItem);
    placed = true;
  }
  UpdateItemsInBoard();
  newItemAddedEvent.Raise();
  SaveBoard();
  return placed;
}

void MergeBoard::ItemStackTapHandler() {
  // Checked before RemoveTop, because a popped item with no free tile would be in neither the
  // stack nor the board.
  if (!GetFirstEmptyTile()) {
    Log::Warning("Board is Full");
    stackBlockedEvent.Raise();
    return;
  }
  ItemStack* stack = itemStack.Get();
  MergeItem* item = stack ? stack->RemoveTop() : nullptr;
  if (!item) return;
  item->gameObject().SetActive(true);
  // The item has left the stack by now, so the save inside this call records it once, on its tile.
  AddGeneratedItem(stack->transform().position(), item);
  item->ItemEnabled();
}

// Pass-through events ----------------------------------------------------------------

void MergeBoard::GeneratorOnCooldown() {
  if (generatorCooldownEvent.HasSubscribers()) generatorCooldownEvent.Raise();
}

void MergeBoard::ConsumableResourceUsed(const ConsumableInfo& info) {
  if (consumableResourcesUsedEvent.HasSubscribers()) consumableResourcesUsedEvent.Raise(info);
}

void MergeBoard::AddEnergy(int amount) {
  // Changes no amount itself: without a subscriber the call has no effect.
  if (energyAddEvent.HasSubscribers()) energyAddEvent.Raise(amount);
}

// State snapshot ---------------------------------------------------------------------

void MergeBoard::ReportState(Json& state) const {
  // A flat row-major list that skips grid places without a tile, so readers must use row and col,
  // not the index. An empty tile has a null item.
  Json cells = Json::array();
  for (const auto& row : tileArray) {
    for (const Ref<Tile>& ref : row) {
      const Tile* tile = ref.Get();
      if (!tile) continue;
      Json cell = Json::object();
      cell["row"] = tile->GetRow();
      cell["col"] = tile->GetCol();
      cell["lock"] = LockStateName(*tile);
      cell["item"] = ItemState(tile->GetItemInTile());
      cells.push_back(std::move(cell));
    }
  }
  Json board = Json::object();
  board["rowSize"] = rowSize;
  board["colSize"] = colSize;
  board["cells"] = std::move(cells);
  state["board"] = std::move(board);

  // Listed top first, leaving out entries whose item is gone.
  Json stack = Json::array();
  if (const ItemStack* stackNow = itemStack.Get())
    for (const Ref<MergeItem>& ref : stackNow->itemStack)
      if (const MergeItem* item = ref.Get()) stack.push_back(ItemState(item));
  state["stack"] = std::move(stack);
}
