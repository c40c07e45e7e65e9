#include "platform/ui/joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/widgets.h"

namespace {

// A base of radius 150 centred at (300, 1500), with its handle.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    base = MakeWidget(h.scene(), "Joystick", {300, 1500}, {300, 300});
    handle = MakeWidget(h.scene(), "Handle", {0, 0}, {120, 120}, base);
    joystick = base->AddComponent<Joystick>();
    joystick->SetHandle(handle);
    joystick->onPointerDown.Subscribe([this] { calls.push_back(Note("down")); });
    joystick->onPointerUp.Subscribe([this] { calls.push_back(Note("up")); });
  }
  // Each notification with the value it saw.
  std::string Note(const char* kind) const {
    const Vec2 v = joystick->Direction();
    return std::string(kind) + " " + std::to_string(v.x).substr(0, 4) + " " + std::to_string(v.y).substr(0, 4);
  }
  Vec2 HandleOffset() const { return handle->transform().localPosition.XY(); }

  // Before the harness: the scene's teardown lets go of a held stick and tells the listeners.
  std::vector<std::string> calls;
  Harness h;
  GameObject* base;
  GameObject* handle;
  Joystick* joystick;
};

TEST_F(JoystickTest, ValueIsThePointerWithinTheBaseWithYUp) {
  struct Case {
    Vec2 pointer, value;
  };
  for (const Case& c : {
           Case{{300, 1500}, {0, 0}},
           Case{{375, 1500}, {0.5f, 0}},
           Case{{300, 1380}, {0, 0.8f}},  // above the centre is up
           Case{{240, 1560}, {-0.4f, -0.4f}},
           Case{{900, 1500}, {1, 0}},  // a finger beyond the rim holds the stick there
           Case{{500, 1300}, {0.7071f, 0.7071f}},
       }) {
    h.Press({300, 1500});
    h.Step();
    h.Move(c.pointer);
    h.Step();
    EXPECT_NEAR(joystick->Horizontal(), c.value.x, 1e-3f) << c.pointer.x << " " << c.pointer.y;
    EXPECT_NEAR(joystick->Vertical(), c.value.y, 1e-3f) << c.pointer.x << " " << c.pointer.y;
    // The handle shows it, in the base's own units (y down).
    EXPECT_NEAR(HandleOffset().x, c.value.x * 150, 1e-1f);
    EXPECT_NEAR(HandleOffset().y, -c.value.y * 150, 1e-1f);
    h.Release(c.pointer);
    h.Step();
  }
}

TEST_F(JoystickTest, PressDragAndReleaseNotifyAfterTheValueChanges) {
  h.Press({375, 1500});
  h.Step();
  h.Move({300, 1425});
  h.Step();
  EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-3f);
  EXPECT_NEAR(joystick->Horizontal(), 0, 1e-3f);
  EXPECT_TRUE(joystick->IsHeld());
  h.Release({300, 1425});
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"down 0.50 0.00", "up 0.00 0.00"}));
  EXPECT_EQ(HandleOffset(), (Vec2{0, 0}));
  EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickTest, DisableLetsGoAndHidesEnableShowsAgain) {
  h.Press({420, 1500});
  h.Step();
  joystick->Disable();
  EXPECT_EQ(calls, (std::vector<std::string>{"down 0.80 0.00", "up 0.00 0.00"}));
  EXPECT_FALSE(base->activeSelf());
  EXPECT_EQ(HandleOffset(), (Vec2{0, 0}));
  h.Release({420, 1500});  // the finger lifts off a hidden stick: nothing more
  h.Step();
  EXPECT_EQ(calls.size(), 2u);

  joystick->Disable();  // disabling always tells its listeners the stick is released
  EXPECT_EQ(calls.size(), 3u);
  joystick->Enable();
  EXPECT_TRUE(base->activeSelf());
  h.Press({300, 1620});
  h.Step();
  EXPECT_NEAR(joystick->Vertical(), -0.8f, 1e-3f);
}

TEST_F(JoystickTest, HidingAHeldStickFromOutsideLetsGo) {
  GameObject* view = h.scene().CreateObject("InGameView");
  base->transform().SetParent(&view->transform());
  h.Press({300, 1400});
  h.Step();
  view->SetActive(false);
  EXPECT_EQ(joystick->Direction(), (Vec2{0, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"down 0.00 0.66", "up 0.00 0.00"}));
}

TEST_F(JoystickTest, AStickWithAnOffCentrePivotStillCentresItsHandle) {
  base->GetComponent<RectTransform>()->pivot = {0, 0};  // top-left at (300, 1500)
  h.Press({450, 1650});
  h.Step();
  EXPECT_NEAR(joystick->Horizontal(), 0, 1e-3f);
  EXPECT_EQ(HandleOffset(), (Vec2{150, 150}));
}

}  // namespace
