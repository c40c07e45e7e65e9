/*
 * Builds a small portrait screen, adds PortraitFit to it and resizes the output to see where the
 * parts end up. The world rectangles are measured before the component exists and serve as the
 * yardstick: portrait outputs must give them back unchanged, while landscape outputs must give a
 * scaled, centred screen with some parts stretched or moved out to the edges. A resize needs a
 * frame before anything is measured.
 */
#include "platform/ui/portrait_fit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "harness.h"
#include "platform/widgets.h"

namespace {

// A portrait screen: a backdrop, a band of sky, a button, a part at the side, a top bar
// with a back button, a counter and a bar across its middle, and a full-canvas panel
// without a picture that holds a band of its own.
class PortraitFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = scene().CreateObject("Screen");
    RectTransform* rect = screen_->AddComponent<RectTransform>();
    rect->size = ReferenceCanvas::kSize;
    // With the pivot at the top left and no position set, the children's positions read as canvas
    // coordinates.
    rect->pivot = {0, 0};
    MakeWidget(scene(), "Backdrop", ReferenceCanvas::kCentre, ReferenceCanvas::kSize, screen_);
    MakeWidget(scene(), "Sky", {540, 80}, {1080, 160}, screen_);
    MakeWidget(scene(), "Button", {540, 1500}, {400, 100}, screen_);
    MakeWidget(scene(), "Side", {100, 1000}, {80, 80}, screen_);
    MakeWidget(scene(), "BackButton", {100, 80}, {120, 120}, screen_);
    MakeWidget(scene(), "Counter", {900, 80}, {300, 120}, screen_);
    MakeWidget(scene(), "Bar", {560, 80}, {400, 60}, screen_);
    GameObject* inner = scene().CreateObject("Inner", &screen_->transform());
    inner->AddComponent<RectTransform>()->size = ReferenceCanvas::kSize;
    inner->GetComponent<RectTransform>()->pivot = {0, 0};
    MakeWidget(scene(), "Band", {540, 960}, {1080, 50}, inner);
    // Measured before PortraitFit is added, so the yardstick holds nothing the component did.
    built_ = Rects();
    screen_->AddComponent<PortraitFit>();
  }

  Scene& scene() { return game_.scene(); }

  void Resize(int width, int height) {
    game_.engine.SetOutputSize(width, height);
    game_.Step();
  }

  std::map<std::string, Rect> Rects() const {
    std::map<std::string, Rect> rects;
    rects["Screen"] = screen_->GetComponent<RectTransform>()->WorldRect();
    for (const char* path : {"Backdrop", "Sky", "Button", "Side", "BackButton", "Counter", "Bar", "Inner/Band"})
      rects[path] = screen_->transform().Find(path)->gameObject().GetComponent<RectTransform>()->WorldRect();
    return rects;
  }

  Harness game_;
  GameObject* screen_ = nullptr;
  std::map<std::string, Rect> built_;
};

TEST_F(PortraitFitTest, OnAPortraitCanvasTheScreenIsAsBuilt) {
  // A square output counts as portrait too.
  for (auto [w, h] : {std::pair{540, 960}, {1080, 2400}, {1000, 1000}}) {
    Resize(w, h);
    EXPECT_EQ(Rects(), built_) << w << "x" << h;
  }
}

TEST_F(PortraitFitTest, OnALandscapeCanvasTheScreenIsWholeAndCentredAndItsBackdropSpansTheCanvas) {
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Resize(w, h);
    const Vec2 canvas = game_.engine.canvasSize();
    ASSERT_TRUE(ReferenceCanvas::IsLandscape(canvas));
    const std::map<std::string, Rect> rects = Rects();
    const Rect& screen = rects.at("Screen");
    EXPECT_NEAR(screen.y, 0, 0.01f);
    EXPECT_NEAR(screen.height, canvas.y, 0.01f) << "as high as the canvas";
    EXPECT_NEAR(screen.Centre().x, canvas.x / 2, 0.01f) << "centred";
    const float scale = canvas.y / ReferenceCanvas::kHeight;
    EXPECT_NEAR(rects.at("Button").Centre().x, canvas.x / 2, 0.01f);
    EXPECT_NEAR(rects.at("Button").width, 400 * scale, 0.01f) << "shrunk with the screen";
    // Side was built 80 wide around x = 100, so its left edge lies 60 units into the screen.
    EXPECT_NEAR(rects.at("Side").x, screen.x + 60 * scale, 0.01f) << "a part keeps its place on the screen";
    EXPECT_NEAR(rects.at("Bar").Centre().x, screen.x + 560 * scale, 0.01f) << "across the middle: stays";
    // BackButton's left edge was built at 100 - 60 = 40 and Counter's right edge at 900 + 150 =
    // 1050, 30 short of 1080. Both distances are now taken from the canvas edges, not from the
    // screen's.
    EXPECT_NEAR(rects.at("BackButton").x, 40 * scale, 0.01f) << "out in the window's corner, as far in as built";
    EXPECT_NEAR(rects.at("Counter").x + rects.at("Counter").width, canvas.x - 30 * scale, 0.01f);
    for (const char* spanning : {"Backdrop", "Sky", "Inner/Band"}) {
      const Rect& r = rects.at(spanning);
      // Reaching past the canvas is fine, a gap at either side is not. The height follows the
      // scale alone, so the stretch is sideways.
      EXPECT_LE(r.x, 0) << spanning;
      EXPECT_GE(r.x + r.width, canvas.x) << spanning;
      EXPECT_NEAR(r.height, built_.at(spanning).height * scale, 0.01f) << spanning;
    }
  }
}

TEST_F(PortraitFitTest, BackOnAPortraitCanvasEverythingReturnsToWhereItWasBuilt) {
  // Two landscape sizes in a row would expose an offset that builds on the previous layout instead
  // of the built one.
  Resize(1280, 720);
  Resize(1366, 768);
  Resize(540, 960);
  EXPECT_EQ(Rects(), built_);
}

}  // namespace
