/*
 * Checks which objects GraphicRaycaster reports under a point and in what order. The fixture
 * stacks overlapping widgets, and NamesAt turns the hits into names, so a test can compare the
 * whole list, topmost first. The tests then change one thing at a time, such as sibling order,
 * layer mask, canvas groups or the state of a graphic, and look again at the same point.
 */
#include "platform/ui/graphic_raycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/widgets.h"

namespace {

// Keeps the raycaster's order, since the comparisons depend on it.
std::vector<std::string> NamesAt(const Scene& scene, Vec2 point, uint32_t mask = GraphicRaycaster::kAllLayers) {
  std::vector<std::string> names;
  for (const RaycastHit& hit : GraphicRaycaster::Raycast(scene, point, mask)) names.push_back(hit.gameObject->name);
  return names;
}

using Names = std::vector<std::string>;

// A board with a tile holding an item, a panel drawn over part of it, and a popup on top.
class RaycastTest : public ::testing::Test {
 protected:
  RaycastTest() {
    // Around y 500 the widgets cover these x ranges: board 300 to 700, tile 450 to 550, item 460
    // to 540, panel 510 to 610 and popup 475 to 525. The probe points are chosen from these edges.
    board = MakeWidget(h.scene(), "Board", {500, 500}, {400, 400});
    tile = MakeWidget(h.scene(), "Tile", {0, 0}, {100, 100}, board);
    tile->layer = 8;
    item = MakeWidget(h.scene(), "Item", {0, 0}, {80, 80}, tile);
    item->layer = 9;
    panel = MakeWidget(h.scene(), "Panel", {560, 500}, {100, 400});
    popup = MakeWidget(h.scene(), "Popup", {500, 500}, {50, 50});
  }
  Harness h;
  GameObject *board, *tile, *item, *panel, *popup;
};

TEST_F(RaycastTest, ListsEveryObjectUnderThePointTopmostFirst) {
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}), (Names{"Popup", "Item", "Tile", "Board"}));
  // 545 is past the item and the popup but still within the tile and the panel.
  EXPECT_EQ(NamesAt(h.scene(), {545, 500}), (Names{"Panel", "Tile", "Board"}));
  EXPECT_EQ(NamesAt(h.scene(), {320, 500}), (Names{"Board"}));
  EXPECT_TRUE(NamesAt(h.scene(), {100, 100}).empty());

  // Sibling order is drawing order: moving the popup first puts it below the board.
  popup->transform().SetAsFirstSibling();
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}), (Names{"Item", "Tile", "Board", "Popup"}));
}

TEST_F(RaycastTest, HitsCarryTheirLayerAndTheMaskFilters) {
  std::vector<RaycastHit> hits = GraphicRaycaster::Raycast(h.scene(), {500, 500});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[1].gameObject, item);
  EXPECT_EQ(hits[1].layer, 9);
  EXPECT_EQ(hits[2].layer, 8);

  // Bit n of the mask stands for layer n. Objects on other layers are left out and do not block,
  // so the tile is found beneath the item and popup.
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}, 1u << 8), (Names{"Tile"}));
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}, 1u << 8 | 1u << 9), (Names{"Item", "Tile"}));
  EXPECT_TRUE(NamesAt(h.scene(), {500, 500}, 0).empty());
}

TEST_F(RaycastTest, CanvasGroupLettingRaycastsThroughHidesItsWholeSubtree) {
  CanvasGroup* group = board->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  // The group is on the board, so the tile and item go with it; the popup is not its child and
  // stays.
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}), (Names{"Popup"}));

  // A group at alpha 0 is invisible but still catches the pointer.
  group->blocksRaycasts = true;
  group->alpha = 0;
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}), (Names{"Popup", "Item", "Tile", "Board"}));

  // A disabled group lets nothing through.
  group->blocksRaycasts = false;
  group->SetEnabled(false);
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}), (Names{"Popup", "Item", "Tile", "Board"}));
}

TEST_F(RaycastTest, SkipsInactiveDisabledAndNonTargetGraphics) {
  // Three ways to drop out: the whole object inactive, its graphic disabled, or its graphic not a
  // target. The tile's loss does not affect its parent, the board.
  popup->SetActive(false);
  item->GetComponent<Image>()->SetEnabled(false);
  tile->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(NamesAt(h.scene(), {500, 500}), (Names{"Board"}));

  board->SetActive(false);  // takes its children with it
  EXPECT_TRUE(NamesAt(h.scene(), {500, 500}).empty());
}

TEST(GraphicRaycasterTest, LabelsLetThePointerThroughUnlessAskedAndObjectsAreListedOnce) {
  Harness h;
  GameObject* button = MakeWidget(h.scene(), "Button", {100, 100}, {100, 50});
  GameObject* label = h.scene().CreateObject("Label", &button->transform());
  // The same size as the button, so the label is missing from the first list because of its flag,
  // not for want of a rectangle.
  label->AddComponent<RectTransform>()->size = {100, 50};
  Text* text = label->AddComponent<Text>();
  EXPECT_EQ(NamesAt(h.scene(), {100, 100}), (Names{"Button"}));

  text->raycastTarget = true;
  button->AddComponent<Text>()->raycastTarget = true;  // two targets on one object
  // The button now has both an Image and a Text under the point, yet is named once.
  EXPECT_EQ(NamesAt(h.scene(), {100, 100}), (Names{"Label", "Button"}));
}

TEST(GraphicRaycasterTest, GraphicsWithoutARectangleAreNeverHit) {
  Harness h;
  // It has an Image but no RectTransform, so there is no area to test the point against.
  h.scene().CreateObject("Loose")->AddComponent<Image>();
  EXPECT_TRUE(NamesAt(h.scene(), {0, 0}).empty());
}

}  // namespace
