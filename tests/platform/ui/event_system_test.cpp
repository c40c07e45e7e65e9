/*
 * Feeds pointer input through a Harness and checks which object the event system notifies, in what
 * order and with what data. Input is queued by Press, Move and Release and delivered by Step, so
 * what is queued between two Steps belongs to one frame. Probe components write to one shared
 * trace, which shows the order across objects, and keep their own copies of the data. The last two
 * tests use the same widgets for Button clicks and for finding an object's centre by name.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"

namespace {

using Trace = std::vector<std::string>;

// Records the pointer notifications it gets as "<object>.<kind>".
struct Probe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IDragHandler {
  // Must be set before the first notification, since Note uses it unchecked.
  Trace* trace = nullptr;
  std::vector<PointerEventData> received;
  std::function<void()> onDown;
  // received holds this probe's notifications alone, so its indices match the trace only while no
  // other probe has been notified.
  void Note(const char* kind, const PointerEventData& data) {
    trace->push_back(gameObject().name + "." + kind);
    received.push_back(data);
  }
  void OnPointerDown(const PointerEventData& d) override {
    Note("down", d);
    // Runs after the press has been noted, so the trace keeps the "down" even if the callback
    // hides the object.
    if (onDown) onDown();
  }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
  void OnDrag(const PointerEventData& d) override { Note("drag", d); }
};

// Two controls side by side with a label-like child on the left one.
class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() {
    // Positions are centres: Left covers x 100 to 300 and Right 500 to 700, both at y 400 to 600.
    // The icon's position is relative to Left, so it covers 175 to 225 by 475 to 525.
    left = MakeWidget(h.scene(), "Left", {200, 500}, {200, 200});
    right = MakeWidget(h.scene(), "Right", {600, 500}, {200, 200});
    icon = MakeWidget(h.scene(), "Icon", {0, 0}, {50, 50}, left);
    leftProbe = left->AddComponent<Probe>();
    rightProbe = right->AddComponent<Probe>();
    leftProbe->trace = rightProbe->trace = &trace;
  }
  Harness h;
  Trace trace;
  GameObject *left, *right, *icon;
  Probe *leftProbe, *rightProbe;
};

TEST_F(EventSystemTest, PressAndReleaseOverTheSameControlGiveDownUpAndClick) {
  // Both points miss the icon, so pointerCurrent below is the control itself and not its child.
  h.Press({150, 450});
  h.Step();
  EXPECT_EQ(trace, (Trace{"Left.down"}));
  EXPECT_EQ(h.engine.eventSystem().PressedObject(), left);
  h.Release({160, 460});
  h.Step();
  EXPECT_EQ(trace, (Trace{"Left.down", "Left.up", "Left.click"}));
  EXPECT_EQ(h.engine.eventSystem().PressedObject(), nullptr);

  const PointerEventData& up = leftProbe->received[1];
  EXPECT_EQ(up.pressPosition, (Vec2{150, 450}));
  EXPECT_EQ(up.position, (Vec2{160, 460}));
  EXPECT_EQ(up.pointerPress, left);
  EXPECT_EQ(up.pointerCurrent, left);
}

TEST_F(EventSystemTest, ReleaseGoesToThePressedControlWhereverThePointerIs) {
  h.Press({200, 500});
  h.Step();
  h.Release({600, 500});
  h.Step();
  // No click: the pointer left the control, and the control under it gets nothing.
  EXPECT_EQ(trace, (Trace{"Left.down", "Left.up"}));
  // The data still names what lies under the pointer, though the notification went to the pressed
  // control.
  EXPECT_EQ(leftProbe->received[1].pointerCurrent, right);
}

TEST_F(EventSystemTest, PressOnAChildWithoutHandlersReachesTheNearestAncestorWithOne) {
  h.Tap({200, 500});  // the icon lies on top of the left control
  EXPECT_EQ(trace, (Trace{"Left.down", "Left.up", "Left.click"}));
  // The handler's object and the object hit differ here: Left is notified, while pointerCurrent
  // stays the icon.
  EXPECT_EQ(leftProbe->received[0].pointerCurrent, icon);
}

TEST_F(EventSystemTest, TopmostObjectWithoutHandlersBlocksControlsBelow) {
  // Made last, so it is drawn over the controls. Having no handler and no parent with one, it
  // swallows the tap instead of passing it to what lies beneath.
  GameObject* overlay = MakeWidget(h.scene(), "Overlay", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
  h.Tap({200, 500});
  EXPECT_TRUE(trace.empty());

  overlay->GetComponent<Image>()->raycastTarget = false;
  h.Tap({200, 500});
  EXPECT_EQ(trace, (Trace{"Left.down", "Left.up", "Left.click"}));
}

TEST_F(EventSystemTest, PressAndReleaseQueuedInOneFrameArriveInOrder) {
  h.Press({600, 500});
  h.Release({600, 500});
  h.Step();
  EXPECT_EQ(trace, (Trace{"Right.down", "Right.up", "Right.click"}));
}

TEST_F(EventSystemTest, ReleaseAndNewPressInOneFrameEndTheOldPressFirst) {
  h.Press({200, 500});
  h.Step();
  h.Release({200, 500});
  h.Press({600, 500});
  h.Step();
  // The old press must end before the new one begins, or PressedObject would be overwritten and
  // Left would never get its "up".
  EXPECT_EQ(trace, (Trace{"Left.down", "Left.up", "Right.down"}));
  EXPECT_EQ(h.engine.eventSystem().PressedObject(), right);
}

TEST_F(EventSystemTest, DragsGoToThePressedControlWithTheirMovement) {
  h.Press({200, 500});
  h.Step();
  h.Step();  // held without moving: no drag
  h.Move({230, 480});
  h.Step();
  h.Move({700, 480});  // off the control: still its drag
  h.Step();
  h.Release({700, 480});
  h.Step();
  EXPECT_EQ(trace, (Trace{"Left.down", "Left.drag", "Left.drag", "Left.up"}));
  // The movement since the previous position: from {200, 500} to {230, 480}. The next one is 700 -
  // 230 = 470 across, not the distance from the press.
  EXPECT_EQ(leftProbe->received[1].delta, (Vec2{30, -20}));
  EXPECT_EQ(leftProbe->received[2].delta, (Vec2{470, 0}));
}

TEST_F(EventSystemTest, ControlHiddenOrDestroyedWhilePressedGetsNoRelease) {
  h.Press({200, 500});
  h.Step();
  left->SetActive(false);
  h.Release({200, 500});
  h.Step();
  EXPECT_EQ(trace, (Trace{"Left.down"}));

  h.Press({600, 500});
  h.Step();
  h.scene().Destroy(right);
  h.Step();
  h.Release({600, 500});
  h.Step();
  // The trace belongs to the fixture, so it can be read after Right and its probe are destroyed.
  EXPECT_EQ(trace, (Trace{"Left.down", "Right.down"}));
}

TEST_F(EventSystemTest, DisabledHandlerIsSkippedAndTheSearchGoesUp) {
  GameObject* child = MakeWidget(h.scene(), "Child", {0, 0}, {100, 100}, right);
  Probe* childProbe = child->AddComponent<Probe>();
  childProbe->trace = &trace;
  // Child is still hit through its own graphic; only its handler is passed over, which leaves
  // Right as the nearest one.
  childProbe->SetEnabled(false);
  h.Tap({600, 500});
  EXPECT_EQ(trace, (Trace{"Right.down", "Right.up", "Right.click"}));
}

TEST_F(EventSystemTest, HandlerMayHideItsOwnObjectDuringThePress) {
  leftProbe->onDown = [&] { left->SetActive(false); };
  h.Tap({200, 500});
  // Neither "up" nor "click" follows, because the pressed object is already hidden when the
  // release is handled.
  EXPECT_EQ(trace, (Trace{"Left.down"}));
}

TEST(ButtonTest, ClicksUnlessReleasedElsewhereOrNotInteractable) {
  Harness h;
  GameObject* panel = MakeWidget(h.scene(), "Panel", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
  GameObject* object = MakeWidget(h.scene(), "HomeButton", {0, 0}, {200, 100}, panel);
  Button* button = object->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });

  h.Tap({540, 960});
  EXPECT_EQ(clicks, 1);

  h.Press({540, 960});
  h.Step();
  // Outside the button, which is 200 by 100 around {540, 960}, but still on the panel.
  h.Release({100, 100});
  h.Step();
  EXPECT_EQ(clicks, 1);

  // The group sits on the parent, so this checks that its flag reaches the button below it.
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  h.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // Switched back on so that the next tap is stopped by the button's own flag alone.
  group->interactable = true;
  button->interactable = false;
  h.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST(CentreOfNamedObjectTest, FindsTheFirstActiveInterfaceObjectByNameOrPath) {
  Harness h;
  Scene& scene = h.scene();
  GameObject* area = MakeWidget(scene, "Area", {540, 300}, {900, 200});
  area->transform().localScale = {2, 2, 1};
  GameObject* card0 = MakeWidget(scene, "TaskCard_0", {-100, 0}, {100, 80}, area);
  MakeWidget(scene, "Complete", {0, 30}, {40, 20}, card0);
  GameObject* card1 = MakeWidget(scene, "TaskCard_1", {100, 0}, {100, 80}, area);
  MakeWidget(scene, "Complete", {10, 30}, {40, 20}, card1);
  scene.CreateObject("Joystick");  // a world object of that name comes first
  MakeWidget(scene, "Joystick", {200, 1500}, {300, 300});

  // Area's scale doubles the offsets of what it holds: TaskCard_0 is at 540 - 2 * 100 = 340.
  // Complete on TaskCard_1 is at 540 + 2 * (100 + 10) = 760 across and 300 + 2 * 30 = 360 down.
  EXPECT_EQ(CentreOfNamedObject(scene, "TaskCard_0"), (Vec2{340, 300}));
  EXPECT_EQ(CentreOfNamedObject(scene, "TaskCard_1/Complete"), (Vec2{760, 360}));
  EXPECT_EQ(CentreOfNamedObject(scene, "Complete"), (Vec2{340, 360}));
  EXPECT_EQ(CentreOfNamedObject(scene, "Joystick"), (Vec2{200, 1500}));

  card0->SetActive(false);
  // The first Complete is hidden through its parent, so the search goes on to the one on
  // TaskCard_1.
  EXPECT_EQ(CentreOfNamedObject(scene, "Complete"), (Vec2{760, 360}));
  EXPECT_EQ(CentreOfNamedObject(scene, "TaskCard_0"), std::nullopt);
  EXPECT_EQ(CentreOfNamedObject(scene, "TaskCard_1/Missing"), std::nullopt);
  EXPECT_EQ(CentreOfNamedObject(scene, "Nobody"), std::nullopt);
}

}  // namespace
