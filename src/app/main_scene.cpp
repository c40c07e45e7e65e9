/*
 * Composes the main scene's object tree in code and wires its components together through their
 * fields. BuildMainScene goes from the database and canvas to the board area with its tiles, then
 * the stack, energy, board, input, tasks and sound, because later parts are given pointers to
 * earlier ones. One cell size, worked out from the column count, sets the scale of the tiles and
 * the items. Items themselves are not made here: the board receives a template whose function
 * builds one when called.
 */
#include "app/main_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/feedback_player.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "ui/audio_manager.h"
#include "ui/custom_button.h"

namespace {

// Canvas units, with y growing downwards: a larger y is lower on the screen.
constexpr float kSideMargin = 20;
constexpr float kBoardTop = 380;
constexpr float kStackGap = 60;
constexpr float kStackSize = 160;

constexpr Color kTileColor{0.95f, 0.90f, 0.80f, 1};
constexpr Color kHighlightColor{0.62f, 0.90f, 0.55f, 1};
constexpr Color kBoardColor{0.55f, 0.42f, 0.32f, 1};
// The alpha decides how much of a resting item shows through: most of it at 0.35, very little at
// 0.85.
constexpr Color kHalfLockedShade{0.15f, 0.15f, 0.25f, 0.35f};
constexpr Color kLockedShade{0.12f, 0.12f, 0.20f, 0.85f};
constexpr Color kStackColor{0.98f, 0.80f, 0.40f, 1};
constexpr Color kSelectedColor{1.0f, 0.85f, 0.1f, 1};
constexpr Color kCooldownShade{0.1f, 0.1f, 0.15f, 0.55f};
constexpr Color kGlowColor{1.0f, 0.95f, 0.6f, 0.5f};

// An interface object: a rectangle of `size` whose `pivot` sits at `position` in its parent.
GameObject* Panel(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                  Vec2 pivot = {0.5f, 0.5f}) {
  // A null parent makes a root of the scene, as for the canvas. The pivot is a share of the size:
  // {0, 0} puts the top left corner at `position`, {0.5, 0.5} the middle, so a child at {0, 0} of
  // a centred panel is centred on it.
  GameObject* go = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  go->transform().localPosition = {position.x, position.y, 0};
  RectTransform* rect = go->AddComponent<RectTransform>();
  rect->size = size;
  rect->pivot = pivot;
  return go;
}

// Pictures leave the pointer alone unless asked to catch it, so decorations laid over a tile or
// the stack do not take the presses meant for it.
Image* AddPicture(GameObject& go, Sprite sprite, Color color, bool catchesPointer = false) {
  Image* image = go.AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = catchesPointer;
  return image;
}

// A child covering its parent, showing `sprite`.
Image* Cover(Scene& scene, const std::string& name, GameObject* parent, Vec2 size, Sprite sprite,
             Color color = Color::White()) {
  return AddPicture(*Panel(scene, name, parent, {0, 0}, size), std::move(sprite), color);
}

// The template of every board item; `size` is the side of one cell.
Prefab ItemTemplate(float size) {
  // `size` is captured by value because the board keeps the template after this call has returned;
  // a reference would dangle.
  return Prefab{[size](Scene& scene, Transform* parent) {
    const float side = size * 0.86f;
    GameObject* root = scene.CreateObject("Item", parent);
    root->AddComponent<RectTransform>()->size = {side, side};
    FeedbackPlayer* bounce = root->AddComponent<FeedbackPlayer>();
    bounce->effects = {FeedbackEffect::ScalePunch(0.2f, 0.25f)};
    MergeItem* item = root->AddComponent<MergeItem>();
    item->bounceFeedbackPlayer = bounce;

    // The looping bounce is a pulsing glow behind the picture, shown while it loops.
    Image* glow = Cover(scene, "BounceLoop", root, {side, side}, Sprite::RoundedRectangle(side * 0.3f), kGlowColor);
    FeedbackPlayer* loop = glow->gameObject().AddComponent<FeedbackPlayer>();
    loop->effects = {FeedbackEffect::ScalePunch(0.12f, 0.8f)};
    loop->loop = true;
    loop->playOnEnable = true;
    // Starts hidden: with playOnEnable set, switching the object on is what starts the loop.
    glow->gameObject().SetActive(false);
    item->bounceLoopFeedback = loop;

    Image* sparkle = Cover(scene, "GeneratorEffect", root, {side, side}, Sprite::Named("Ring"), kGlowColor);
    sparkle->gameObject().SetActive(false);
    item->generatorParticleEffect = &sparkle->gameObject();

    // Children made later are drawn over earlier ones, so the glow and the ring stay behind the
    // icon, while the badges, the cooldown and the frame lie in front. Keep this order when adding
    // a part.
    item->itemImage = Cover(scene, "Icon", root, {side * 0.9f, side * 0.9f}, Sprite::Glyph(""));
    const float badge = side * 0.34f;
    item->bottomLeftImage =
        AddPicture(*Panel(scene, "BottomLeft", root, {-side * 0.34f, side * 0.34f}, {badge, badge}), Sprite::Glyph(""),
                   Color::White());
    item->bottomRightImage =
        AddPicture(*Panel(scene, "BottomRight", root, {side * 0.34f, side * 0.34f}, {badge, badge}), Sprite::Glyph(""),
                   Color::White());

    Image* cooldownShade = Cover(scene, "Cooldown", root, {side, side}, Sprite::RoundedRectangle(side * 0.15f),
                                 kCooldownShade);
    Image* cooldownFill = Cover(scene, "CooldownFill", &cooldownShade->gameObject(), {side * 0.6f, side * 0.6f},
                                Sprite::Named("Circle"), Color::White().WithAlpha(0.7f));
    cooldownFill->fillMethod = FillMethod::Radial360;
    cooldownFill->SetFillAmount(0);
    cooldownShade->gameObject().SetActive(false);
    // The fill is a child of the shade, so switching the shade on or off shows or hides both; the
    // item gets the fill separately to set its amount.
    item->cooldownObj = &cooldownShade->gameObject();
    item->cooldownImage = cooldownFill;

    // Wider than the item so that it surrounds it: in a cell of 100 the frame is 96 and the item
    // 86.
    Image* frame = Cover(scene, "Selected", root, {size * 0.96f, size * 0.96f}, Sprite::Named("Frame"), kSelectedColor);
    frame->sprite.cornerRadius = size * 0.15f;
    item->selectedFrame = &frame->gameObject();
    return root;
  }};
}

// One cell: its hit area on the tile layer, background and highlight, the items' holder,
// then the two lock overlays drawn over any item that rests there.
Tile* BuildTile(Scene& scene, GameObject* boardArea, const TileSetup& setup, float cell) {
  // Measured from the board area's top left corner, its pivot: with cells of 100, row 2 and column
  // 3 give {350, 250}.
  const Vec2 centre{(setup.col + 0.5f) * cell, (setup.row + 0.5f) * cell};
  GameObject* go = Panel(scene, "Tile_" + std::to_string(setup.row) + "_" + std::to_string(setup.col), boardArea,
                         centre, {cell, cell});
  // The input's layer mask holds this layer alone, so a tile must be on it to be looked for under
  // the pointer.
  go->layer = MainScene::kTileLayer;
  // Invisible, yet it catches the pointer over the whole cell, including the margin that the
  // smaller background leaves, so there is no dead strip between neighbours.
  AddPicture(*go, Sprite::Rectangle(), Color::Clear(), true);
  Tile* tile = go->AddComponent<Tile>();
  tile->rowInd = setup.row;
  tile->colInd = setup.col;
  tile->SetRemoveOnly(setup.isRemoveOnly);

  const Vec2 inner{cell * 0.94f, cell * 0.94f};
  const float corner = cell * 0.12f;
  tile->backgroundImage = Cover(scene, "Background", go, inner, Sprite::RoundedRectangle(corner), kTileColor);
  tile->highlightedImage = Cover(scene, "Highlighted", go, inner, Sprite::RoundedRectangle(corner), kHighlightColor);
  tile->highlightedImage->gameObject().SetActive(false);
  tile->itemHolder = Panel(scene, "ItemHolder", go, {0, 0}, {cell, cell});

  Image* half = Cover(scene, "HalfLocked", go, inner, Sprite::RoundedRectangle(corner), kHalfLockedShade);
  AddPicture(*Panel(scene, "Chain", &half->gameObject(), {cell * 0.3f, -cell * 0.3f}, {cell * 0.3f, cell * 0.3f}),
             Sprite::Glyph("🔗"), Color::White());
  // The chain here and the lock below are children of their overlays, so they appear and vanish
  // with them.
  half->gameObject().SetActive(false);
  tile->halfLocked = &half->gameObject();

  Image* full = Cover(scene, "FullLocked", go, inner, Sprite::RoundedRectangle(corner), kLockedShade);
  Cover(scene, "Lock", &full->gameObject(), {cell * 0.45f, cell * 0.45f}, Sprite::Glyph("🔒"));
  full->gameObject().SetActive(false);
  tile->fullLocked = &full->gameObject();
  return tile;
}

ItemStack* BuildStack(Scene& scene, GameObject* canvas, Vec2 centre) {
  GameObject* go = Panel(scene, "ItemStack", canvas, centre, {kStackSize, kStackSize});
  // This picture takes the presses for the whole square; the two covers added below do not catch
  // the pointer.
  AddPicture(*go, Sprite::RoundedRectangle(kStackSize * 0.2f), kStackColor, true);
  FeedbackPlayer* press = go->AddComponent<FeedbackPlayer>();
  press->effects = {FeedbackEffect::ScalePunch(-0.1f, 0.15f)};
  CustomButton* button = go->AddComponent<CustomButton>();
  button->onPointerDownFeedback = press;
  ItemStack* stack = go->AddComponent<ItemStack>();
  stack->tapButton = button;
  stack->backgroundImage = Cover(scene, "StackBackground", go, {kStackSize * 0.86f, kStackSize * 0.86f},
                                 Sprite::RoundedRectangle(kStackSize * 0.16f), kTileColor);
  stack->topIcon = Cover(scene, "TopIcon", go, {kStackSize * 0.7f, kStackSize * 0.7f}, Sprite::Glyph(""));
  return stack;
}

}  // namespace

