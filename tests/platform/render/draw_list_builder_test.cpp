// The draw list a scene makes, read without a window.
#include "platform/render/draw_list_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "harness.h"
#include "platform/hidden_widget_cases.h"
#include "platform/render/camera.h"
#include "platform/render/letterbox.h"
#include "platform/render/world_ground.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/text.h"
#include "platform/widgets.h"

namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class DrawListBuilderTest : public ::testing::Test {
 protected:
  const DrawList& Build(PixelSize size = {540, 960}) { return builder_.Build(h_.scene(), size); }
  Scene& scene() { return h_.scene(); }
  // The roots are copied first, so the loop does not walk the scene's own list while objects are
  // being destroyed. The step is needed because destroyed objects only leave at the end of a
  // frame.
  void ClearScene() {
    const std::vector<Transform*> roots = scene().roots();
    for (Transform* root : roots) scene().Destroy(&root->gameObject());
    h_.Step();
  }
  // The object must already have an Image, as those from MakeWidget do. Write adds its Text
  // instead, so on such an object the picture comes before the words.
  static Image* Paint(GameObject* object, Color color, Sprite sprite = Sprite::Rectangle()) {
    Image* image = object->GetComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
  }
  static Text* Write(GameObject* object, const std::string& words) {
    Text* text = object->AddComponent<Text>();
    text->text = words;
    return text;
  }
  /// The commands as short descriptions: "quad 1,0,0" by colour, "text Hello".
  static std::vector<std::string> Described(const DrawList& list) {
    // Colour channels are cut to whole numbers and alpha is left out, so only colours made of
    // zeros and ones can be told apart here: 0.5 would read as 0.
    std::vector<std::string> out;
    for (const DrawCommand& command : list.ui) {
      if (const auto* quad = std::get_if<DrawQuad>(&command)) {
        out.push_back("quad " + std::to_string(int(quad->color.r)) + "," + std::to_string(int(quad->color.g)) + "," +
                      std::to_string(int(quad->color.b)));
      } else {
        out.push_back("text " + std::get<DrawText>(command).text);
      }
    }
    return out;
  }

  // The harness is declared before the builder, so it is built first and destroyed last, and the
  // scene outlives the builder that read it.
  Harness h_;
  DrawListBuilder builder_;
};

using Commands = std::vector<std::string>;

TEST_F(DrawListBuilderTest, CommandsFollowTheHierarchyAndEachObjectsComponentOrder) {
  GameObject* parent = MakeWidget(scene(), "Parent", {400, 400}, {400, 400});
  Paint(parent, kBlue);
  Write(parent, "on the parent");
  Paint(MakeWidget(scene(), "Child", {0, 0}, {100, 100}, parent), kRed);
  // A label added before the picture is drawn under it.
  GameObject* sibling = scene().CreateObject("Sibling");
  // Put together by hand because MakeWidget would already have added an Image, and here the Text
  // has to be the earlier component.
  sibling->transform().localPosition = {600, 400, 0};
  sibling->AddComponent<RectTransform>()->size = {200, 200};
  Write(sibling, "under");
  sibling->AddComponent<Image>()->color = kGreen;
  EXPECT_EQ(Described(Build()), (Commands{"quad 0,0,1", "text on the parent", "quad 1,0,0", "text under", "quad 0,1,0"}));

  // The move carries both of the sibling's commands to the front as a block. Their order within
  // the object stays the same, text before quad.
  sibling->transform().SetAsFirstSibling();
  EXPECT_EQ(Described(Build()), (Commands{"text under", "quad 0,1,0", "quad 0,0,1", "text on the parent", "quad 1,0,0"}));
}

TEST_F(DrawListBuilderTest, RectanglesAreInOutputPixelsThroughTheLetterbox) {
  // The sizes include outputs of the canvas's own proportions and others that are wider or
  // narrower, where the corner also depends on the letterbox's offset and not on its scale alone.
  const PixelSize sizes[] = {{540, 960}, {1080, 1920}, {1000, 1000}, {1280, 720}, {333, 777}};
  GameObject* red = MakeWidget(scene(), "Red", {300, 400}, {200, 100});
  Paint(red, kRed);
  Write(red, "label");
  for (PixelSize size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const DrawList& list = Build(size);
    const Letterbox box = Letterbox::ForOutput(size.width, size.height);
    EXPECT_EQ(list.output, size);
    EXPECT_EQ(list.canvas, box.CanvasPixels());
    // The widget is centred on 300, 400 and measures 200 by 100, so its top left corner is at 300
    // - 100 = 200 and 400 - 50 = 350 in reference units.
    const Vec2 corner = box.ToPixels({200, 350});
    ASSERT_EQ(list.ui.size(), 2u);
    const Rect& quad = std::get<DrawQuad>(list.ui[0]).pixels;
    EXPECT_FLOAT_EQ(quad.x, corner.x);
    EXPECT_FLOAT_EQ(quad.y, corner.y);
    EXPECT_FLOAT_EQ(quad.width, 200 * box.scale);
    EXPECT_FLOAT_EQ(quad.height, 100 * box.scale);
    const DrawText& text = std::get<DrawText>(list.ui[1]);
    EXPECT_EQ(text.pixels, quad);
    EXPECT_FLOAT_EQ(text.scale, box.scale);
    EXPECT_EQ(text.layoutSize, (Vec2{200, 100})) << "laid out in reference units at every size";
  }
}

