// A script steering the on-screen joystick by its name, fed to the engine the way the
// game loop feeds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/script_player.h"
#include "harness.h"
#include "platform/ui/joystick.h"
#include "platform/widgets.h"

namespace {

class JoystickScriptTest : public ::testing::Test {
 protected:
  JoystickScriptTest() {
    // A base of radius 150 at (300, 1500) in a battle view, beside another control.
    GameObject* view = MakeWidget(h.scene(), "InGameView", {540, 960}, {1080, 1920});
    GameObject* base = MakeWidget(h.scene(), "Joystick", {-240, 540}, {300, 300}, view);
    joystick = base->AddComponent<Joystick>();
    joystick->SetHandle(MakeWidget(h.scene(), "Handle", {0, 0}, {120, 120}, base));
    joystick->onPointerDown.Subscribe([this] { notes.push_back("down"); });
    joystick->onPointerUp.Subscribe([this] { notes.push_back("up"); });
  }

  // Plays `text` for `frames` frames, keeping the stick's value after each.
  void Play(const std::string& text, int frames) {
    Parsed<InputScript> script = ParseScript(text, "battle.txt");
    ASSERT_TRUE(script.value) << script.error;
    ScriptPlayer player(std::move(*script.value));
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(QueueDueInput(player, h.engine).empty());
      ASSERT_FALSE(player.Error()) << *player.Error();
      h.Step();
      values.push_back(joystick->Direction());
    }
  }

  // Before the harness, which may tell the listeners about a held stick as it goes.
  std::vector<std::string> notes;
  std::vector<Vec2> values;
  Harness h;
  Joystick* joystick;
};

TEST_F(JoystickScriptTest, ADragFromTheJoystickSteersUntilItLifts) {
  // Half a second up and to the right, past the rim.
  Play("at 0.5 drag @Joystick 600 1200 0.5\n", 90);
  ASSERT_EQ(values.size(), 90u);
  EXPECT_EQ(values[29], (Vec2{0, 0})) << "nothing before the drag";
  EXPECT_EQ(values[30], (Vec2{0, 0})) << "pressed at the centre";
  // Along the way the stick leans up and right, pushed to the rim by the end.
  const Vec2 mid = values[45];
  EXPECT_GT(mid.x, 0.3f);
  EXPECT_NEAR(mid.x, mid.y, 1e-3f);
  const Vec2 late = values[59];
  EXPECT_NEAR(late.Length(), 1, 1e-3f);
  EXPECT_NEAR(late.x, late.y, 1e-3f);
  // Released at the end: back to zero, and one pointer-up after one pointer-down.
  EXPECT_EQ(values[61], (Vec2{0, 0}));
  EXPECT_EQ(values.back(), (Vec2{0, 0}));
  EXPECT_EQ(notes, (std::vector<std::string>{"down", "up"}));
}

TEST_F(JoystickScriptTest, PressMoveAndReleaseStepByStep) {
  Play("at 0.1 press @Joystick\nat 0.2 move 300 1425\nat 0.3 move 225 1500\nat 0.4 release 225 1500\n", 30);
  // After frames 9, 15, 21 and 27: between the commands.
  EXPECT_EQ(values[8], (Vec2{0, 0}));
  EXPECT_NEAR(values[14].y, 0.5f, 1e-3f);
  EXPECT_NEAR(values[20].x, -0.5f, 1e-3f);
  EXPECT_EQ(values[26], (Vec2{0, 0}));
  EXPECT_EQ(notes, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
