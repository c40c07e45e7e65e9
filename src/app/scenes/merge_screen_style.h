#pragma once
// MergeScreenStyle: the merge screen's layout on the 1080 x 1920 reference canvas (y down)
// and the colours its parts share. From the top: the bar with the energy and the stats,
// the strip of task cards, the board, and the bottom row with the item stack and the info
// panel. Every row keeps the same side margin, and rows are one gap apart.

#include "platform/ui/color.h"
#include "platform/core/math.h"

class MergeScreenStyle {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kCanvasHeight = 1920;
  static constexpr float kMargin = 28;
  static constexpr float kGap = 20;

  // The top bar: the energy pill on the left, the stat panel filling the rest.
  static constexpr float kTopBarTop = 24;
  static constexpr float kTopBarHeight = 120;
  static constexpr float kEnergyWidth = 340;
  static constexpr Vec2 EnergyCentre() { return {kMargin + kEnergyWidth / 2, kTopBarTop + kTopBarHeight / 2}; }
  static constexpr float StatPanelWidth() { return kCanvasWidth - 2 * kMargin - kEnergyWidth - kGap; }
  static constexpr Vec2 StatPanelCentre() {
    return {kCanvasWidth - kMargin - StatPanelWidth() / 2, kTopBarTop + kTopBarHeight / 2};
  }

  // The task cards.
  static constexpr float kCardsTop = kTopBarTop + kTopBarHeight + kGap;
  static constexpr float kCardWidth = 330;
  static constexpr float kCardHeight = 270;
  static constexpr Vec2 CardsCentre() { return {kCanvasWidth / 2, kCardsTop + kCardHeight / 2}; }

  // The bottom row: the item stack on the left, the info panel filling the rest.
  static constexpr float kBottomRowHeight = 230;
  static constexpr float kBottomRowTop = kCanvasHeight - kMargin - kBottomRowHeight;
  static constexpr float kStackSize = kBottomRowHeight;
  static constexpr Vec2 StackCentre() { return {kMargin + kStackSize / 2, kBottomRowTop + kStackSize / 2}; }
  static constexpr float InfoPanelWidth() { return kCanvasWidth - 2 * kMargin - kStackSize - kGap; }
  static constexpr Vec2 InfoPanelCentre() {
    return {kCanvasWidth - kMargin - InfoPanelWidth() / 2, kBottomRowTop + kBottomRowHeight / 2};
  }

  // The board, between the cards and the bottom row, inside its wooden frame.
  static constexpr float kMaxCellSize = 140;
  static constexpr float kBoardFramePadding = 12;
  static constexpr float kBoardAreaTop = kCardsTop + kCardHeight + kGap;
  static constexpr float kBoardAreaBottom = kBottomRowTop - kGap;

  /// Where a board of `rows` x `cols` cells goes: square cells as large as fit (at most
  /// kMaxCellSize), the grid centred in the board area.
  struct BoardPlacement {
    float cell = 0;
    /// The grid's top-left corner and size, frame excluded.
    Vec2 topLeft;
    Vec2 size;
  };
  static BoardPlacement PlaceBoard(int rows, int cols);

  // Colours.
  static constexpr Color kSkyTop{0.52f, 0.80f, 1.0f, 1};
  static constexpr Color kSkyBottom{0.30f, 0.58f, 0.90f, 1};
  static constexpr Color kShadow{0.05f, 0.15f, 0.35f, 0.22f};
  static constexpr Color kPanel{1.0f, 0.98f, 0.93f, 1};
  static constexpr Color kInk{0.24f, 0.18f, 0.13f, 1};
  static constexpr Color kInkSoft{0.45f, 0.38f, 0.32f, 1};
  static constexpr Color kNavy{0.15f, 0.22f, 0.45f, 1};
  static constexpr Color kGreen{0.27f, 0.70f, 0.33f, 1};
  static constexpr Color kGold{1.0f, 0.80f, 0.15f, 1};
  static constexpr Color kWood{0.58f, 0.40f, 0.26f, 1};
  static constexpr Color kTileLight{0.98f, 0.94f, 0.85f, 1};
  static constexpr Color kTileDark{0.94f, 0.88f, 0.76f, 1};
  static constexpr Color kHighlight{0.60f, 0.89f, 0.48f, 1};
};
