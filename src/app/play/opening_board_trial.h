#pragma once
// OpeningBoardTrial: a fresh game's merge board played headless from its first frame by the
// Autoplayer at a quick pace (it merges whatever it can before it produces), on a fresh
// engine over a data folder of its own, until the board first has no free open tile or the
// time is up. For the balance report and the test that the opening board leaves room.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/play/autoplayer.h"
#include "content/game_content.h"

struct OpeningBoardTrialSetup {
  uint64_t seed = 1;
  /// Unscaled seconds of play after which the trial ends.
  double seconds = 60;
  /// Quicker than a thoughtful player: a move about every second.
  Autoplayer::Pace pace{0.3, 0.15, 0.25};
  /// The data folder, which the trial empties and removes.
  std::filesystem::path dataFolder;
};

struct OpeningBoardTrialResult {
  /// Seconds of play until the board first had no free open tile; none when it never did.
  std::optional<double> fullAtSeconds;
  /// Moves made until then, or in the whole trial when the board never filled.
  int moves = 0;
  /// The generator activations among them.
  int activations = 0;
};

/// Plays the opening board of `content` as `setup` says.
OpeningBoardTrialResult RunOpeningBoardTrial(const GameContent& content, const OpeningBoardTrialSetup& setup);
