#include "app/scenes/main_scene.h"

#include <string>
#include <vector>

#include "app/scenes/merge_view_scene.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "widgets/audio_manager.h"
#include "widgets/custom_button.h"
#include "ui/merge_view.h"
#include "ui/view_controller.h"
#include "ui/view_manager.h"

namespace {

using Style = MergeScreenStyle;

// A locked tile hides what it holds behind a dark lid; a half-locked one shows its item
// under frosted glass with a blue rim, waiting for a merge to open it.
constexpr Color kLockedLid{0.26f, 0.24f, 0.38f, 1};
constexpr Color kHalfLockedFrost{0.80f, 0.89f, 1.0f, 0.45f};
constexpr Color kHalfLockedRim{0.33f, 0.50f, 0.88f, 1};
constexpr Color kStackColor{1.0f, 0.70f, 0.28f, 1};
constexpr Color kCooldownShade{0.1f, 0.1f, 0.15f, 0.55f};
constexpr Color kGlowColor{1.0f, 0.95f, 0.6f, 0.5f};
constexpr float kShadowDrop = 8;

// An interface object: a rectangle of `size` whose `pivot` sits at `position` in its parent.
GameObject* Panel(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                  Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* go = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  go->transform().localPosition = {position.x, position.y, 0};
  RectTransform* rect = go->AddComponent<RectTransform>();
  rect->size = size;
  rect->pivot = pivot;
  return go;
}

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
  return Prefab{[size](Scene& scene, Transform* parent) {
    const float side = size * 0.86f;
    GameObject* root = scene.CreateObject("Item", parent);
    root->AddComponent<RectTransform>()->size = {side, side};
    FeedbackPlayer* bounce = root->AddComponent<FeedbackPlayer>();
    bounce->effects = {FeedbackEffect::ScalePunch(0.2f, 0.25f)};
    MergeItem* item = root->AddComponent<MergeItem>();
    item->bounceFeedbackPlayer = bounce;

    // The looping bounce is a pulsing glow behind the picture, shown while it loops.
    // Kept small enough that its pulse stays inside a locked tile's lid.
    const float glowSide = side * 0.92f;
    Image* glow = Cover(scene, "BounceLoop", root, {glowSide, glowSide}, Sprite::RoundedRectangle(glowSide * 0.3f),
                        kGlowColor);
    FeedbackPlayer* loop = glow->gameObject().AddComponent<FeedbackPlayer>();
    loop->effects = {FeedbackEffect::ScalePunch(0.12f, 0.8f)};
    loop->loop = true;
    loop->playOnEnable = true;
    glow->gameObject().SetActive(false);
    item->bounceLoopFeedback = loop;

    Image* sparkle = Cover(scene, "GeneratorEffect", root, {side, side}, Sprite::Named("Ring"), kGlowColor);
    sparkle->gameObject().SetActive(false);
    item->generatorParticleEffect = &sparkle->gameObject();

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
    // A clock face: the faint full dial shows from the start, the fill sweeps over it.
    Cover(scene, "CooldownDial", &cooldownShade->gameObject(), {side * 0.6f, side * 0.6f}, Sprite::Named("Circle"),
          Color::White().WithAlpha(0.25f));
    Image* cooldownFill = Cover(scene, "CooldownFill", &cooldownShade->gameObject(), {side * 0.6f, side * 0.6f},
                                Sprite::Named("Circle"), Color::White().WithAlpha(0.85f));
    cooldownFill->fillMethod = FillMethod::Radial360;
    cooldownFill->SetFillAmount(0);
    cooldownShade->gameObject().SetActive(false);
    item->cooldownObj = &cooldownShade->gameObject();
    item->cooldownImage = cooldownFill;

    Image* frame = Cover(scene, "Selected", root, {size * 0.96f, size * 0.96f}, Sprite::Named("Frame"), Style::kGold);
    frame->sprite.cornerRadius = size * 0.15f;
    item->selectedFrame = &frame->gameObject();
    return root;
  }};
}

