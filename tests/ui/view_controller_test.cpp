/*
 * Checks how a view controller switches between screens, keeps the way back, finds views by type
 * and reports the one shown. The fixture builds three views and one controller inside a build
 * scope, so creation has already run on all three when a test body starts. Tests then drive the
 * controller and compare currentView() with the active flags of the view objects, because a pop-up
 * can leave two views shown at once. No frame is stepped, so a switch has to be complete when the
 * call returns.
 */
#include "ui/view_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"

namespace {

// A screen that counts its initialisations; MenuView and its kinds stand for view types.
class CountingView : public View {
 public:
  void Initialize() override { ++initialized; }
  // Counts up instead of setting a flag, so a second Initialize call on the same view shows as 2
  // rather than passing unnoticed.
  int initialized = 0;
};
class MenuView : public CountingView {};
// The fixture has no plain MenuView, so a lookup by that type succeeds only if derived types match
// too.
class FancyMenuView : public MenuView {};
class PopUpView : public CountingView {};

class ViewControllerTest : public ::testing::Test {
 protected:
  ViewControllerTest() {
    Scene::BuildScope build(h.scene());  // wired before it wakes, as a scene builder does
    menu = h.scene().CreateObject("Menu")->AddComponent<FancyMenuView>();
    board = h.scene().CreateObject("Board")->AddComponent<CountingView>();
    settings = h.scene().CreateObject("Settings")->AddComponent<PopUpView>();
    controller =
        h.scene().CreateObject("Views")->AddComponent<ViewController>(Ref<View>(menu), AllViews());
  }
  // The order matters to the tests: the first CountingView found has to be menu, and showing by
  // type has to end on settings.
  std::vector<Ref<View>> AllViews() const { return {menu, board, settings}; }
  bool Shown(const View* view) const { return view->gameObject().activeSelf(); }

  Harness h;
  FancyMenuView* menu;
  CountingView* board;
  PopUpView* settings;
  ViewController* controller;
};

TEST_F(ViewControllerTest, CreationInitialisesAndHidesEveryViewOnce) {
  for (const CountingView* view : std::vector<const CountingView*>{menu, board, settings}) {
    EXPECT_EQ(view->initialized, 1) << view->gameObject().name;
    EXPECT_FALSE(Shown(view)) << view->gameObject().name;
  }
  EXPECT_EQ(controller->currentView(), nullptr);
  EXPECT_EQ(ViewController::instance(), controller);
}

TEST_F(ViewControllerTest, ShowHidesTheCurrentViewAndBackReturnsToIt) {
  controller->ShowStartingView();
  EXPECT_TRUE(Shown(menu));
  EXPECT_EQ(controller->currentView(), menu);

  controller->Show(settings, true);
  EXPECT_FALSE(Shown(menu));
  EXPECT_TRUE(Shown(settings));

  controller->ShowLast();
  EXPECT_TRUE(Shown(menu));
  EXPECT_FALSE(Shown(settings));
  // Going back remembers the view it left, so back again returns to it.
  controller->ShowLast();
  EXPECT_EQ(controller->currentView(), settings);
}

TEST_F(ViewControllerTest, AViewShownWithoutRememberingLeavesNoWayBack) {
  controller->ShowLast();  // an empty history does nothing
  EXPECT_EQ(controller->currentView(), nullptr);

  // Neither call remembers the view it leaves, so ShowLast() has nothing to return to and settings
  // stays current, while board is still hidden by the ordinary switch.
  controller->Show(board, false);
  controller->Show(settings, false);
  controller->ShowLast();
  EXPECT_EQ(controller->currentView(), settings);
  EXPECT_FALSE(Shown(board));
}

TEST_F(ViewControllerTest, GetViewFindsTheFirstViewOfAKindOrNothing) {
  EXPECT_EQ(controller->GetView<MenuView>(), menu) << "a derived kind counts";
  EXPECT_EQ(controller->GetView<PopUpView>(), settings);
  EXPECT_EQ(controller->GetView<CountingView>(), menu) << "the first in order";
  // No object carries this type, so none of the three views can match and the lookup has to give
  // null.
  class UnusedView : public CountingView {};
  EXPECT_EQ(controller->GetView<UnusedView>(), nullptr);
}

TEST_F(ViewControllerTest, ShowByTypeShowsEveryViewOfThatKindInTurn) {
  controller->Show<MenuView>(true);
  EXPECT_EQ(controller->currentView(), menu) << "a derived kind counts";

  // All three are counting views: each is shown in turn and the last one stays.
  controller->Show<CountingView>(true);
  // Starting from menu, the pass shows menu, board, then settings. Board is therefore the last
  // view left, so the first ShowLast() below gives board and the second gives settings.
  EXPECT_EQ(controller->currentView(), settings);
  EXPECT_TRUE(Shown(settings));
  EXPECT_FALSE(Shown(menu));
  EXPECT_FALSE(Shown(board));
  // Each view left on the way was remembered.
  controller->ShowLast();
  EXPECT_EQ(controller->currentView(), board);
  controller->ShowLast();
  EXPECT_EQ(controller->currentView(), settings) << "the view left by the last back";
}

TEST_F(ViewControllerTest, ShowByTypeWithNoViewOfThatKindKeepsTheCurrentOne) {
  controller->Show(board, true);
  class UnusedView : public CountingView {};
  controller->Show<UnusedView>(true);
  controller->ShowPopUp<UnusedView>(true);
  EXPECT_EQ(controller->currentView(), board);
  EXPECT_TRUE(Shown(board));
}

TEST_F(ViewControllerTest, APopUpShowsOverTheCurrentView) {
  controller->Show(board, false);
  controller->ShowPopUp<PopUpView>(false);
  EXPECT_TRUE(Shown(board)) << "the view under the pop-up stays shown";
  EXPECT_TRUE(Shown(settings));
  EXPECT_EQ(controller->currentView(), settings);
  controller->ShowLast();
  EXPECT_EQ(controller->currentView(), settings) << "not remembered: nothing to go back to";

  controller->Show(board, false);
  // Board is remembered here although it stays visible, so going back has to hide settings and
  // leave board shown.
  controller->ShowPopUp<PopUpView>(true);
  controller->ShowLast();
  EXPECT_EQ(controller->currentView(), board);
  EXPECT_TRUE(Shown(board));
  EXPECT_FALSE(Shown(settings)) << "going back hides the pop-up";
}

TEST_F(ViewControllerTest, ASecondControllerStaysIdle) {
  // Only the second controller knows this view, so a count of 0 and a still active object show
  // that the second one did no set-up.
  CountingView* extra = h.scene().CreateObject("Extra")->AddComponent<CountingView>();
  ViewController* second = h.scene().CreateObject("MoreViews")->AddComponent<ViewController>(
      Ref<View>(extra), std::vector<Ref<View>>{extra});
  EXPECT_EQ(ViewController::instance(), controller);
  EXPECT_EQ(extra->initialized, 0);
  EXPECT_TRUE(Shown(extra));
  Json state = Json::object();
  second->ReportState(state);
  EXPECT_FALSE(state.contains("view")) << "only the live controller reports";
}

TEST_F(ViewControllerTest, TheSnapshotNamesTheViewShown) {
  Json state = Json::object();
  controller->ReportState(state);
  EXPECT_TRUE(state["view"].is_null());
  // The same Json object is reported into again, so the null from the first report has to be
  // overwritten with the name of the view's object.
  controller->Show(board, true);
  controller->ReportState(state);
  EXPECT_EQ(state["view"], "Board");
}

}  // namespace
