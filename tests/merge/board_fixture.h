#pragma once
// A small merge board built in code over a tiny catalogue, for the board and item tests.
//
// Catalogue: "Gem" 1-3 and "Rock" 1 (type "Resource"), "Spring" 1-2 (generators of Gem 1),
// "Chest" 1 (a chest), "Battery" 1 (a consumable of 3 energy). Tiles are 100 units wide,
// cell (r, c) centred at (100 + 100 c, 100 + 100 r); the stack sits at (100, 900).

#include <memory>
#include <string>
#include <vector>

#include "catalogue/board_content.h"
#include "catalogue/merge_database.h"
#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "harness.h"
#include "merge/merge_board.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/io/save_manager.h"
#include "widgets/custom_button.h"

namespace board_test {

inline constexpr int kSceneIndex = 2;

inline std::shared_ptr<MergeItemBase> Entry(const std::string& chain, int level, const std::string& type,
                                            const std::string& icon) {
  auto entry = std::make_shared<MergeItemBase>();
  entry->mergeItemName = chain;
  entry->mergeItemType = type;
  entry->level = level;
  entry->icon = icon;
  return entry;
}

inline MergeItemUnit Chain(const std::string& name, std::vector<std::shared_ptr<MergeItemBase>> entries) {
  MergeItemUnit unit;
  unit.name = name;
  unit.list.assign(entries.begin(), entries.end());
  return unit;
}

inline std::shared_ptr<const MergeDatabase> TinyDatabase() {
  MergeItemDatabase items;
  items.unitList.push_back(Chain("Gem", {Entry("Gem", 1, "Resource", "🔹"), Entry("Gem", 2, "Resource", "🔷"),
                                         Entry("Gem", 3, "Resource", "💎")}));
  items.unitList.push_back(Chain("Rock", {Entry("Rock", 1, "Resource", "🪨")}));
  std::vector<std::shared_ptr<MergeItemBase>> springs;
  for (int level : {1, 2}) {
    auto spring = Entry("Spring", level, "Generator", "⛲");
    spring->bottomRightIcon = "⚡";
    spring->components.push_back(
        std::make_shared<MergeItemGeneratorBase>(std::vector<ItemProbPair>{{"Gem", 1, 1.0f}}, 3 * level, 1000.0f));
    springs.push_back(spring);
  }
  items.unitList.push_back(Chain("Spring", springs));
  auto chest = Entry("Chest", 1, "Chest", "🎁");
  chest->bottomLeftIcon = "🔒";
  chest->components.push_back(std::make_shared<MergeItemLimitedGeneratorBase>());
  items.unitList.push_back(Chain("Chest", {chest}));
  auto battery = Entry("Battery", 1, "Energy", "🔋");
  battery->components.push_back(std::make_shared<MergeItemConsumableBase>(3));
  items.unitList.push_back(Chain("Battery", {battery}));
  return std::make_shared<MergeDatabase>(std::move(items), MergeTaskDatabase{});
}

/// The catalogue entry of a chain and level (which must exist).
inline std::shared_ptr<const MergeItemBase> EntryOf(const MergeDatabase& db, const std::string& chain, int level) {
  return db.GetItemDatabase().GetUnit(chain)->GetItemBase(level);
}

/// A rows x cols board with every cell unlocked and nothing on it.
inline BoardContent OpenBoard(int rows, int cols) {
  BoardContent content;
  content.rowSize = rows;
  content.colSize = cols;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      content.tiles.push_back({r, c, false});
      content.unlockedTiles.push_back({r, c});
    }
  return content;
}

inline Vec2 CellCentre(int row, int col) { return {100.0f + 100 * col, 100.0f + 100 * row}; }
inline Vec2 StackCentre() { return {100, 900}; }

inline Image* AddImage(Scene& scene, const std::string& name, Transform* parent, Vec2 size) {
  GameObject* go = scene.CreateObject(name, parent);
  go->AddComponent<RectTransform>()->size = size;
  return go->AddComponent<Image>();
}

/// The item template: picture, badges, selection frame and cooldown display.
inline Prefab ItemTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("Item", parent);
    root->AddComponent<RectTransform>()->size = {90, 90};
    Image* picture = root->AddComponent<Image>();
    picture->raycastTarget = false;
    MergeItem* item = root->AddComponent<MergeItem>();
    item->itemImage = picture;
    item->bottomLeftImage = AddImage(scene, "BottomLeft", &root->transform(), {30, 30});
    item->bottomRightImage = AddImage(scene, "BottomRight", &root->transform(), {30, 30});
    Image* frame = AddImage(scene, "Selected", &root->transform(), {96, 96});
    item->selectedFrame = &frame->gameObject();
    Image* cooldown = AddImage(scene, "Cooldown", &root->transform(), {90, 90});
    item->cooldownImage = cooldown;
    item->cooldownObj = &cooldown->gameObject();
    GameObject* readyIn = scene.CreateObject("ReadyIn", &cooldown->transform());
    item->cooldownLabel = readyIn->AddComponent<Text>();
    cooldown->gameObject().SetActive(false);
    Image* charges = AddImage(scene, "Charges", &root->transform(), {40, 20});
    item->chargesObj = &charges->gameObject();
    item->chargesLabel = scene.CreateObject("Count", &charges->transform())->AddComponent<Text>();
    return root;
  }};
}

