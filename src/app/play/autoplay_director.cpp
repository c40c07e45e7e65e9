/*
 * Decides on each call which player gives the input for the frame, and taps the buttons that lead
 * from one mode to the next. Due asks the battle half first, then goes down a fixed order: a tap
 * still playing, the tutorial, a running battle, the success or fail screen, and last the choice
 * between the board and the next level. A tap is a one-command script kept in tapping_, which
 * holds back the later steps until it finishes; doing_ carries the current mode from frame to
 * frame.
 */
#include "app/play/autoplay_director.h"

#include "battle/level_manager.h"
#include "merge/energy_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/event_system.h"

namespace {

// The board's wait counts once the merge side has had this long to look at it again.
constexpr double kSettleSeconds = 10;

bool Shown(const Scene& scene, const char* name) { return CentreOfNamedObject(scene, name).has_value(); }

// Indexed by the value of Doing, so the names must stay in the order of the enum.
std::string_view DoingName(int doing) {
  constexpr std::string_view names[] = {"merging", "goingToBattle", "waitingForEnergy", "battling"};
  return names[doing];
}

}  // namespace

std::vector<ScriptAction> AutoplayDirector::Due(Engine& engine) {
  const double now = engine.time().unscaledTime;
  seconds_ = now;
  // The battle half also lets go of the stick once a battle is over.
  std::vector<ScriptAction> steering = battle_.Due(engine);
  if (tapping_) {
    std::vector<ScriptAction> actions = tapping_->Due(engine);
    if (tapping_->Error()) Log::Warning("Autoplay: gave up a tap: " + *tapping_->Error());
    // The actions were collected above, before the finished script is dropped, and lookAt_ gives
    // the screen half a second to react before the next decision.
    if (tapping_->Finished()) {
      tapping_.reset();
      lookAt_ = now + kPauseSeconds;
    }
    return actions;
  }
  if (TutorialAutoplayer::Plays(engine.scene())) return tutorial_.Due(engine);
  LevelManager* levels = engine.scene().FindObjectOfType<LevelManager>();
  if (levels && BattleAutoplayer::Fighting(*levels)) {
    Set(Doing::Battling, "");
    return steering;
  }
  if (!steering.empty() || now < lookAt_) return steering;

  const Scene& scene = engine.scene();
  const std::string level = levels ? std::to_string(levels->currentLevel) : "?";
  if (Shown(scene, kClaimButton)) {
    Tap(kClaimButton, now, "claim the rewards of level " + level);
    Set(Doing::Merging, "");
    mergeTurnFrom_ = now;
    return {};
  }
  if (Shown(scene, kSkipButton)) {
    Tap(kSkipButton, now, "leave level " + level + " to play it again");
    Set(Doing::Merging, "");
    mergeTurnFrom_ = now;
    return {};
  }
  // In GoingToBattle and WaitingForEnergy this block is skipped, so a decision to leave the board
  // stands and BattleDue is not asked again until the mode has changed back.
  if (doing_ == Doing::Merging || doing_ == Doing::Battling) {
    if (!levels || !BattleDue(now, levels->currentLevel)) {
      Set(Doing::Merging, "");
      return merge_.Due(engine);
    }
    Set(Doing::GoingToBattle, "go to battle level " + level);
  }
  if (Shown(scene, kMainMenuButton)) {
    Tap(kMainMenuButton, now, "leave the board for level " + level);
    return {};
  }
  if (!Shown(scene, kPlayButton)) return merge_.Due(engine);
  const EnergyManager* energy = EnergyManager::Instance();
  const bool free = levels->currentLevel == 0;
  if (!free && !(energy && energy->HasSufficientEnergy(energy->energyUsagePerLevel))) {
    Set(Doing::WaitingForEnergy, "wait on the main menu for the energy of level " + level);
    return {};
  }
  Tap(kPlayButton, now, "play level " + level);
  firstLevelPlayed_ = true;
  Set(Doing::Battling, "");
  return {};
}

bool AutoplayDirector::BattleDue(double now, int level) const {
  // The free first level has no board before it: the main menu shows no gear until it is won.
  if (!firstLevelPlayed_ || level == 0) return true;
  // A turn that began at 100 s is over at 280 s, or from 110 s on if the merge side waits. The ten
  // seconds matter because Waiting() can still hold the answer from before the battle.
  const double turn = now - mergeTurnFrom_;
  return turn >= kMergeTurnSeconds || (turn >= kSettleSeconds && merge_.Waiting() != AutoplayWait::None);
}

void AutoplayDirector::Tap(const char* name, double now, const std::string& description) {
  ScriptCommand command;
  command.line = 1;
  command.time = now;
  command.verb = ScriptVerb::Tap;
  command.point = ScriptPoint{{}, name};
  Log::Info("Autoplay: " + description);
  tapping_.emplace(InputScript{"autoplay", {command}});
}

void AutoplayDirector::Set(Doing doing, const std::string& description) {
  if (doing == doing_) return;
  doing_ = doing;
  if (!description.empty()) Log::Info("Autoplay: " + description);
}

int AutoplayDirector::LevelsWon() const {
  int won = 0;
  for (const BattleOutcome& outcome : battle_.Outcomes()) won += outcome.won;
  return won;
}

void AutoplayDirector::ReportState(Json& state) const {
  merge_.ReportState(state);
  battle_.ReportState(state);
  tutorial_.ReportState(state);
  state["director"] = {
      {"seconds", seconds_}, {"doing", DoingName(static_cast<int>(doing_))}, {"levelsWon", LevelsWon()}};
}
