#pragma once
// BattlePlanner: which way the autoplayer pushes the joystick, read off the battle. It looks
// at the character, the enemies out of their pools, the crystals lying about and the walls,
// never changes any of them, and answers with an intent: a direction on the ground (x, z)
// and what it is for.
//
// The character fights by itself, so the player's part is where it stands. The first rule
// of this list that applies wins:
//   1. kite: a melee enemy is about to come within its reach; walk away from the nearest
//      ones, so that they stay inside the saber's zone but out of theirs, leaning toward
//      the nearest shooter (rule 3);
//   2. shoot: the magazine holds a bullet and the nearest enemy is within blaster range,
//      in sight and no melee enemy is near; stand still, for the blaster fires only then;
//   3. chase a shooter: a ranged enemy is within its range; walk to the nearest such (it
//      flees when come close, but walks slower than the character);
//   4. hold: the nearest enemy is a melee one inside the saber's zone; let it swing;
//   5. collect: no enemy is within kCollectClearance and a crystal lies about; walk until
//      it is pulled in;
//   6. chase: walk to the nearest enemy;
//   7. return: walk back to the level's spawn point, away from the spawners, which send
//      nobody while the character stands near them;
//   8. idle: wait there.
// A direction that runs into a wall or an obstacle within a step is turned, a little at a
// time either way, until it is free.

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

class LevelManager;
class Physics;
class Scene;

enum class BattleIntentKind { Idle, Kite, Shoot, Hold, Chase, Collect, Return };

struct BattleIntent {
  BattleIntentKind kind = BattleIntentKind::Idle;
  /// On the ground, x and z; length 1, or 0 to let go of the stick.
  Vec2 direction;
  /// The enemy's pool tag or the crystal's name the intent is about; empty when idle.
  std::string target;

  friend bool operator==(const BattleIntent&, const BattleIntent&) = default;
};

class BattlePlanner {
 public:
  /// How much farther than an enemy's reach the character keeps away from it.
  static constexpr float kKiteMargin = 0.7f;
  /// How close to the melee enemy it holds still while the saber swings.
  static constexpr float kHoldMargin = 1.3f;
  /// No enemy this close, and the character goes for the crystals.
  static constexpr float kCollectClearance = 7;
  /// A step ahead: a wall closer than this along a direction turns it.
  static constexpr float kLookAhead = 1.5f;

  /// The intent for the character of `levels` now; Idle without a living character.
  static BattleIntent Plan(const LevelManager& levels, const Physics& physics, const Scene& scene);

  static std::string KindName(BattleIntentKind kind);
};