TEST_F(DrawListBuilderTest, WhatWouldNotShowIsLeftOut) {
  for (const HiddenWidgetCase& c : HiddenWidgetCases()) {
    SCOPED_TRACE(c.name);
    ClearScene();
    GameObject* parent = MakeWidget(scene(), "Parent", ReferenceCanvas::kCentre, {10, 10});
    // The parent's own picture is switched off so that the red one is the only command. A single
    // leftover quad would make the empty check below fail for the wrong reason.
    parent->GetComponent<Image>()->SetEnabled(false);
    GameObject* red = MakeWidget(scene(), "Red", {0, 0}, {300, 300}, parent);
    Paint(red, kRed);
    // Proves that the widget shows before it is hidden. Without this, a widget that never drew at
    // all would pass every case.
    ASSERT_EQ(Build().ui.size(), 1u);
    c.hide(*red, *parent);
    EXPECT_TRUE(Build().ui.empty());
  }
}

TEST_F(DrawListBuilderTest, CanvasGroupsMultiplyIntoTheDrawnAlphaOfImagesAndTexts) {
  struct Case {
    const char* name;
    std::vector<float> groupAlphas;  // outermost first
    bool innermostEnabled;
    float expected;
  };
  // Image and text have an alpha of 0.5 themselves, and each enabled group multiplies it. Two
  // halves give 0.5 * 0.5 * 0.5 = 0.125, and with the inner group disabled only one half remains,
  // giving 0.25. A group alpha of 4 is limited to 1 before multiplying, so 0.5 stays.
  const Case cases[] = {
      {"no group", {}, true, 0.5f},
      {"one group at half", {0.5f}, true, 0.25f},
      {"nested halves", {0.5f, 0.5f}, true, 0.125f},
      {"a disabled group counts for nothing", {0.5f, 0.5f}, false, 0.25f},
      {"alphas above 1 count as 1", {4.0f}, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScene();
    GameObject* parent = MakeNestedGroups(scene(), c.groupAlphas, c.innermostEnabled);
    // With no groups there is no parent, so the widget itself has to be placed at the canvas
    // centre. Under a parent a zero offset is enough.
    GameObject* shown = MakeWidget(scene(), "Shown", parent ? Vec2{} : ReferenceCanvas::kCentre, {200, 200}, parent);
    Paint(shown, kRed.WithAlpha(0.5f));
    Write(shown, "half")->color = kGreen.WithAlpha(0.5f);
    const DrawList& list = Build();
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_FLOAT_EQ(std::get<DrawQuad>(list.ui[0]).color.a, c.expected);
    EXPECT_FLOAT_EQ(std::get<DrawText>(list.ui[1]).color.a, c.expected);
  }
}

TEST_F(DrawListBuilderTest, PicturesKeepTheirKindAndShapesTheirCornersInPixels) {
  struct Case {
    Sprite sprite;
    DrawQuad::Picture picture;
  };
  const Case cases[] = {{Sprite::Rectangle(), DrawQuad::Picture::Rectangle},
                        {Sprite::RoundedRectangle(40), DrawQuad::Picture::RoundedRectangle},
                        {Sprite::Named("Circle"), DrawQuad::Picture::Circle},
                        {Sprite::Named("Ring"), DrawQuad::Picture::Ring},
                        {Sprite::Named("Frame"), DrawQuad::Picture::Frame},
                        {Sprite::Glyph("💎"), DrawQuad::Picture::Glyph}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.picture));
    ClearScene();
    GameObject* parent = MakeWidget(scene(), "Half", ReferenceCanvas::kCentre, {10, 10});
    parent->GetComponent<Image>()->SetEnabled(false);
    parent->transform().localScale = {0.5f, 0.5f, 1};
    Image* image = Paint(MakeWidget(scene(), "Picture", {0, 0}, {400, 400}, parent), kRed, c.sprite);
    // The radius is set on every kind of sprite, since the check below expects each quad to carry
    // it, whatever its picture. It is scaled like the size: 40 * 0.5 for the parent * 0.5 for the
    // output = 10.
    image->sprite.cornerRadius = 40;
    image->fillMethod = FillMethod::Radial360;
    image->fillClockwise = false;
    image->SetFillAmount(0.3f);
    const DrawList& list = Build({540, 960});
    ASSERT_EQ(list.ui.size(), 1u);
    const DrawQuad& quad = std::get<DrawQuad>(list.ui[0]);
    EXPECT_EQ(quad.picture, c.picture);
    EXPECT_FLOAT_EQ(quad.pixels.width, 100) << "400 units, halved by the parent and by the output";
    EXPECT_FLOAT_EQ(quad.cornerRadius, 10);
    EXPECT_EQ(quad.glyph, c.picture == DrawQuad::Picture::Glyph ? "💎" : "");
    EXPECT_FLOAT_EQ(quad.fillAmount, 0.3f);
    EXPECT_TRUE(quad.IsRadial());
    EXPECT_FALSE(quad.fillClockwise);
  }
}

