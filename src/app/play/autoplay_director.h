#pragma once
// AutoplayDirector: --autoplay over the whole game. It decides which mode the player is in
// and hands the frame to the one who plays it: the Autoplayer on the merge screen (and on
// its way there), the BattleAutoplayer in a battle, the TutorialAutoplayer in the merge
// tutorial (which the main menu's gear opens until it is done). Between them it taps what a
// player taps: "MainMenuButton" to leave the board, "PlayButton" to start the next level, "ClaimButton"
// on the success screen, "SkipButton" on the fail screen (the level is then played again).
//
// A battle is due once the board has had its turn: when the merge side waits (for energy,
// a cooldown or in a dead end) or after kMergeTurnSeconds on the board since the last
// battle. The first level is free and played at once, again after a loss, and so is the
// next level at the start of a session. When a battle is due and the energy
// is short of a level's price, the player waits on the main menu until it has come back,
// so that the board does not spend it unit by unit. Every decision is one info line
// ("Autoplay: play level 3", "Autoplay: claim the rewards of level 3").

#include <optional>
#include <string>
#include <vector>

#include "app/play/autoplayer.h"
#include "app/play/battle_autoplayer.h"
#include "app/play/input_source.h"
#include "app/play/script_player.h"
#include "app/play/tutorial_autoplayer.h"

class AutoplayDirector : public InputSource {
 public:
  static constexpr const char* kMainMenuButton = "MainMenuButton";
  static constexpr const char* kPlayButton = "PlayButton";
  static constexpr const char* kClaimButton = "ClaimButton";
  static constexpr const char* kSkipButton = "SkipButton";
  /// The board's turn between two battles, in unscaled seconds.
  static constexpr double kMergeTurnSeconds = 180;
  /// After a tap, before the next look at the screen.
  static constexpr double kPauseSeconds = 0.5;

  std::vector<ScriptAction> Due(Engine& engine) override;

  const Autoplayer& Merge() const { return merge_; }
  const BattleAutoplayer& Battle() const { return battle_; }
  /// Levels won so far, in the battles it saw.
  int LevelsWon() const;

  /// Each half's report and the director's own: "autoplay" (the board's half, timed while
  /// it plays), "battleAutoplay", "tutorial" and "director" (the run's seconds, what it is doing, the
  /// levels won).
  void ReportState(Json& state) const override;

 private:
  enum class Doing { Merging, GoingToBattle, WaitingForEnergy, Battling };

  bool BattleDue(double now, int level) const;
  void Tap(const char* name, double now, const std::string& description);
  void Set(Doing doing, const std::string& description);

  Autoplayer merge_;
  BattleAutoplayer battle_;
  TutorialAutoplayer tutorial_;
  std::optional<ScriptPlayer> tapping_;
  Doing doing_ = Doing::Merging;
  double lookAt_ = 0;
  double seconds_ = 0;
  // When the board's current turn began.
  double mergeTurnFrom_ = 0;
  bool firstLevelPlayed_ = false;
};
