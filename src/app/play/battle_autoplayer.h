#pragma once
// BattleAutoplayer: the battle half of --autoplay. While a level is being played and the
// on-screen joystick is shown, it steers the character the way a player does: it presses
// the joystick's base and drags within it toward where the BattlePlanner wants to go, and
// lets go to stand still. Its pointer actions take the same path into the game as a
// script's. It reads the battle to decide and never changes it any other way.
//
// It keeps a player's pace: it thinks again every tenth of a second and holds its course
// between. Every change of intent is one info line ("Autoplay: battle: kite from
// Slime1Orange"), and so is the end of each battle it saw ("Autoplay: battle: won level 3
// in 41.2 s with 62 health left").

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/play/battle_planner.h"
#include "app/play/input_source.h"
#include "platform/core/object.h"
#include "platform/io/save_obj.h"

class Joystick;
class LevelManager;

/// How one battle the autoplayer saw ended.
struct BattleOutcome {
  int level = 0;
  bool won = false;
  /// From the level's start to its completion or the character's death, in game seconds.
  double seconds = 0;
  /// The character's health at the end, and its maximum.
  float health = 0;
  float maxHealth = 0;
};

class BattleAutoplayer : public InputSource {
 public:
  /// Between two looks at the battle.
  static constexpr double kThinkSeconds = 0.1;
  /// How far from the base's centre the finger pushes, as a share of the base's half-size.
  static constexpr float kPush = 0.8f;

  /// This frame's pointer input: nothing unless a level is being played with the joystick
  /// shown, a release when the stick is held and should not be.
  std::vector<ScriptAction> Due(Engine& engine) override;

  /// A level of `levels` is being played and its character lives (after a death the level
  /// counts as played until the fail screen's button builds it again).
  static bool Fighting(const LevelManager& levels);

  /// Whether its finger is on the joystick.
  bool Steering() const { return held_; }
  const BattleIntent& Intent() const { return intent_; }
  /// The battles that ended while it watched, in order.
  const std::vector<BattleOutcome>& Outcomes() const { return outcomes_; }
  /// Intents taken, by kind ("kite", "chase", ...).
  const std::map<std::string, int>& Moves() const { return moves_; }

  /// For the state snapshot: the intent, the moves and the outcomes.
  Json Report() const;
  /// Adds Report() to the snapshot as "battleAutoplay".
  void ReportState(Json& state) const override { state["battleAutoplay"] = Report(); }

 private:
  void Watch(LevelManager& levels, double now);
  void Think(LevelManager& levels, Engine& engine);
  std::vector<ScriptAction> Push(const Joystick& stick);
  std::vector<ScriptAction> LetGo();

  Ref<LevelManager> levels_;
  Ref<Joystick> joystick_;
  BattleIntent intent_;
  double thinkAt_ = 0;
  bool held_ = false;
  Vec2 finger_;
  // The level being watched, from its start.
  std::optional<double> startedAt_;
  int watchedLevel_ = 0;
  std::vector<BattleOutcome> outcomes_;
  std::map<std::string, int> moves_;
};