// One cell: its hit area on the tile layer, background and highlight, the items' holder,
// then the two lock overlays drawn over any item that rests there.
Tile* BuildTile(Scene& scene, GameObject* boardArea, const TileSetup& setup, float cell) {
  const Vec2 centre{(setup.col + 0.5f) * cell, (setup.row + 0.5f) * cell};
  GameObject* go = Panel(scene, "Tile_" + std::to_string(setup.row) + "_" + std::to_string(setup.col), boardArea,
                         centre, {cell, cell});
  go->layer = MainScene::kTileLayer;
  AddPicture(*go, Sprite::Rectangle(), Color::Clear(), true);
  Tile* tile = go->AddComponent<Tile>();
  tile->rowInd = setup.row;
  tile->colInd = setup.col;
  tile->SetRemoveOnly(setup.isRemoveOnly);

  const Vec2 inner{cell * 0.94f, cell * 0.94f};
  const float corner = cell * 0.14f;
  // A checkerboard keeps rows and columns easy to follow.
  const Color ground = (setup.row + setup.col) % 2 ? Style::kTileDark : Style::kTileLight;
  tile->backgroundImage = Cover(scene, "Background", go, inner, Sprite::RoundedRectangle(corner), ground);
  tile->highlightedImage = Cover(scene, "Highlighted", go, inner, Sprite::RoundedRectangle(corner), Style::kHighlight);
  tile->highlightedImage->gameObject().SetActive(false);
  tile->itemHolder = Panel(scene, "ItemHolder", go, {0, 0}, {cell, cell});

  Image* half = Cover(scene, "HalfLocked", go, inner, Sprite::RoundedRectangle(corner), kHalfLockedFrost);
  Image* rim = Cover(scene, "Rim", &half->gameObject(), inner, Sprite::Named("Frame"), kHalfLockedRim);
  rim->sprite.cornerRadius = corner;
  AddPicture(*Panel(scene, "Chain", &half->gameObject(), {cell * 0.28f, -cell * 0.28f}, {cell * 0.32f, cell * 0.32f}),
             Sprite::Glyph("🔗"), Color::White());
  half->gameObject().SetActive(false);
  tile->halfLocked = &half->gameObject();

  Image* full = Cover(scene, "FullLocked", go, inner, Sprite::RoundedRectangle(corner), kLockedLid);
  Cover(scene, "Lock", &full->gameObject(), {cell * 0.42f, cell * 0.42f}, Sprite::Glyph("🔒"));
  full->gameObject().SetActive(false);
  tile->fullLocked = &full->gameObject();
  return tile;
}

ItemStack* BuildStack(Scene& scene, GameObject* parent) {
  const float size = Style::kStackSize;
  const Vec2 centre = Style::StackCentre();
  AddPicture(*Panel(scene, "ItemStackShadow", parent, centre + Vec2{0, kShadowDrop}, {size, size}),
             Sprite::RoundedRectangle(size * 0.18f), Style::kShadow);
  GameObject* go = Panel(scene, "ItemStack", parent, centre, {size, size});
  AddPicture(*go, Sprite::RoundedRectangle(size * 0.18f), kStackColor, true);
  FeedbackPlayer* press = go->AddComponent<FeedbackPlayer>();
  press->effects = {FeedbackEffect::ScalePunch(-0.1f, 0.15f)};
  CustomButton* button = go->AddComponent<CustomButton>();
  button->onPointerDownFeedback = press;
  ItemStack* stack = go->AddComponent<ItemStack>();
  stack->tapButton = button;
  stack->backgroundImage = Cover(scene, "StackBackground", go, {size * 0.82f, size * 0.82f},
                                 Sprite::RoundedRectangle(size * 0.14f), Style::kPanel);
  stack->topIcon = Cover(scene, "TopIcon", go, {size * 0.62f, size * 0.62f}, Sprite::Glyph(""));
  return stack;
}

}  // namespace

