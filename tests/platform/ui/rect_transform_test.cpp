/*
 * Checks the geometry and opacity that interface objects are drawn with: world rectangles from
 * pivot, parent and scale, point containment, the visible part of a partly filled image, and the
 * alpha gathered from nested canvas groups. The geometry tests run tables of cases with exact
 * expected rectangles, in coordinates where y grows downwards.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/widgets.h"

namespace {

// The parent has a position and scale of its own; position, size and pivot belong to the child and
// are in the parent's units.
struct RectCase {
  const char* name;
  Vec2 parentPosition;
  Vec3 parentScale;
  Vec2 position;
  Vec2 size;
  Vec2 pivot;
  Rect expected;
};

// With the parent at 500 scaled by 2, an offset of 10 puts the pivot at x = 520; the width becomes
// 80, half of it lies to the left, so the rectangle starts at 480. Mirrored by -1, the pivot lands
// at 490 and the 40 units run leftwards, so the left edge is 450 and the width stays positive.
TEST(RectTransformTest, WorldRectFollowsPivotParentAndScale) {
  const RectCase cases[] = {
      {"centre pivot at the top level", {0, 0}, {1, 1, 1}, {100, 200}, {40, 20}, {0.5f, 0.5f}, {80, 190, 40, 20}},
      {"top-left pivot", {0, 0}, {1, 1, 1}, {100, 200}, {40, 20}, {0, 0}, {100, 200, 40, 20}},
      {"bottom-right pivot", {0, 0}, {1, 1, 1}, {100, 200}, {40, 20}, {1, 1}, {60, 180, 40, 20}},
      {"offset from the parent", {500, 1000}, {1, 1, 1}, {-100, 50}, {40, 20}, {0.5f, 0.5f}, {380, 1040, 40, 20}},
      {"parent scale grows offset and size", {500, 1000}, {2, 2, 1}, {10, 10}, {40, 20}, {0.5f, 0.5f},
       {480, 1000, 80, 40}},
      {"mirrored parent keeps a positive size", {500, 1000}, {-1, 1, 1}, {10, 0}, {40, 20}, {0, 0},
       {450, 1000, 40, 20}},
  };
  for (const RectCase& c : cases) {
    Harness h;
    GameObject* parent = h.scene().CreateObject("Parent");
    parent->transform().localPosition = {c.parentPosition.x, c.parentPosition.y, 0};
    parent->transform().localScale = c.parentScale;
    GameObject* child = MakeWidget(h.scene(), "Child", c.position, c.size, parent);
    RectTransform* rect = child->GetComponent<RectTransform>();
    // MakeWidget leaves the pivot in the centre, so the case's own pivot has to be set before
    // measuring.
    rect->pivot = c.pivot;
    EXPECT_EQ(rect->WorldRect(), c.expected) << c.name;
  }
}

// Leaving out the right and bottom edges means that two touching rectangles don't both claim a
// point on their shared edge. It also makes an empty rectangle contain nothing, not even its own
// corner.
TEST(RectTransformTest, ContainsIncludesLeftAndTopEdgesOnly) {
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.9f, 30}));
  EXPECT_FALSE((Rect{10, 20, 0, 0}).Contains({10, 20}));
  EXPECT_EQ(r.Centre(), (Vec2{25, 40}));
}

struct FillCase {
  FillMethod method;
  Rect expected;
};

// A quarter of 80 x 40 is 20 wide or 10 high. Filling from the right starts at 180 - 20 = 160, and
// filling from the bottom at 240 - 10 = 230. A radial fill can't be cut as a rectangle, so it
// keeps the full one.
TEST(ImageTest, FilledRectCutsAlongTheFillDirection) {
  const Rect full{100, 200, 80, 40};
  const FillCase cases[] = {
      {FillMethod::LeftToRight, {100, 200, 20, 40}}, {FillMethod::RightToLeft, {160, 200, 20, 40}},
      {FillMethod::BottomToTop, {100, 230, 80, 10}}, {FillMethod::TopToBottom, {100, 200, 80, 10}},
      {FillMethod::Radial360, full},
  };
  Harness h;
  Image* image = MakeWidget(h.scene(), "Bar", {}, {})->GetComponent<Image>();
  image->SetFillAmount(0.25f);
  for (const FillCase& c : cases) {
    image->fillMethod = c.method;
    EXPECT_EQ(image->FilledRect(full), c.expected) << static_cast<int>(c.method);
  }
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
  Harness h;
  Image* image = MakeWidget(h.scene(), "Bar", {}, {})->GetComponent<Image>();
  EXPECT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(1.5f);
  EXPECT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-0.2f);
  EXPECT_EQ(image->fillAmount(), 0);
}

// The groups give 0.5 * 0.4 = 0.2 for the inner object, and the image's own alpha of 0.5 brings
// what is drawn to 0.1. A disabled group acts as a factor of 1, not 0, which leaves the inner 0.4.
TEST(CanvasGroupTest, NestedAlphasMultiplyAndDisabledGroupsCountForNothing) {
  Harness h;
  GameObject* outer = MakeWidget(h.scene(), "Outer", {}, {100, 100});
  GameObject* inner = MakeWidget(h.scene(), "Inner", {}, {50, 50}, outer);
  CanvasGroup* outerGroup = outer->AddComponent<CanvasGroup>();
  CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.4f;
  Image* image = inner->GetComponent<Image>();
  image->color.a = 0.5f;

  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*inner), 0.2f);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*outer), 0.5f);
  EXPECT_FLOAT_EQ(image->DrawnAlpha(), 0.1f);

  outerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*inner), 0.4f);
}

}  // namespace
