// Shipped levels played from their start by the battle autoplayer, steering by the joystick.
#include <gtest/gtest.h>

#include "app/play/battle_trial.h"
#include "content/shipped_content.h"
#include "platform/core/log.h"
#include "temp_dir.h"

namespace {

TEST(BattleTrialTest, LevelOneIsWonAtBaseStats) {
  TempDir dir;
  LogCapture log;
  BattleTrialSetup setup;
  setup.level = 1;
  setup.stats = ShippedContent().merge.board.baseStats;
  setup.dataFolder = dir.path / "data";
  const BattleTrialResult result = RunBattleTrial(ShippedContent(), setup);
  for (const auto& line : log.Lines()) std::printf("%s\n", line.text.c_str());
  EXPECT_TRUE(result.won);
}

}  // namespace