MainSceneObjects BuildMainScene(Scene& scene, const GameContent& content) {
  // Lives until the function returns, so the fields set after each AddComponent still fall within
  // the one build.
  Scene::BuildScope build(scene);
  const BoardContent& boardContent = content.merge.board;
  MainSceneObjects made;
  // The board, the input and the tasks are all given this same database, not copies of it.
  made.database = std::make_shared<MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);

  // With its top left corner at the origin, the positions of its direct children are plain canvas
  // coordinates.
  made.canvas = Panel(scene, "Canvas", nullptr, {0, 0}, {MainScene::kCanvasWidth, MainScene::kCanvasHeight}, {0, 0});

  // Zero columns would make the cell size a division by zero, and zero rows a board without
  // height; both count as 1.
  const int cols = std::max(boardContent.colSize, 1), rows = std::max(boardContent.rowSize, 1);
  // On a canvas 1000 wide, 8 columns would get (1000 - 40) / 8 = 120 each, or kMaxCellSize if that
  // is less. Rows play no part: more of them make the board taller and push the stack down.
  const float cell = std::min(MainScene::kMaxCellSize, (MainScene::kCanvasWidth - 2 * kSideMargin) / cols);
  const Vec2 boardSize{cell * cols, cell * rows};
  // The pivot is the middle of the top edge, so starting 12 higher and being 24 larger each way
  // leaves a rim of 12 on all sides.
  GameObject* frame = Panel(scene, "BoardFrame", made.canvas, {MainScene::kCanvasWidth / 2, kBoardTop - 12},
                            {boardSize.x + 24, boardSize.y + 24}, {0.5f, 0});
  AddPicture(*frame, Sprite::RoundedRectangle(cell * 0.2f), kBoardColor);
  made.boardArea = Panel(scene, "Board", made.canvas, {(MainScene::kCanvasWidth - boardSize.x) / 2, kBoardTop},
                         boardSize, {0, 0});
  std::vector<Tile*> tiles;
  // A cell the content does not list gets no tile; a tile's place comes from its own row and
  // column, not from its position in the list.
  for (const TileSetup& setup : boardContent.tiles) tiles.push_back(BuildTile(scene, made.boardArea, setup, cell));

  // For a board 700 high the centre is at 380 + 700 + 60 + 80 = 1220.
  made.stack = BuildStack(scene, made.canvas,
                          {MainScene::kCanvasWidth / 2, kBoardTop + boardSize.y + kStackGap + kStackSize / 2});

  made.energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
  made.energy->maxEnergy = boardContent.energy.maxEnergy;
  made.energy->restoreDuration = boardContent.energy.restoreDuration;
  made.energy->energyUsagePerLevel = boardContent.energy.energyUsagePerLevel;

  made.board = scene.CreateObject("MergeBoard")->AddComponent<MergeBoard>();
  made.board->boardParent = made.boardArea;
  made.board->mergeItemTemplate = ItemTemplate(cell);
  made.board->mergeDatabase = made.database;
  made.board->itemStack = made.stack;
  // Comes after the board has its parent, template, database and stack. The tile list is moved
  // away, so `tiles` must not be read below.
  made.board->SetBoardContent(boardContent, std::move(tiles));

  // Dragged items ride on a layer above the board and the stack.
  GameObject* heldItems = Panel(scene, "HeldItems", made.canvas, {0, 0}, {0, 0}, {0, 0});
  // Sits on the board area, the parent of the tiles; the stack and the held items are outside it.
  FeedbackPlayer* mergeJolt = made.boardArea->AddComponent<FeedbackPlayer>();
  mergeJolt->effects = {FeedbackEffect::Shake(4, 30, 0.15f), FeedbackEffect::HapticPulse(0.05f)};
  made.input = scene.CreateObject("MergeInput")->AddComponent<MergeInput>();
  // A mask has one bit per layer: layer 3, for instance, would give 8.
  made.input->tileLayerMask = 1u << MainScene::kTileLayer;
  made.input->mergeDatabase = made.database;
  // The holder lies at the canvas origin, so local positions in it equal canvas positions.
  made.input->heldItemHolder = heldItems;
  made.input->mergeFeedback = mergeJolt;

  // Read back from the stack so that the stat panel stays level with it wherever the board's
  // height puts it.
  const float stackY = made.stack->transform().localPosition.y;
  // The cards end 22 above the board, which is 10 clear of its frame, and the stat panel starts 20
  // to the right of the stack.
  made.tasks = BuildMergeTasks(
      scene, {.canvas = made.canvas,
              .board = made.board,
              .input = made.input,
              .energy = made.energy,
              .database = made.database,
              .baseStats = boardContent.baseStats,
              .cardsCentre = {MainScene::kCanvasWidth / 2, kBoardTop - 22 - MergeTasksScene::kCardHeight / 2},
              .statsCentre = {MainScene::kCanvasWidth / 2 + kStackSize / 2 + 20 + MergeTasksScene::kStatPanelWidth / 2,
                              stackY}});

  // The board is on screen from the start, so its music starts with the first frame.
  made.audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(content.sounds);
  // Put off by an Invoke with no delay because the scene is still being built here. The pointer is
  // captured by value, as the local `made` may be gone when the call runs.
  made.audio->Invoke([audio = made.audio] { audio->Play("MergeBackground"); }, 0);
  return made;
}