struct BuiltBoard {
  MergeBoard* board = nullptr;
  ItemStack* stack = nullptr;
  std::vector<Tile*> tiles;
  int cols = 0;

  Tile* At(int row, int col) const { return tiles[row * cols + col]; }
};

/// Tiles with their images and overlays, the stack with its button, and the board (a
/// `BoardKind`, the standard board unless a variant is asked for).
template <class BoardKind = MergeBoard>
BuiltBoard BuildBoard(Scene& scene, const BoardContent& content, std::shared_ptr<const MergeDatabase> db) {
  Scene::BuildScope build(scene);
  BuiltBoard built;
  built.cols = content.colSize;
  GameObject* area = scene.CreateObject("Board");
  area->AddComponent<RectTransform>()->size = {1080, 1080};
  for (const TileSetup& setup : content.tiles) {
    GameObject* go = scene.CreateObject("Tile_" + std::to_string(setup.row) + "_" + std::to_string(setup.col),
                                        &area->transform());
    const Vec2 centre = CellCentre(setup.row, setup.col);
    go->transform().localPosition = {centre.x, centre.y, 0};
    go->AddComponent<RectTransform>()->size = {100, 100};
    Tile* tile = go->AddComponent<Tile>();
    tile->rowInd = setup.row;
    tile->colInd = setup.col;
    tile->SetRemoveOnly(setup.isRemoveOnly);
    tile->backgroundImage = AddImage(scene, "Background", &go->transform(), {100, 100});
    tile->highlightedImage = AddImage(scene, "Highlighted", &go->transform(), {100, 100});
    tile->highlightedImage->gameObject().SetActive(false);
    tile->itemHolder = scene.CreateObject("ItemHolder", &go->transform());
    tile->halfLocked = &AddImage(scene, "HalfLocked", &go->transform(), {100, 100})->gameObject();
    tile->fullLocked = &AddImage(scene, "FullLocked", &go->transform(), {100, 100})->gameObject();
    tile->halfLocked->SetActive(false);
    built.tiles.push_back(tile);
  }

  GameObject* stackObject = scene.CreateObject("ItemStack");
  stackObject->transform().localPosition = {StackCentre().x, StackCentre().y, 0};
  stackObject->AddComponent<RectTransform>()->size = {100, 100};
  stackObject->AddComponent<Image>();
  CustomButton* button = stackObject->AddComponent<CustomButton>();
  built.stack = stackObject->AddComponent<ItemStack>();
  built.stack->tapButton = button;
  built.stack->backgroundImage = AddImage(scene, "StackBackground", &stackObject->transform(), {100, 100});
  built.stack->topIcon = AddImage(scene, "TopIcon", &stackObject->transform(), {80, 80});

  GameObject* boardObject = scene.CreateObject("MergeBoard");
  built.board = boardObject->AddComponent<BoardKind>();
  built.board->boardParent = area;
  built.board->mergeItemTemplate = ItemTemplate();
  built.board->mergeDatabase = std::move(db);
  built.board->itemStack = built.stack;
  built.board->SetBoardContent(content, built.tiles);
  return built;
}

/// A harness whose scene 2 is a test board; Launch() loads it afresh, as a new start of
/// the game would, over the same data folder.
struct BoardHarness : Harness {
  BoardContent content;
  std::shared_ptr<const MergeDatabase> db = TinyDatabase();
  BuiltBoard built;

  explicit BoardHarness(BoardContent boardContent) : content(std::move(boardContent)) {
    engine.scenes().Register(kSceneIndex, "Board", [this](Scene& scene) { built = BuildBoard(scene, content, db); });
  }

  /// Builds the board and runs its first frame.
  BuiltBoard& Launch() {
    engine.scenes().LoadNow(kSceneIndex);
    Step();
    return built;
  }

  MergeBoard& board() { return *built.board; }
  ItemStack& stack() { return *built.stack; }
  Tile* At(int row, int col) { return built.At(row, col); }

  std::string SavedText() { return storage.ReadAll(MergeBoard::saveFileName).value_or(""); }
  Json SavedJson() { return Json::parse(SavedText(), nullptr, false); }
  Json State() {
    Json state = Json::object();
    built.board->ReportState(state);
    return state;
  }
};

/// "chain level" of every item on the stack, top first.
inline std::vector<std::string> StackNames(const ItemStack& stack) {
  std::vector<std::string> names;
  for (const Ref<MergeItem>& item : stack.itemStack)
    names.push_back(item ? item->GetItemName() + " " + std::to_string(item->GetItemLevel()) : "absent");
  return names;
}

/// "chain level" of every item record of Board.data in `storage`, in file order.
inline std::vector<std::string> SavedItems(const Storage& storage) {
  const Json board = Json::parse(storage.ReadAll(MergeBoard::saveFileName).value_or(""), nullptr, false);
  std::vector<std::string> items;
  for (const Json& item : board.value("itemSaveObjs", Json::array()))
    items.push_back(item.value("itemName", "") + " " + std::to_string(item.value("itemLevel", 0)));
  return items;
}

/// "chain level" of the item on a tile, or "" when it is empty.
inline std::string ItemOn(const Tile* tile) {
  const MergeItem* item = tile->GetItemInTile();
  return item ? item->GetItemName() + " " + std::to_string(item->GetItemLevel()) : "";
}

}  // namespace board_test
