#pragma once
// Autoplayer: the bot behind --autoplay. It plays the merge screen by pointer alone, the way
// a player does: each move the AutoplayPlanner picks becomes a short input script (taps and
// drags at the centres of named objects) that a ScriptPlayer plays, so that its input takes
// the same path as --script's. It reads the game's state to decide and never changes it any
// other way.
//
// It keeps a player's pace: it looks at the board only while the board is on screen and at
// rest and it has paused after its last move, and while it waits it looks again after each
// pause. It accepts the privacy policy when the consent screen shows and taps the main
// menu's gear when the board is not shown; any other screen is left alone. Every move
// is one info line ("Autoplay: merge Crystal 3 at 4 2 onto 4 3"), and so is every change of
// what it waits for ("Autoplay: wait for energy").

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/play/autoplay_planner.h"
#include "app/play/input_source.h"
#include "app/play/script_player.h"
#include "platform/io/save_obj.h"

class Engine;

/// What a run has done so far, in unscaled seconds of play.
struct AutoplayStats {
  double seconds = 0;
  /// Moves made, by kind ("merge", "activate", ...).
  std::map<std::string, int> moves;
  /// Moves given up because an object they needed was not there.
  int failedMoves = 0;
  /// Time the board had no empty open tile, and how many times it filled up.
  double boardFullSeconds = 0;
  int boardFilledUp = 0;
  /// When the energy first fell short of a ready generator's cost, energy items aside.
  std::optional<double> energyFirstShort;
  /// When the player first had to wait for energy.
  std::optional<double> energyFirstWait;
  double energyWaitSeconds = 0;
  /// Times the board fell into a dead end.
  int deadEnds = 0;

  int Moves(const std::string& kind) const;
};

class Autoplayer : public InputSource {
 public:
  struct Pace {
    /// After each move, before the next look at the board.
    double pauseSeconds = 0.5;
    /// Between the taps of one move (select, then activate).
    double tapGapSeconds = 0.2;
    double dragSeconds = 0.3;
  };

  explicit Autoplayer(Pace pace);
  Autoplayer() : Autoplayer(Pace{}) {}

  /// Looks at the active scene and says this frame's pointer input.
  std::vector<ScriptAction> Due(Engine& engine) override;

  const AutoplayStats& Stats() const { return stats_; }
  AutoplayWait Waiting() const { return waiting_; }
  /// For the state snapshot: the stats and what the player waits for.
  Json Report() const;
  /// Adds Report() to the snapshot as "autoplay".
  void ReportState(Json& state) const override { state["autoplay"] = Report(); }

 private:
  void Start(const AutoplayMove& move, double now);
  std::vector<ScriptAction> AcceptPrivacyPolicy(Engine& engine, double now);
  /// Starts `script`, the gestures of what `description` tells.
  void Play(InputScript script, const std::string& description);
  /// Plays on the move under way; it ends when its script does.
  std::vector<ScriptAction> PlayMove(Engine& engine, double now);
  void Wait(AutoplayWait wait);
  void Account(double now);

  Pace pace_;
  MergeScreen screen_;
  std::optional<ScriptPlayer> playing_;
  std::string playingDescription_;
  double lookAt_ = 0;
  std::optional<double> consentSeenAt_;
  std::optional<double> lastTime_;
  AutoplayWait waiting_ = AutoplayWait::None;
  bool boardWasFull_ = false;
  AutoplayStats stats_;
};
