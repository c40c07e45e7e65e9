// The one path by which a script or the autoplayer reaches the game.
#include "app/play/input_source.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "harness.h"

namespace {

// Says the same actions every frame.
struct FixedSource : InputSource {
  std::vector<ScriptAction> actions;
  // Hands out a copy, so the test can still compare against the source's own list afterwards.
  std::vector<ScriptAction> Due(Engine&) override { return actions; }
};

TEST(InputSourceTest, PointerAndKeysGoToTheInputAndTheRestBackToTheRunInOrder) {
  Harness h;
  FixedSource source;
  source.actions = {{ScriptActionKind::Screenshot, {}, "first.png"},
                    {ScriptActionKind::Press, {120, 340}, {}},
                    {ScriptActionKind::Key, {}, "Escape"},
                    {ScriptActionKind::Screenshot, {}, "second.png"},
                    {ScriptActionKind::Quit, {}, {}}};
  const std::vector<ScriptAction> forTheRun = QueueDueInput(source, h.engine);
  // The press and the key, at places 1 and 2, are taken out for the input; the two screenshots and
  // the quit come back in their old order.
  EXPECT_EQ(forTheRun, (std::vector<ScriptAction>{source.actions[0], source.actions[3], source.actions[4]}));
  // The press and the key are looked for after a Sample, as part of the sampled input state.
  h.engine.input().Sample();
  EXPECT_TRUE(h.engine.input().PointerDown());
  EXPECT_EQ(h.engine.input().PointerPosition(), (Vec2{120, 340}));
  EXPECT_TRUE(h.engine.input().KeyDown("Escape"));
}

}  // namespace