TEST_F(DrawListBuilderTest, TextsCarryWhatTheirLayoutNeeds) {
  GameObject* parent = MakeWidget(scene(), "Double", ReferenceCanvas::kCentre, {10, 10});
  parent->GetComponent<Image>()->SetEnabled(false);
  // The parent's scale goes into the layout itself, so 150 by 40 becomes 300 by 80 and the font
  // size 30 becomes 60. The output is as large as the reference canvas and adds no scale of its
  // own, which keeps the two effects apart.
  parent->transform().localScale = {2, 2, 1};
  GameObject* object = MakeWidget(scene(), "Label", {0, 0}, {150, 40}, parent);
  object->GetComponent<Image>()->SetEnabled(false);
  Text* label = Write(object, "Merge two");
  label->fontSize = 30;
  label->bold = true;
  label->alignment = TextAlignment::Right;
  label->verticalAlignment = TextVerticalAlignment::Bottom;
  const DrawList& list = Build({1080, 1920});
  ASSERT_EQ(list.ui.size(), 1u);
  const DrawText& text = std::get<DrawText>(list.ui[0]);
  EXPECT_EQ(text.text, "Merge two");
  EXPECT_EQ(text.layoutSize, (Vec2{300, 80}));
  EXPECT_FLOAT_EQ(text.fontSize, 60) << "grows with the parent's scale";
  EXPECT_TRUE(text.bold);
  EXPECT_EQ(text.alignment, TextAlignment::Right);
  EXPECT_EQ(text.verticalAlignment, TextVerticalAlignment::Bottom);
}

TEST_F(DrawListBuilderTest, AStillSceneGivesTheSameListAndAMoveChangesOnlyWhatMoved) {
  // All five tiles share one name. The comparison at the end takes Find to return the first of
  // them, which is also command 0 of the list.
  for (int i = 0; i < 5; ++i) Paint(MakeWidget(scene(), "Tile", {100.0f + i * 200, 500}, {150, 150}), kBlue);
  GameObject* label = MakeWidget(scene(), "Label", {540, 900}, {600, 100});
  Write(label, "Hello");
  // Held by value, not by reference, so that later builds with the same builder cannot change what
  // they are compared with.
  const DrawList first = Build();
  EXPECT_EQ(Build(), first);

  scene().Find("Tile")->transform().localPosition.y += 10;
  const DrawList moved = Build();
  ASSERT_EQ(moved.ui.size(), first.ui.size());
  // Both sides are booleans: command 0 must differ from before and each of the others must be
  // equal.
  for (size_t i = 0; i < first.ui.size(); ++i) EXPECT_EQ(moved.ui[i] == first.ui[i], i != 0) << i;
}

TEST_F(DrawListBuilderTest, TheWorldIsLeftOutOnlyWhereAnOpaqueViewHidesTheWholeCanvas) {
  GameObject* camera = scene().CreateObject("Camera");
  camera->transform().SetPosition({0, 10, -8});
  // From 0, 10, -8 this direction leads straight to the origin, so the camera looks at the ground.
  // The cases that expect a world need both, and they also show that an empty world elsewhere
  // comes from the views.
  camera->transform().SetRotation(*Quat::LookRotation({0, -10, 8}));
  camera->AddComponent<Camera>();
  scene().CreateObject("Ground")->AddComponent<WorldGround>();
  struct Band {
    float centreY, height, width = ReferenceCanvas::kWidth;
  };
  struct Case {
    const char* name;
    std::vector<Band> bands;
    Color color;
    bool worldShown;
  };
  // Bands are given by centre and height. The pair that meets covers 0 to 960 and 960 to 1920. The
  // overlapping three cover 1050 to 1950, 0 to 800 and 600 to 1200, which leaves nothing open once
  // sorted. The pair with a gap leaves 800 to 1100 free.
  const Case cases[] = {
      {"opaque over the whole canvas", {{960, 1920}}, kRed, false},
      {"see-through", {{960, 1920}}, kRed.WithAlpha(0.5f), true},
      {"short of the canvas", {{960, 1800}}, kRed, true},
      {"bands that meet cover it together", {{480, 960}, {1440, 960}}, kRed, false},
      {"overlapping bands, out of order", {{1500, 900}, {400, 800}, {900, 600}}, kRed, false},
      {"bands with a gap between", {{400, 800}, {1500, 800}}, kRed, true},
      {"a band short of the width", {{480, 960}, {1440, 960, 1000}}, kRed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> views;
    for (const Band& band : c.bands) {
      views.push_back(MakeWidget(scene(), "View", {ReferenceCanvas::kCentre.x, band.centreY}, {band.width, band.height}));
      Paint(views.back(), c.color);
    }
    EXPECT_EQ(!Build().world.empty(), c.worldShown);
    // Only the views are removed, not the whole scene, because the camera and the ground have to
    // last through all cases. The step makes the views leave before the next case builds.
    for (GameObject* view : views) scene().Destroy(view);
    h_.Step();
  }
}

}  // namespace
