#pragma once
// MergeScreenStyle: how the merge screen looks, in one place: where each part sits on the
// reference canvas (y down), how large it is, its colours, pictures and bounces. From the
// top: the bar with the energy and the stats, the strip of task cards, the board, and the
// bottom row with the item stack and the info panel. Every row keeps the same side margin,
// and rows are one gap apart. Inside a part, positions are from the part's centre; inside
// a board cell, sizes are shares of the cell, so tiles and items follow the grid's size.
// On a landscape canvas the same parts stand side by side (Wide, MergeScreenLayout).

#include <iterator>

#include "app/scenes/ui_builder.h"
#include "catalogue/character_stats.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/reference_canvas.h"

class MergeScreenStyle {
 public:
  static constexpr float kMargin = 28;
  static constexpr float kGap = 20;
  static constexpr ShadowStyle kShadow{{0.05f, 0.15f, 0.35f, 0.22f}, 8};

  // Colours the parts share.
  static constexpr Color kPanel{1.0f, 0.98f, 0.93f, 1};
  static constexpr Color kInk{0.24f, 0.18f, 0.13f, 1};
  static constexpr Color kInkSoft{0.45f, 0.38f, 0.32f, 1};
  static constexpr Color kNavy{0.15f, 0.22f, 0.45f, 1};
  static constexpr Color kGreen{0.27f, 0.70f, 0.33f, 1};
  static constexpr Color kGold{1.0f, 0.80f, 0.15f, 1};
  static constexpr Color kHighlight{0.60f, 0.89f, 0.48f, 1};
  /// The dark of banners and of what sits over a picture.
  static constexpr Color kDusk{0.12f, 0.14f, 0.28f, 1};

  /// The backdrop: bands from light at the top to deeper blue at the bottom.
  struct Sky {
    static constexpr Color kTop{0.52f, 0.80f, 1.0f, 1};
    static constexpr Color kBottom{0.30f, 0.58f, 0.90f, 1};
    static constexpr int kBands = 12;
  };

  struct TopBar {
    static constexpr float kTop = 24;
    static constexpr float kHeight = 120;
  };

  /// The round button at the top left that goes back to the main menu.
  struct MainMenuButton {
    static constexpr float kSide = TopBar::kHeight;
    static constexpr Vec2 kCentre{kMargin + kSide / 2, TopBar::kTop + TopBar::kHeight / 2};
    static constexpr float kIconShare = 0.55f;
    static constexpr const char* kIcon = "🏠";
    static constexpr BounceStyle kPress{-0.1f, 0.15f};
  };

  /// The pill beside the main-menu button: a lightning coin, the amount, and the countdown
  /// under it.
  struct Energy {
    static constexpr Vec2 kSize{340, TopBar::kHeight};
    static constexpr Vec2 kCentre{kMargin + MainMenuButton::kSide + kGap + kSize.x / 2,
                                  TopBar::kTop + TopBar::kHeight / 2};
    static constexpr float kCornerRadius = kSize.y / 2;
    static constexpr BounceStyle kBounce{0.15f, 0.3f};
    static constexpr float kCoinSide = kSize.y - 24;
    static constexpr float kCoinX = -kSize.x / 2 + 12 + kCoinSide / 2;
    static constexpr float kCoinIconShare = 0.7f;
    static constexpr const char* kCoinIcon = "⚡";
    static constexpr float kTextLeft = kCoinX + kCoinSide / 2 + 18;
    static constexpr float kTextWidth = kSize.x / 2 - 24 - kTextLeft;
    static constexpr float kTextX = kTextLeft + kTextWidth / 2;
    static constexpr float kAmountY = -16;
    static constexpr float kAmountHeight = 62;
    static constexpr TextStyle kAmountText{56, true, Color::White(), TextAlignment::Left};
    static constexpr float kTimerY = 32;
    static constexpr float kTimerHeight = 38;
    static constexpr TextStyle kTimerText{32, false, {0.78f, 0.87f, 1.0f, 1}, TextAlignment::Left};
  };

