#pragma once
// BattleTrial: one battle level played headless from its start by the BattleAutoplayer, on
// a fresh engine over a data folder of its own: the battle of the content, the character
// with the stats given, and an on-screen joystick for the autoplayer's finger. Level
// starts go straight to the level manager, as the main menu's play button would have it.
// For the balance report and the tests of the autoplayer.

#include <cstdint>
#include <filesystem>

#include "app/play/battle_autoplayer.h"
#include "catalogue/character_stats.h"
#include "content/game_content.h"

struct BattleTrialSetup {
  int level = 1;
  uint64_t seed = 1;
  CharacterStats stats;
  /// The spawn waits as the run has them after the first level was played there: zero.
  bool spawnWaitsZeroed = false;
  /// Game seconds after which an unfinished level counts as not won.
  double timeoutSeconds = 300;
  /// The data folder, which the trial empties and removes.
  std::filesystem::path dataFolder;
};

struct BattleTrialResult {
  /// The level was won; else the character died or time ran out.
  bool won = false;
  bool timedOut = false;
  /// Game seconds from the level's start to its end (or the timeout).
  double seconds = 0;
  float health = 0;
  float maxHealth = 0;
  int kills = 0;
  int killTarget = 0;
  /// What the autoplayer did, by kind.
  std::map<std::string, int> moves;
};

/// Plays `setup.level` of `content` to its end.
BattleTrialResult RunBattleTrial(const GameContent& content, const BattleTrialSetup& setup);
