/*
 * Builds the board side of the merge screen: frame, tiles and item stack under the given view, and
 * the energy, board and input components on scene objects of their own. Sizes flow from one
 * number, the cell side that PlaceBoard works out from the rows and columns; tiles and the item
 * template are measured in shares of it. The board receives the tiles and a template for making
 * items later, so items are not built here. Children are made back to front, and parts that depend
 * on state mostly start inactive, with a reference kept by their item or tile.
 */
#include "app/scenes/merge_board_scene.h"

#include <string>
#include <vector>

#include "app/scenes/level_badge_builder.h"
#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "merge/energy_manager.h"
#include "merge/item_stack.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/ui/feedback_player.h"
#include "widgets/custom_button.h"

namespace {

using Style = MergeScreenStyle;

// The template of every board item; `cell` is the side of one cell.
Prefab ItemTemplate(float cell, const std::shared_ptr<const MergeDatabase>& database) {
  // The function outlives this call, as the board keeps it to make items later. So it captures the
  // cell by value and its own copy of the shared pointer, which keeps the database alive, and
  // makes a fresh builder for the scene it is given.
  return Prefab{[cell, database](Scene& scene, Transform* parent) {
    using Look = Style::Item;
    UiBuilder ui(scene);
    // Most parts below are shares of this side around the root's centre, so an item keeps its
    // proportions on boards with other cell sizes.
    const float side = cell * Look::kSideShare;
    GameObject* root = ui.TemplateRoot("Item", parent, {side, side});
    FeedbackPlayer* bounce = ui.Bounce(*root, Look::kBounce);
    MergeItem* item = root->AddComponent<MergeItem>();
    item->bounceFeedbackPlayer = bounce;

    // Made first so that it lies beneath the item's other pictures; y grows downwards, so the
    // positive offset drops it below the item.
    Image* lift = ui.Picture("LiftShadow", root, {0, side * Look::kLiftShadowDropShare}, Look::kLiftShadowShare * side,
                             Sprite::Named("Circle"), Look::kLiftShadow);
    lift->gameObject().SetActive(false);
    item->liftShadow = &lift->gameObject();

    const float glowSide = side * Look::kGlowShare;
    Image* glow = ui.Picture("BounceLoop", root, {0, 0}, {glowSide, glowSide},
                             Sprite::RoundedRectangle(glowSide * Look::kGlowCornerShare), Look::kGlow);
    FeedbackPlayer* loop = ui.Bounce(glow->gameObject(), Look::kGlowPulse);
    // The pulse repeats and starts on enabling, so switching the glow object on is enough to run
    // it. That is why the object is left inactive here.
    loop->loop = true;
    loop->playOnEnable = true;
    glow->gameObject().SetActive(false);
    item->bounceLoopFeedback = loop;

    Image* sparkle = ui.Picture("GeneratorEffect", root, {0, 0}, {side, side}, Sprite::Named("Ring"), Look::kGlow);
    sparkle->gameObject().SetActive(false);
    item->generatorParticleEffect = &sparkle->gameObject();

    const float icon = side * Look::kIconShare;
    item->itemImage = ui.Picture("Icon", root, {0, 0}, {icon, icon}, Sprite::Glyph(""));
    const float badge = side * Look::kBadgeShare, badgeOffset = side * Look::kBadgeOffsetShare;
    // Mirrored around the centre: negative x is left, and the shared positive y puts both pictures
    // in the lower half.
    item->bottomLeftImage =
        ui.Picture("BottomLeft", root, {-badgeOffset, badgeOffset}, {badge, badge}, Sprite::Glyph(""));
    item->bottomRightImage =
        ui.Picture("BottomRight", root, {badgeOffset, badgeOffset}, {badge, badge}, Sprite::Glyph(""));
    const float level = side * Style::LevelMark::kItemShare;
    item->levelBadge = BuildLevelBadge(ui, root, LevelBadgeCorner(side, level, {-1, -1}), level, database);

    const float chargesHeight = side * Look::kChargesHeightShare, chargesWidth = side * Look::kChargesWidthShare;
    // Sits inside the bottom left corner. With side 100 and a pill 40 by 20 the centre is {-30,
    // 40}, so the pill spans x -50 to -10 and y 30 to 50.
    Image* charges = ui.Picture("Charges", root, {(chargesWidth - side) / 2, (side - chargesHeight) / 2},
                                {chargesWidth, chargesHeight}, Sprite::RoundedRectangle(chargesHeight / 2),
                                Look::kChargesPill);
    item->chargesLabel = ui.Label("Count", &charges->gameObject(), {0, 0}, {chargesWidth, chargesHeight},
                                  {side * Look::kChargesTextShare, true, Style::kNavy});
    charges->gameObject().SetActive(false);
    item->chargesObj = &charges->gameObject();

    Image* cooldownShade = ui.Picture("Cooldown", root, {0, 0}, {side, side},
                                      Sprite::RoundedRectangle(side * Look::kCooldownCornerShare), Look::kCooldownShade);
    const float dial = side * Look::kDialShare, dialBack = side * Look::kDialBack;
    // The top right corner, the mirror of the charges pill: side 100 with a 30 wide backing gives
    // {35, -35}. Backing, dial and fill share this centre, so they stay concentric.
    const Vec2 dialCentre{(side - dialBack) / 2, (dialBack - side) / 2};
    ui.Picture("DialBack", &cooldownShade->gameObject(), dialCentre, {dialBack, dialBack}, Sprite::Named("Circle"),
               Look::kDialBackColor);
    ui.Picture("CooldownDial", &cooldownShade->gameObject(), dialCentre, {dial, dial}, Sprite::Named("Circle"),
               Color::White().WithAlpha(Look::kDialAlpha));
    // Same size as the dial and drawn over it; the radial fill uncovers it around the circle,
    // starting from nothing at 0.
    Image* cooldownFill = ui.Picture("CooldownFill", &cooldownShade->gameObject(), dialCentre, {dial, dial},
                                     Sprite::Named("Circle"), Color::White().WithAlpha(Look::kDialFillAlpha));
    cooldownFill->fillMethod = FillMethod::Radial360;
    cooldownFill->SetFillAmount(0);
    const float strip = side * Look::kReadyStripShare;
    Image* ready = ui.Picture("ReadyStrip", &cooldownShade->gameObject(), {0, (side - strip) / 2}, {side, strip},
                              Sprite::RoundedRectangle(side * Look::kCooldownCornerShare), Look::kReadyStrip);
    item->cooldownLabel = ui.Label("ReadyIn", &ready->gameObject(), {0, 0}, {side, strip},
                                   {side * Look::kReadyTextShare, true, Look::kReadyInk});
    // The dial, the strip and its label are children of the shade, so this one switch hides or
    // shows the whole cooldown display.
    cooldownShade->gameObject().SetActive(false);
    item->cooldownObj = &cooldownShade->gameObject();
    item->cooldownImage = cooldownFill;

    // Measured from the cell, not from the item's smaller side, so the frame follows the tile's
    // outline.
    const float selected = cell * Look::kSelectedShareOfCell;
    Image* frame = ui.Picture("Selected", root, {0, 0}, {selected, selected}, Sprite::Named("Frame"), Style::kGold);
    frame->sprite.cornerRadius = cell * Look::kSelectedCornerShareOfCell;
    item->selectedFrame = &frame->gameObject();
    return root;
  }};
}

// One cell: its hit area on the tile layer, background and highlight, the items' holder,
// then the two lock overlays drawn over any item that rests there.
Tile* BuildTile(UiBuilder& ui, GameObject* boardArea, const TileSetup& setup, float cell) {
  using Look = Style::Tile;
  // Centres count from the board's top left corner, and the half moves from a cell's edge to its
  // middle: column 2, row 0 with cell 100 gives {250, 50}.
  const Vec2 centre{(setup.col + 0.5f) * cell, (setup.row + 0.5f) * cell};
  GameObject* go = ui.Panel("Tile_" + std::to_string(setup.row) + "_" + std::to_string(setup.col), boardArea, centre,
                            {cell, cell});
  // Must stay the layer that BuildMergeBoard puts in the input's mask, or pointer lookups would
  // miss the tiles.
  go->layer = MergeBoardScene::kTileLayer;
  // Invisible but hit by raycasts, and as large as the cell, so the gaps between the smaller
  // visible backgrounds belong to a tile too.
  ui.AddPicture(*go, Sprite::Rectangle(), Color::Clear(), true);
  Tile* tile = go->AddComponent<Tile>();
  tile->rowInd = setup.row;
  tile->colInd = setup.col;
  tile->SetRemoveOnly(setup.isRemoveOnly);

  const Vec2 inner{cell * Look::kInnerShare, cell * Look::kInnerShare};
  const float corner = cell * Look::kCornerShare;
  // A checkerboard keeps rows and columns easy to follow.
  const Color ground = (setup.row + setup.col) % 2 ? Look::kDark : Look::kLight;
  tile->backgroundImage = ui.Picture("Background", go, {0, 0}, inner, Sprite::RoundedRectangle(corner), ground);
  tile->highlightedImage =
      ui.Picture("Highlighted", go, {0, 0}, inner, Sprite::RoundedRectangle(corner), Style::kHighlight);
  tile->highlightedImage->gameObject().SetActive(false);
  // Created between the highlight and the lock overlays because that position sets the drawing
  // order: items put in here cover the highlight and stay under the locks.
  tile->itemHolder = ui.Panel("ItemHolder", go, {0, 0}, {cell, cell});

  Image* half = ui.Picture("HalfLocked", go, {0, 0}, inner, Sprite::RoundedRectangle(corner), Look::kHalfLockedFrost);
  Image* rim = ui.Picture("Rim", &half->gameObject(), {0, 0}, inner, Sprite::Named("Frame"), Look::kHalfLockedRim);
  rim->sprite.cornerRadius = corner;
  const float chainOffset = cell * Look::kChainOffsetShare, chain = cell * Look::kChainShare;
  // Positive x and negative y place the chain towards the upper right, leaving the middle of the
  // frosted item visible.
  ui.Picture("Chain", &half->gameObject(), {chainOffset, -chainOffset}, {chain, chain},
             Sprite::Glyph(Look::kChainIcon));
  half->gameObject().SetActive(false);
  tile->halfLocked = &half->gameObject();

  Image* full = ui.Picture("FullLocked", go, {0, 0}, inner, Sprite::RoundedRectangle(corner), Look::kLockedLid);
  const float lock = cell * Look::kLockShare;
  ui.Picture("Lock", &full->gameObject(), {0, 0}, {lock, lock}, Sprite::Glyph(Look::kLockIcon));
  full->gameObject().SetActive(false);
  tile->fullLocked = &full->gameObject();

  const float mark = cell * Look::kMergeMarkShare;
  // Last child of the tile, so the mark is drawn even over the lock overlays.
  tile->mergeMark = ui.Picture("MergeMark", go, {0, 0}, {mark, mark}, Sprite::Named("Frame"), Look::kMergeMark);
  tile->mergeMark->sprite.cornerRadius = corner;
  tile->mergeMark->gameObject().SetActive(false);
  return tile;
}

ItemStack* BuildStack(UiBuilder& ui, GameObject* view, const std::shared_ptr<const MergeDatabase>& database) {
  using Look = Style::Stack;
  const float side = Look::kSide;
  // The raised panel is the tap area as well: it takes raycasts, and the press button and
  // ItemStack are added to its object.
  Image* back = ui.RaisedPanel("ItemStack", view, Look::kCentre, {side, side},
                               Sprite::RoundedRectangle(side * Look::kCornerShare), Look::kColor, Style::kShadow);
  back->raycastTarget = true;
  GameObject* go = &back->gameObject();
  CustomButton* button = ui.PressButton(*go, Look::kPress);
  ItemStack* stack = go->AddComponent<ItemStack>();
  stack->tapButton = button;
  const float background = side * Look::kBackgroundShare, icon = side * Look::kTopIconShare;
  stack->backgroundImage =
      ui.Picture("StackBackground", go, {0, 0}, {background, background},
                 Sprite::RoundedRectangle(side * Look::kBackgroundCornerShare), Style::kPanel);
  // The same size and corners as the background made before it, so it covers that while active;
  // the icon, badge and title come later and are drawn over it.
  Image* empty = ui.Picture("Empty", go, {0, 0}, {background, background},
                            Sprite::RoundedRectangle(side * Look::kBackgroundCornerShare), Look::kEmptyPanel);
  // Centred at the height of the top icon, so the text stands where an item's picture would be.
  ui.Label("Text", &empty->gameObject(), {0, side * Look::kTopIconYShare}, {background, background / 2},
           Look::kEmptyStyle)
      ->text = Look::kEmptyText;
  stack->emptyState = &empty->gameObject();
  stack->topIcon = ui.Picture("TopIcon", go, {0, side * Look::kTopIconYShare}, {icon, icon}, Sprite::Glyph(""));
  const float level = side * Style::LevelMark::kStackShare, offset = side * Style::LevelMark::kStackOffsetShare;
  stack->topBadge = BuildLevelBadge(ui, go, {-offset, -offset}, level, database);
  stack->titleLabel = ui.Label("Title", go, {0, side * Look::kTitleYShare}, Look::kTitleSize, Look::kTitleText);
  return stack;
}

}  // namespace