  /// The five stats a reward can change and the movement speed, side by side in the rest
  /// of the top bar, each value under its icon. No board item uses these icons, so a
  /// reward on a card never looks like an item it asks for. A tap names the stat in a tip.
  struct StatPanel {
    struct Shown {
      StatKind kind;
      const char* icon;
      const char* name;
    };
    static constexpr Shown kShown[] = {{StatKind::Health, "❤️", "Health"},
                                       {StatKind::MeleeDamage, "🥊", "Melee damage"},
                                       {StatKind::BlasterDamage, "💥", "Blaster damage"},
                                       {StatKind::Ammo, "🔫", "Ammo"},
                                       {StatKind::AttackSpeed, "⏩", "Attack speed"}};
    static constexpr const char* kMovementIcon = "👟";
    static constexpr const char* kMovementName = "Movement speed";
    static constexpr const char* kMovementObjectName = "MovementSpeed";
    static constexpr size_t kFieldCount = std::size(kShown) + 1;
    static constexpr Vec2 kSize{
        ReferenceCanvas::kWidth - 2 * kMargin - MainMenuButton::kSide - Energy::kSize.x - 2 * kGap, TopBar::kHeight};
    static constexpr Vec2 kCentre{ReferenceCanvas::kWidth - kMargin - kSize.x / 2, TopBar::kTop + TopBar::kHeight / 2};
    static constexpr float kCornerRadius = 32;
    static constexpr float kFieldWidth = kSize.x / kFieldCount;
    static constexpr float kIconY = -kSize.y / 4 + 4;
    static constexpr float kIconSide = 48;
    static constexpr float kValueY = kSize.y / 4 - 2;
    static constexpr Vec2 kValueSize{kFieldWidth - 8, 44};
    static constexpr TextStyle kValueText{36, true, kInk};
    static constexpr BounceStyle kBounce{0.3f, 0.25f};
    static constexpr BounceStyle kPress{-0.08f, 0.15f};
    /// The tip under the panel, over the top of the cards.
    static constexpr Vec2 kTipSize{560, 72};
    static constexpr Vec2 kTipCentre{kCentre.x, kCentre.y + kSize.y / 2 + kTipSize.y / 2 + 6};
    static constexpr Color kTipColor = kDusk.WithAlpha(0.94f);
    static constexpr TextStyle kTipText{34, true, Color::White()};
  };

  /// The strip of three task cards under the top bar.
  struct Cards {
    static constexpr float kTop = TopBar::kTop + TopBar::kHeight + kGap;
    static constexpr Vec2 kCardSize{330, 270};
    static constexpr Vec2 kCentre{ReferenceCanvas::kWidth / 2, kTop + kCardSize.y / 2};
    static constexpr Vec2 kSize{3 * kCardSize.x, kCardSize.y};
  };

  /// One card: the reward at the top, the requirement row, the complete button at the bottom.
  struct Card {
    static constexpr Vec2 kSize = Cards::kCardSize;
    static constexpr float kCornerRadius = 28;
    static constexpr Vec2 kRewardIconCentre{-kSize.x / 2 + 50, -kSize.y / 2 + 42};
    static constexpr float kRewardIconSide = 60;
    static constexpr Vec2 kRewardLabelCentre{35, -kSize.y / 2 + 44};
    static constexpr Vec2 kRewardLabelSize{kSize.x - 110, 72};
    static constexpr TextStyle kRewardText{32, true, kInk};
    static constexpr float kReqAreaY = -5;
    /// The requirement row's height sets its icons' size and pitch.
    static constexpr Vec2 kReqAreaSize{kSize.x - 30, 100};
    static constexpr Vec2 kButtonCentre{0, kSize.y / 2 - 45};
    static constexpr Vec2 kButtonSize{220, 68};
    static constexpr float kButtonCornerRadius = 34;
    static constexpr Vec2 kButtonLabelSize{196, 56};
    static constexpr TextStyle kButtonText{36, true, Color::White()};
    static constexpr BounceStyle kButtonPress{-0.1f, 0.25f};
  };

  /// A required item on a card: its picture on a plain or, while the board holds it, lit tile.
  struct ReqItem {
    static constexpr float kSide = Card::kReqAreaSize.y * 0.9f;
    static constexpr float kCornerShare = 0.2f;
    static constexpr Color kBackground{0.91f, 0.87f, 0.79f, 1};
    static constexpr float kIconShare = 0.8f;
    static constexpr BounceStyle kBounce{0.25f, 0.25f};
    /// Held only on a half-locked tile: the tile's frost and chain over the picture.
    static constexpr float kHalfLockedChainShare = 0.4f;
  };

  /// The level numeral on an item's picture: a navy pill, gold with a star at a chain's top.
  /// Sizes are shares of the pill's height; each picture sets the height.
  struct LevelMark {
    /// Room for "8★".
    static constexpr float kWidthShare = 1.5f;
    static constexpr float kTextShare = 0.82f;
    static constexpr Color kPlain = kNavy;
    static constexpr Color kTop = kGold;
    static constexpr Color kPlainInk = Color::White();
    static constexpr Color kTopInk = kInk;
    /// On a board item, in shares of the item's side, at its top left.
    static constexpr float kItemShare = 0.34f;
    /// On a required item, in shares of its side, at its bottom right.
    static constexpr float kReqShare = 0.4f;
    /// On the stack's top item, in shares of the stack's side, at its top left.
    static constexpr float kStackShare = 0.2f;
    static constexpr float kStackOffsetShare = 0.3f;
  };