MainSceneObjects BuildMainScene(Scene& scene, const GameContent& content) {
  Scene::BuildScope build(scene);
  const BoardContent& boardContent = content.merge.board;
  MainSceneObjects made;
  made.database = std::make_shared<MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);

  made.canvas = Panel(scene, "Canvas", nullptr, {0, 0}, {MainScene::kCanvasWidth, MainScene::kCanvasHeight}, {0, 0});
  made.view = BuildMergeViewObject(scene, made.canvas);

  const Style::BoardPlacement placed = Style::PlaceBoard(boardContent.rowSize, boardContent.colSize);
  const float cell = placed.cell;
  const Vec2 frameSize = placed.size + Vec2{2, 2} * Style::kBoardFramePadding;
  const Vec2 frameCentre = placed.topLeft + placed.size * 0.5f;
  // Only the shadow's lower edge shows below the frame; a strip keeps the blend small.
  const float frameCorner = cell * 0.2f;
  const Vec2 shadowSize{frameSize.x, 4 * frameCorner};
  AddPicture(*Panel(scene, "BoardFrameShadow", made.view,
                    {frameCentre.x, frameCentre.y + (frameSize.y - shadowSize.y) / 2 + kShadowDrop}, shadowSize),
             Sprite::RoundedRectangle(frameCorner), Style::kShadow);
  AddPicture(*Panel(scene, "BoardFrame", made.view, frameCentre, frameSize), Sprite::RoundedRectangle(frameCorner),
             Style::kWood);
  made.boardArea = Panel(scene, "Board", made.view, placed.topLeft, placed.size, {0, 0});
  std::vector<Tile*> tiles;
  for (const TileSetup& setup : boardContent.tiles) tiles.push_back(BuildTile(scene, made.boardArea, setup, cell));

  made.stack = BuildStack(scene, made.view);

  made.energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
  made.energy->maxEnergy = boardContent.energy.maxEnergy;
  made.energy->restoreDuration = boardContent.energy.restoreDuration;
  made.energy->energyUsagePerLevel = boardContent.energy.energyUsagePerLevel;

  made.board = scene.CreateObject("MergeBoard")->AddComponent<MergeBoard>();
  made.board->boardParent = made.boardArea;
  made.board->mergeItemTemplate = ItemTemplate(cell);
  made.board->mergeDatabase = made.database;
  made.board->itemStack = made.stack;
  made.board->SetBoardContent(boardContent, std::move(tiles));

  FeedbackPlayer* mergeJolt = made.boardArea->AddComponent<FeedbackPlayer>();
  mergeJolt->effects = {FeedbackEffect::Shake(4, 30, 0.15f), FeedbackEffect::HapticPulse(0.05f)};
  made.input = scene.CreateObject("MergeInput")->AddComponent<MergeInput>();
  made.input->tileLayerMask = 1u << MainScene::kTileLayer;
  made.input->mergeDatabase = made.database;
  made.input->mergeFeedback = mergeJolt;

  made.tasks = BuildMergeTasks(scene, {.canvas = made.view,
                                       .board = made.board,
                                       .input = made.input,
                                       .energy = made.energy,
                                       .database = made.database,
                                       .baseStats = boardContent.baseStats,
                                       .cardsCentre = Style::CardsCentre(),
                                       .statsCentre = Style::StatPanelCentre()});
  made.mergeView = BuildMergeView(scene, made.view, made.tasks.statPanel);

  // Dragged items ride on a layer above everything else of the screen.
  made.input->heldItemHolder = Panel(scene, "HeldItems", made.view, {0, 0}, {0, 0}, {0, 0});

  made.viewController = scene.CreateObject("ViewController")
                            ->AddComponent<ViewController>(Ref<View>(made.mergeView),
                                                           std::vector<Ref<View>>{made.mergeView});
  // The board is on screen from the start, so its music starts with the first frame.
  made.audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(content.sounds);
  made.audio->Invoke([audio = made.audio] { audio->Play("MergeBackground"); }, 0);
  // After the merge side, so that the first level's character already has the replayed stats.
  made.battle = BuildBattleScene(scene, content.battle);

  // Made last, the hub has its first frame after everyone else's: the board is loaded, the
  // energy caught up and the completed tasks replayed, so the stats it shows first are final.
  made.viewManager = scene.CreateObject("ViewManager")->AddComponent<ViewManager>();
  ViewManager& hub = *made.viewManager;
  hub.viewController = made.viewController;
  hub.characterSetup = made.tasks.characterSetup;
  hub.mergeInput = made.input;
  hub.mergeSystem = made.tasks.mergeSystem;
  hub.mergeBoard = made.board;
  return made;
}
