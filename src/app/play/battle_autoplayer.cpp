/*
 * Steers the hero by turning the planner's intents into touches on the on-screen joystick, and
 * records how each battle it watches ends. Due runs the chain: Watch notices a battle's start and
 * end, Think refreshes the intent at intervals, and Push or LetGo turns it into at most one
 * pointer action. The held_ flag and finger_ remember what was last sent, so a press is followed
 * by moves and then one release. An empty startedAt_ means that no battle is being watched, and
 * then the stick is let go.
 */
#include "app/play/battle_autoplayer.h"

#include <cmath>
#include <cstdio>

#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace {

// The finger moves again only when the push changes by more than this, in reference units.
constexpr float kFingerSlack = 2;

const HealthSystem* HeroHealth(const LevelManager& levels) {
  GameObject* hero = levels.GetMainChar();
  return hero ? hero->GetComponent<HealthSystem>() : nullptr;
}

bool HeroAlive(const LevelManager& levels) {
  const HealthSystem* health = HeroHealth(levels);
  return health && health->enabled() && health->currentHealth > 0;
}

std::string Describe(const BattleIntent& intent) {
  switch (intent.kind) {
    case BattleIntentKind::Idle: return "stand";
    case BattleIntentKind::Kite: return "kite from " + intent.target;
    case BattleIntentKind::Shoot: return "stand and shoot at " + intent.target;
    case BattleIntentKind::Hold: return "hold against " + intent.target;
    case BattleIntentKind::Chase: return "chase " + intent.target;
    case BattleIntentKind::Collect: return "collect a " + intent.target;
    case BattleIntentKind::Return: return "return to the spawn point";
  }
  return "";
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

}  // namespace

bool BattleAutoplayer::Fighting(const LevelManager& levels) { return levels.IsPlaying() && HeroAlive(levels); }

// Battle times use the game clock, while the pace of thinking uses the unscaled one, so a changed
// time scale does not alter how often the player decides.
std::vector<ScriptAction> BattleAutoplayer::Due(Engine& engine) {
  if (!levels_) levels_ = engine.scene().FindObjectOfType<LevelManager>();
  if (!joystick_) joystick_ = engine.scene().FindObjectOfType<Joystick>(true);
  LevelManager* levels = levels_.Get();
  // LetGo rather than an empty answer: if the finger was down when the level manager went away, it
  // still has to be lifted.
  if (!levels) return LetGo();
  Watch(*levels, engine.time().time);
  const Joystick* stick = joystick_.Get();
  // Comes after Watch, so that a battle's end is recorded even when the joystick is already hidden
  // or the hero is dead.
  if (!startedAt_ || !stick || !stick->gameObject().activeInHierarchy() || !HeroAlive(*levels)) return LetGo();
  if (engine.time().unscaledTime >= thinkAt_) {
    Think(*levels, engine);
    // Counted from this frame and not from the old thinkAt_, so a long frame is followed by one
    // thought and not by a burst of them.
    thinkAt_ = engine.time().unscaledTime + kThinkSeconds;
  }
  // Push also runs between thoughts with the intent held, so the finger follows if the joystick's
  // base moves.
  return intent_.direction == Vec2{} ? LetGo() : Push(*stick);
}

void BattleAutoplayer::Watch(LevelManager& levels, double now) {
  if (!startedAt_) {
    if (Fighting(levels)) {
      startedAt_ = now;
      // Kept from the start, so that the outcome names the level fought even if currentLevel has
      // changed by its end.
      watchedLevel_ = levels.currentLevel;
      Log::Info("Autoplay: battle: level " + std::to_string(levels.currentLevel) + " started");
    }
    return;
  }
  // Fighting turns false for two reasons, the level no longer being played or the hero's death,
  // and this tells them apart: an end with the hero alive counts as won.
  const bool alive = HeroAlive(levels);
  if (Fighting(levels)) return;
  BattleOutcome& outcome = outcomes_.emplace_back();
  outcome.level = watchedLevel_;
  outcome.won = alive;
  outcome.seconds = now - *startedAt_;
  if (const HealthSystem* health = HeroHealth(levels)) {
    // A finished death refills the health of the disabled component, so only the living
    // have health left.
    outcome.health = alive ? health->currentHealth : 0;
    outcome.maxHealth = health->maxHealth;
  }
  startedAt_.reset();
  // Starting the next battle from Idle makes its first real intent count and be logged, even if it
  // equals the last one of this battle.
  intent_ = {};
  Log::Info("Autoplay: battle: " + std::string(outcome.won ? "won" : "lost") + " level " +
            std::to_string(outcome.level) + " in " + Seconds(outcome.seconds) + " s with " +
            std::to_string(static_cast<int>(std::lround(outcome.health))) + " health left");
}

// Counts and logs only a change of kind or target. Kiting from one enemy tag and then from another
// counts twice; a new direction for the same intent counts nothing but is still taken over below.
void BattleAutoplayer::Think(LevelManager& levels, Engine& engine) {
  const BattleIntent next = BattlePlanner::Plan(levels, engine.physics(), engine.scene());
  if (next.kind != intent_.kind || next.target != intent_.target) {
    Log::Info("Autoplay: battle: " + Describe(next));
    ++moves_[BattlePlanner::KindName(next.kind)];
  }
  intent_ = next;
}

std::vector<ScriptAction> BattleAutoplayer::Push(const Joystick& stick) {
  const RectTransform* base = stick.GetComponent<RectTransform>();
  if (!base) return LetGo();
  const Rect area = base->WorldRect();
  // The shorter side keeps the finger inside the base both ways. With a 360 by 360 base centred at
  // 540 1560, the push is 180 * 0.8 = 144 units, so direction (0, 1) puts the finger at 540 1416.
  const float halfSize = std::min(area.width, area.height) / 2;
  // The stick's y is up the screen, reference units run down it.
  const Vec2 finger = area.Centre() + Vec2{intent_.direction.x, -intent_.direction.y} * (halfSize * kPush);
  if (!held_) {
    held_ = true;
    finger_ = finger;
    return {{ScriptActionKind::Press, finger, {}}};
  }
  // Measured from the last point sent, so small drifts add up until they exceed the slack instead
  // of being lost. At a push of 144 units, 2 units is a turn of about 0.8 degrees.
  if ((finger - finger_).Length() <= kFingerSlack) return {};
  finger_ = finger;
  return {{ScriptActionKind::Move, finger, {}}};
}

// Can be called every frame: only the first call after a press yields a release, at the point
// where the finger last was.
std::vector<ScriptAction> BattleAutoplayer::LetGo() {
  if (!held_) return {};
  held_ = false;
  return {{ScriptActionKind::Release, finger_, {}}};
}

Json BattleAutoplayer::Report() const {
  Json moves = Json::object();
  for (const auto& [kind, count] : moves_) moves[kind] = count;
  Json outcomes = Json::array();
  for (const BattleOutcome& o : outcomes_)
    outcomes.push_back({{"level", o.level}, {"won", o.won}, {"seconds", o.seconds}, {"health", o.health}});
  return {{"intent", BattlePlanner::KindName(intent_.kind)},
          {"target", intent_.target},
          {"steering", held_},
          {"moves", moves},
          {"battles", outcomes}};
}