// `wiring.content` must be set, as it is dereferenced at once. The returned pointers refer to
// components on scene objects.
MergeBoardObjects BuildMergeBoard(Scene& scene, const MergeBoardWiring& wiring) {
  using Look = Style::Board;
  UiBuilder ui(scene);
  const BoardContent& content = *wiring.content;
  MergeBoardObjects made;

  const Style::BoardPlacement placed = Style::PlaceBoard(content.rowSize, content.colSize);
  const float cell = placed.cell;
  // The padding is added on both sides, hence twice, while the centre stays that of the tile area.
  const Vec2 frameSize = placed.size + Vec2{2, 2} * Look::kFramePadding;
  const Vec2 frameCentre = placed.topLeft + placed.size * 0.5f;
  const float frameCorner = cell * Look::kFrameCornerShare;
  const Vec2 stripSize{frameSize.x, Look::kShadowStripCorners * frameCorner};
  // Only a strip along the bottom gets a shadow. Its centre is lowered so both bottom edges meet:
  // for a frame 1000 high and a strip 100 high, by 450. The frame is made next and covers what
  // lies behind it.
  ui.Shadow("BoardFrameShadow", wiring.view, {frameCentre.x, frameCentre.y + (frameSize.y - stripSize.y) / 2},
            stripSize, Sprite::RoundedRectangle(frameCorner), Style::kShadow);
  ui.Picture("BoardFrame", wiring.view, frameCentre, frameSize, Sprite::RoundedRectangle(frameCorner), Look::kWood);
  // Anchored at its top left corner, which BuildTile relies on when it turns rows and columns into
  // centres.
  made.area = ui.Panel("Board", wiring.view, placed.topLeft, placed.size, UiBuilder::kTopLeft);
  std::vector<Tile*> tiles;
  // Tiles keep the order of `content.tiles`, so tile i belongs to setup i when both go to
  // SetBoardContent.
  for (const TileSetup& setup : content.tiles) tiles.push_back(BuildTile(ui, made.area, setup, cell));

  made.stack = BuildStack(ui, wiring.view, wiring.database);

  made.energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
  made.energy->maxEnergy = content.energy.maxEnergy;
  made.energy->restoreDuration = content.energy.restoreDuration;
  made.energy->energyUsagePerLevel = content.energy.energyUsagePerLevel;

  GameObject* boardObject = scene.CreateObject("MergeBoard");
  // A caller can supply its own board component through the hook; its result is used without a
  // check, so the hook must return a valid board. The input hook below works the same way.
  made.board = wiring.addBoard ? wiring.addBoard(*boardObject) : boardObject->AddComponent<MergeBoard>();
  made.board->boardParent = made.area;
  // Uses the same cell as the tiles, so new items fit them.
  made.board->mergeItemTemplate = ItemTemplate(cell, wiring.database);
  made.board->mergeDatabase = wiring.database;
  made.board->itemStack = made.stack;
  // Comes after the board's other fields are set, and moves the vector away, so `tiles` must not
  // be read below.
  made.board->SetBoardContent(content, std::move(tiles));

  // Sits on the tile area, the parent of tiles and items, so a merge shakes them together while
  // the wooden frame, a sibling, stays still.
  FeedbackPlayer* jolt = made.area->AddComponent<FeedbackPlayer>();
  jolt->effects = {FeedbackEffect::Shake(Look::kJoltAmplitude, Look::kJoltFrequency, Look::kJoltDuration),
                   FeedbackEffect::HapticPulse(Look::kJoltPulseDuration)};
  GameObject* inputObject = scene.CreateObject("MergeInput");
  made.input = wiring.addInput ? wiring.addInput(*inputObject) : inputObject->AddComponent<MergeInput>();
  // A mask has one bit per layer, so the layer's number becomes a shift: layer 3 would give 8.
  made.input->tileLayerMask = 1u << MergeBoardScene::kTileLayer;
  made.input->mergeDatabase = wiring.database;
  made.input->mergeFeedback = jolt;
  return made;
}
