// The merge screen on every shape of window: portrait windows keep the layout it is built
// with, landscape ones stand the board and the panels side by side, all inside the window,
// none over another, with print at least as large as on a 540 x 960 phone; and the layout
// follows the window when it is resized.
#include "app/scenes/merge_screen_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/main_scene_harness.h"
#include "merge/item_stack.h"
#include "platform/render/draw_list_builder.h"
#include "platform/render/letterbox.h"
#include "platform/ui/event_system.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/text.h"
#include "ui/view_manager.h"

namespace {

// Resizes the engine's output, lets a frame run and measures the merge screen again in canvas
// units or in pixels. Portrait sizes are held against the rectangles of the freshly built screen;
// landscape ones are checked for bounds, overlap and size on the output. The later tests switch
// sizes repeatedly, with the screen shown or hidden, tap the stack in the wide layout, and look at
// the menu and settings screens there.
struct WindowCase {
  int width, height;
  bool sideBySide;
};

// `sideBySide` is true where the width exceeds the height. Besides the common 9:16 and 16:9
// shapes, the table has a taller 1080 x 2400 and a squarer 1024 x 768.
constexpr WindowCase kWindows[] = {
    {540, 960, false},  {1080, 1920, false}, {720, 1280, false}, {1080, 2400, false},
    {1280, 720, true},  {1920, 1080, true},  {1366, 768, true},  {1024, 768, true},
};

// The parts a player reads and taps; the board frame stands for the board.
const std::vector<std::string> kParts = {"BoardFrame", "ItemStack",  "InfoPanel",  "TaskCard_0",    "TaskCard_1",
                                         "TaskCard_2", "StatPanel",  "MergeView/Energy", "MergeView/MainMenuButton"};

std::string Name(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// By path from the screen, with each object's place among its siblings.
using Rects = std::map<std::string, Rect>;

struct LayoutHarness : MainSceneHarness {
  // The frame after the size change lets the layout follow, so rectangles and `canvasSize` must be
  // read after this call and not kept from before it.
  void Resize(int width, int height) {
    engine.SetOutputSize(width, height);
    Step();
  }
  // The object has to exist and have a RectTransform; neither is checked here.
  Rect RectOf(const std::string& name) { return scene().Find(name)->GetComponent<RectTransform>()->WorldRect(); }
  /// Every rectangle of the merge screen.
  Rects AllRects() {
    Rects rects;
    Collect(made.view->transform(), "", rects);
    return rects;
  }
  /// The pixel height each shown label's print has on a `width` x `height` output.
  std::map<const Text*, float> PrintHeights(int width, int height) {
    // Turns canvas units into output pixels. A font size of 40 at object scale 1 prints 20 pixels
    // high where the fit scale is 0.5.
    const float scale = ReferenceCanvas::FitScale(engine.canvasSize(), static_cast<float>(width), static_cast<float>(height));
    std::map<const Text*, float> heights;
    for (Text* text : scene().FindObjectsOfType<Text>(false))
      if (text->transform().IsChildOf(made.view->transform()) && !text->text.empty())
        heights[text] = text->fontSize * text->transform().lossyScale().y * scale;
    return heights;
  }

 private:
  static void Collect(const Transform& node, const std::string& path, Rects& rects) {
    // A node without a RectTransform adds no entry, but its children are still visited.
    if (const RectTransform* rect = node.gameObject().GetComponent<RectTransform>()) rects[path] = rect->WorldRect();
    for (int i = 0; i < node.childCount(); ++i) {
      const Transform& child = *node.GetChild(i);
      // The sibling index keeps children of the same name apart; without it, the later one would
      // overwrite the earlier one in the map.
      Collect(child, path + "/" + child.gameObject().name + "#" + std::to_string(i), rects);
    }
  }
};

// The objects whose rectangles differ, so a failure says what moved.
std::vector<std::string> Moved(const Rects& now, const Rects& before) {
  // An object that is gone from `now` counts as moved, and rectangles are compared exactly,
  // without slack.
  std::vector<std::string> moved;
  for (const auto& [path, was] : before) {
    const auto found = now.find(path);
    if (found == now.end() || !(found->second == was)) moved.push_back(path);
  }
  return moved;
}

bool Inside(const Rect& inner, const Rect& outer) {
  // Absorbs float rounding: an edge at -0.005 still counts as inside a window that starts at 0.
  constexpr float kSlack = 0.01f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

TEST(MergeScreenLayoutTest, EachWindowGetsItsLayout) {
  LayoutHarness h;
  // Taken before any resize, this is the layout each portrait window must reproduce.
  const Rects built = h.AllRects();
  const Rect phoneBoard = h.RectOf("BoardFrame");
  h.Resize(540, 960);
  // Keyed by the label objects themselves, which the harness keeps through every resize, so the
  // same label can be compared across windows.
  const std::map<const Text*, float> phonePrint = h.PrintHeights(540, 960);
  ASSERT_FALSE(phonePrint.empty());
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(Name(window.width, window.height));
    h.Resize(window.width, window.height);
    if (!window.sideBySide) {
      EXPECT_EQ(Moved(h.AllRects(), built), std::vector<std::string>{}) << "the portrait layout, exactly";
      continue;
    }
    // Read anew for each window, because the canvas takes another shape in landscape.
    const Vec2 canvas = h.engine.canvasSize();
    const Rect whole{0, 0, canvas.x, canvas.y};
    const Rect board = h.RectOf("BoardFrame");
    for (size_t i = 0; i < kParts.size(); ++i) {
      const Rect part = h.RectOf(kParts[i]);
      EXPECT_TRUE(Inside(part, whole)) << kParts[i] << " leaves the window";
      // Part 0 is the board itself, which cannot stand beside itself.
      if (i > 0) {
        EXPECT_GE(part.x, board.x + board.width) << kParts[i] << " beside the board";
      }
      // Starting at i + 1 compares each pair once: nine parts make 36 pairs.
      for (size_t j = i + 1; j < kParts.size(); ++j)
        EXPECT_FALSE(part.Overlaps(h.RectOf(kParts[j]))) << kParts[i] << " over " << kParts[j];
    }
    const float scale = ReferenceCanvas::FitScale(canvas, static_cast<float>(window.width), static_cast<float>(window.height));
    // Both sides are in pixels. 0.5 is the phone's scale, 540 / 1080, so a board 1000 units high
    // there asks for at least 500 pixels here.
    EXPECT_GE(board.height * scale, phoneBoard.height * 0.5f)
        << "the board at least as large as on a 540 x 960 phone";
    for (const auto& [text, height] : h.PrintHeights(window.width, window.height))
      if (phonePrint.count(text))
        EXPECT_GE(height, phonePrint.at(text) - 0.01f) << text->gameObject().name << " \"" << text->text << "\"";
  }
}

TEST(MergeScreenLayoutTest, ResizingTheWindowSwitchesTheLayoutBackAndForth) {
  LayoutHarness h;
  const Rects portrait = h.AllRects();
  h.Resize(1280, 720);
  // Kept as the reference for the second switch to the same size, which must give identical
  // rectangles and not drift from the first.
  const Rects wide = h.AllRects();
  EXPECT_FALSE(Moved(wide, portrait).empty());
  h.Resize(720, 1280);
  EXPECT_EQ(Moved(h.AllRects(), portrait), std::vector<std::string>{});
  h.Resize(1280, 720);
  EXPECT_EQ(Moved(h.AllRects(), wide), std::vector<std::string>{}) << "the same layout every time";
  // Hidden while the window changes, the screen is laid out for it when it shows again.
  h.made.viewManager->GoToMainMenu();
  h.Step();
  // The size changes while another screen is up, so the merge screen can catch up only after it is
  // shown again.
  h.Resize(540, 960);
  h.made.viewManager->GoToMergeView();
  h.Step();
  EXPECT_EQ(Moved(h.AllRects(), portrait), std::vector<std::string>{});
}

TEST(MergeScreenLayoutTest, OnALandscapeWindowTheBackdropCoversItAndTheStackTakesTaps) {
  LayoutHarness h;
  h.Resize(1280, 720);
  DrawListBuilder drawing;
  // The canvas size is passed along so that the list is laid out for the landscape canvas; its
  // area must then fill the whole output, with no bars at the sides.
  const DrawList& list = drawing.Build(h.scene(), {1280, 720}, h.engine.canvasSize());
  EXPECT_EQ(list.canvas, (Rect{0, 0, 1280, 720}));
  EXPECT_TRUE(list.world.empty()) << "the battle world is not worked out under the screen";

  ItemStack& stack = *h.made.stack;
  const size_t before = stack.itemStack.size();
  ASSERT_GT(before, 0u);
  // Looked up after the resize, since the stack has moved with the layout.
  const std::optional<Vec2> at = CentreOfNamedObject(h.scene(), "ItemStack");
  ASSERT_TRUE(at);
  h.Tap(*at);
  EXPECT_EQ(stack.itemStack.size(), before - 1);
}

TEST(MergeScreenLayoutTest, TheOtherScreensStayWholeAndCentredOnALandscapeWindow) {
  LayoutHarness h;
  h.Resize(1280, 720);
  const Vec2 canvas = h.engine.canvasSize();
  const Rect whole{0, 0, canvas.x, canvas.y};
  struct Screen {
    const char* view;
    const char* button;
    // A pointer to member function, so that one loop can open either screen.
    void (ViewManager::*show)();
  };
  const Screen screens[] = {{"MainMenu", "PlayButton", &ViewManager::GoToMainMenu},
                            {"Settings", "BackButton", &ViewManager::GoToSettingsView}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.view);
    (h.made.viewManager->*screen.show)();
    h.Step();
    const Rect view = h.RectOf(screen.view);
    EXPECT_TRUE(Inside(view, whole));
    // The width is left open: a view may be narrower than the landscape canvas, but it must be
    // centred in it and use its full height.
    EXPECT_NEAR(view.Centre().x, canvas.x / 2, 0.5f);
    EXPECT_NEAR(view.height, canvas.y, 0.5f);
    const std::optional<Vec2> button = CentreOfNamedObject(h.scene(), screen.button);
    ASSERT_TRUE(button);
    EXPECT_TRUE(whole.Contains(*button));
  }
}

}  // namespace