  /// The bottom row: the item stack on the left, the info panel filling the rest.
  struct BottomRow {
    static constexpr float kHeight = 270;
    static constexpr float kTop = ReferenceCanvas::kHeight - kMargin - kHeight;
  };

  /// The board, between the cards and the bottom row, inside its wooden frame.
  struct Board {
    static constexpr float kMaxCellSize = 140;
    static constexpr float kFramePadding = 12;
    static constexpr float kAreaTop = Cards::kTop + Cards::kCardSize.y + kGap;
    static constexpr float kAreaBottom = BottomRow::kTop - kGap;
    static constexpr Color kWood{0.58f, 0.40f, 0.26f, 1};
    static constexpr float kFrameCornerShare = 0.2f;
    /// Only the shadow's lower edge shows below the frame; a strip this many corner radii
    /// high keeps the blend small.
    static constexpr float kShadowStripCorners = 4;
    /// The board's jolt when a merge lands, with a haptic pulse.
    static constexpr float kJoltAmplitude = 4, kJoltFrequency = 30, kJoltDuration = 0.15f;
    static constexpr float kJoltPulseDuration = 0.05f;
  };

  /// One cell, in shares of the cell's side: a checkerboard ground, the highlight, and the
  /// two locks. A locked tile hides what it holds behind a dark lid; a half-locked one
  /// shows its item under frosted glass with a blue rim, waiting for a merge to open it.
  struct Tile {
    static constexpr Color kLight{0.98f, 0.94f, 0.85f, 1};
    static constexpr Color kDark{0.94f, 0.88f, 0.76f, 1};
    static constexpr float kInnerShare = 0.94f;
    static constexpr float kCornerShare = 0.14f;
    static constexpr Color kHalfLockedFrost{0.80f, 0.89f, 1.0f, 0.45f};
    static constexpr Color kHalfLockedRim{0.33f, 0.50f, 0.88f, 1};
    static constexpr float kChainOffsetShare = 0.28f;
    static constexpr float kChainShare = 0.32f;
    static constexpr const char* kChainIcon = "🔗";
    static constexpr Color kLockedLid{0.26f, 0.24f, 0.38f, 1};
    static constexpr float kLockShare = 0.42f;
    static constexpr const char* kLockIcon = "🔒";
    /// The light where a held item would merge, and that the idle hint pulses: a bright
    /// ring round the cell, over whatever the tile shows.
    static constexpr Color kMergeMark{0.98f, 0.30f, 0.70f, 1};
    static constexpr float kMergeMarkShare = 0.98f;
  };

  /// A board item. Its parts are in shares of the item's side, which is a share of the
  /// cell; the selection frame goes round the whole cell.
  struct Item {
    static constexpr float kSideShare = 0.86f;
    static constexpr BounceStyle kBounce{0.2f, 0.25f};
    /// The looping bounce is a pulsing glow behind the picture, kept small enough that
    /// its pulse stays inside a locked tile's lid.
    static constexpr float kGlowShare = 0.92f;
    static constexpr float kGlowCornerShare = 0.3f;
    static constexpr Color kGlow{1.0f, 0.95f, 0.6f, 0.5f};
    static constexpr BounceStyle kGlowPulse{0.12f, 0.8f};
    static constexpr float kIconShare = 0.9f;
    static constexpr float kBadgeShare = 0.34f;
    static constexpr float kBadgeOffsetShare = 0.34f;
    /// A light shade that leaves the picture readable, a small clock face in the top
    /// right corner (the faint full dial shows from the start, the fill sweeps over it)
    /// and "Ready in m:ss" on a dark strip along the bottom.
    static constexpr Color kCooldownShade{0.1f, 0.1f, 0.15f, 0.25f};
    static constexpr float kCooldownCornerShare = 0.15f;
    static constexpr float kDialShare = 0.3f;
    static constexpr float kDialBack = 0.36f;
    static constexpr Color kDialBackColor = kDusk.WithAlpha(0.9f);
    static constexpr float kDialAlpha = 0.3f;
    static constexpr float kDialFillAlpha = 0.95f;
    static constexpr float kReadyStripShare = 0.5f;
    static constexpr Color kReadyStrip = kDusk.WithAlpha(0.82f);
    static constexpr float kReadyTextShare = 0.23f;
    static constexpr Color kReadyInk{1.0f, 0.92f, 0.55f, 1};
    /// A generator's productions left ("×5"), on a white pill at the bottom left.
    static constexpr float kChargesHeightShare = 0.3f;
    static constexpr float kChargesWidthShare = 0.46f;
    static constexpr float kChargesTextShare = 0.25f;
    static constexpr Color kChargesPill{1, 1, 1, 0.92f};
    static constexpr float kSelectedShareOfCell = 0.96f;
    static constexpr float kSelectedCornerShareOfCell = 0.15f;
    /// A held item rides this far above the finger, so the finger does not cover it, and
    /// casts a soft shadow down towards the board. Drops go to the tile under the finger,
    /// so the lift stays under half a cell: the item is still over the tile it drops on.
    static constexpr Vec2 kHeldLift{0, -56};
    /// The shadow is a flat oval on the board, below the lifted picture.
    static constexpr Vec2 kLiftShadowShare{0.62f, 0.26f};
    static constexpr float kLiftShadowDropShare = 0.46f;
    static constexpr Color kLiftShadow{0.05f, 0.08f, 0.2f, 0.24f};
  };

  /// The item stack at the bottom left, in shares of its side.
  struct Stack {
    static constexpr float kSide = BottomRow::kHeight;
    static constexpr Vec2 kCentre{kMargin + kSide / 2, BottomRow::kTop + kSide / 2};
    static constexpr float kCornerShare = 0.18f;
    static constexpr Color kColor{1.0f, 0.70f, 0.28f, 1};
    static constexpr BounceStyle kPress{-0.1f, 0.15f};
    static constexpr float kBackgroundShare = 0.82f;
    static constexpr float kBackgroundCornerShare = 0.14f;
    static constexpr float kTopIconShare = 0.5f;
    static constexpr float kTopIconYShare = -0.05f;
    /// "Stack · 3" along the bottom, so the box says what it is and how much it holds.
    static constexpr float kTitleYShare = 0.31f;
    static constexpr Vec2 kTitleSize{kSide * 0.76f, 40};
    static constexpr TextStyle kTitleText{30, true, kInkSoft};
    /// An empty stack: a faded inner panel with "Empty" on it.
    static constexpr Color kEmptyPanel{1.0f, 0.98f, 0.93f, 0.55f};
    static constexpr const char* kEmptyText = "Empty";
    static constexpr TextStyle kEmptyStyle{38, true, kInkSoft};
  };

  /// The bottom-right panel: what the selected item is, and the button that recycles it,
  /// navy and gold like the energy pill because recycling turns the item into energy.
  struct InfoPanel {
    static constexpr Vec2 kSize{ReferenceCanvas::kWidth - 2 * kMargin - Stack::kSide - kGap, BottomRow::kHeight};
    static constexpr Vec2 kCentre{ReferenceCanvas::kWidth - kMargin - kSize.x / 2, BottomRow::kTop + kSize.y / 2};
    static constexpr float kCornerRadius = 32;
    static constexpr float kButtonSide = kSize.y - 56;
    static constexpr float kButtonX = kSize.x / 2 - 28 - kButtonSide / 2;
    static constexpr float kButtonCornerRadius = 28;
    static constexpr BounceStyle kButtonPress{-0.1f, 0.15f};
    static constexpr float kDiscSide = kButtonSide * 0.56f;
    static constexpr float kDiscY = -20;
    static constexpr float kIconShare = 0.8f;
    static constexpr const char* kIcon = "♻️";
    static constexpr float kAmountY = kButtonSide / 2 - 28;
    static constexpr Vec2 kAmountSize{kButtonSide - 16, 44};
    static constexpr TextStyle kAmountText{38, true, kGold};
    static constexpr float kEnergyIconSide = 36;
    static constexpr float kEnergyIconX = -kButtonSide / 2 + 30;
    /// The undo that takes the recycle button's place for a moment.
    static constexpr TextStyle kUndoText{44, true, kInk};
    static constexpr float kUndoSeconds = 4;
    /// The texts fill the room left of the button.
    static constexpr float kTextLeft = -kSize.x / 2 + 32;
    static constexpr float kTextRight = kButtonX - kButtonSide / 2 - 24;
    static constexpr float kTextWidth = kTextRight - kTextLeft;
    static constexpr float kTextX = (kTextLeft + kTextRight) / 2;
    /// From the top: the chain and level, the name, the description. A name sits at the
    /// bottom of its box, so the hint shown with nothing selected has two lines' room.
    static constexpr float kLevelY = -96;
    static constexpr float kLevelHeight = 34;
    static constexpr TextStyle kLevelText{30, true, kNavy, TextAlignment::Left};
    static constexpr float kPrimaryY = -66;
    static constexpr float kPrimaryHeight = 100;
    static constexpr TextStyle kPrimaryText{44, true, kInk, TextAlignment::Left, TextVerticalAlignment::Bottom};
    static constexpr float kSecondaryY = 28;
    static constexpr float kSecondaryHeight = 76;
    static constexpr float kStateY = 96;
    static constexpr float kStateHeight = 36;
    static constexpr TextStyle kStateText{30, true, {0.80f, 0.36f, 0.10f, 1}, TextAlignment::Left};
    static constexpr TextStyle kSecondaryText{32, false, kInkSoft, TextAlignment::Left, TextVerticalAlignment::Top};
  };

  /// A completed task: a check mark over its card on a white disc, and the reward's icon
  /// flying to its stat.
  struct Celebration {
    static constexpr float kDiscSide = 150;
    static constexpr Color kDisc{1, 1, 1, 0.9f};
    static constexpr float kCheckSide = 110;
    static constexpr const char* kCheckIcon = "✅";
    static constexpr float kRewardSide = Card::kRewardIconSide;
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kArcHeight = 90;
  };

  /// The "+N" that flies from where energy was gained to the energy pill.
  struct EnergyGain {
    static constexpr Vec2 kSize{150, 76};
    static constexpr Color kColor = kNavy.WithAlpha(0.92f);
    static constexpr TextStyle kText{50, true, kGold};
    static constexpr float kSeconds = 0.75f;
    static constexpr float kArcHeight = 140;
  };

  /// A dark banner over the task cards, so it never hides the board being played.
  struct Warning {
    static constexpr Vec2 kSize{820, 210};
    static constexpr Vec2 kCentre = Cards::kCentre;
    static constexpr float kCornerRadius = 48;
    static constexpr Color kColor = kDusk.WithAlpha(0.94f);
    static constexpr Vec2 kTextSize{kSize.x - 60, kSize.y - 40};
    static constexpr TextStyle kText{54, true, {1.0f, 0.92f, 0.55f, 1}};
    /// Seconds the fade is measured against: fully shown for half of it.
    static constexpr float kDuration = 2;
  };

  /// The "while you were away" note, over the info panel: it has nothing to tell yet when
  /// the screen opens, and the board and the cards stay in view.
  struct AwayNote {
    static constexpr Vec2 kSize = InfoPanel::kSize;
    static constexpr Vec2 kCentre = InfoPanel::kCentre;
    static constexpr float kCornerRadius = InfoPanel::kCornerRadius;
    // Opaque, so the panel's hint does not show through the note.
    static constexpr Color kColor = kDusk;
    static constexpr Vec2 kTextSize{kSize.x - 60, kSize.y - 30};
    static constexpr TextStyle kText{42, true, Color::White()};
    /// Seconds the fade is measured against: fully shown for half of it.
    static constexpr float kDuration = 8;
  };

  /// On a landscape canvas the rows stand side by side in a block of the smallest landscape
  /// canvas, centred in the canvas: the board on the left at its portrait size, which the
  /// block's height allows, and the other rows in a column at the right, as wide as the
  /// portrait screen, the top bar at the top, the bottom row at the bottom and the cards
  /// midway between them. Shifts are from where the portrait screen has a part.
  struct Wide {
    static constexpr Vec2 kBlock = ReferenceCanvas::kLandscapeMinSize;
    static constexpr float kColumnShift = kBlock.x - ReferenceCanvas::kWidth;
    static constexpr float kBottomShift = kBlock.y - ReferenceCanvas::kHeight;
    static constexpr float kCardsTop =
        (TopBar::kTop + TopBar::kHeight + BottomRow::kTop + kBottomShift - Cards::kCardSize.y) / 2;
    static constexpr float kCardsShift = kCardsTop - Cards::kTop;
    /// The board is centred in what the column leaves on the left.
    static constexpr float kBoardLeft = kMargin;
    static constexpr float kBoardRight = kColumnShift + kMargin - kGap;
  };

  /// Where a board of `rows` x `cols` cells goes: square cells as large as fit (at most
  /// Board::kMaxCellSize), the grid centred in the board area.
  struct BoardPlacement {
    float cell = 0;
    /// The grid's top-left corner and size, frame excluded.
    Vec2 topLeft;
    Vec2 size;
  };
  static BoardPlacement PlaceBoard(int rows, int cols);
};
