/*
 * Plays the merge screen by turning planned moves into tap and drag scripts and feeding them to
 * the game. Due looks for the screen's parts if they are not all there, books the time since the
 * last call, and then either starts a new script or goes on with the one in playing_. While a
 * script is held no new move is planned; when it ends, lookAt_ puts off the next look by a pause.
 * Waits and moves are recorded in stats_, which Report turns into JSON. The consent scene takes a
 * path of its own, through AcceptPrivacyPolicy.
 */
#include "app/play/autoplayer.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/scenes/consent_screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/event_system.h"

namespace {

ScriptPoint Named(const std::string& name) { return ScriptPoint{{}, name}; }

std::string_view WaitName(AutoplayWait wait) {
  switch (wait) {
    case AutoplayWait::None: return "nothing";
    case AutoplayWait::Energy: return "energy";
    case AutoplayWait::Cooldown: return "cooldown";
    case AutoplayWait::DeadEnd: return "deadEnd";
  }
  return "";
}

// The button is hidden until a recyclable item is selected, so hidden objects count.
bool HasRecycleButton(const Scene& scene) {
  bool found = false;
  scene.ForEachInHierarchy([&found](GameObject& go) { found = found || go.name == AutoplayPlanner::kRecycleButton; });
  return found;
}

// A tap on the object `name` at `at`, the first line of its script.
ScriptCommand TapOn(const std::string& name, double at) {
  ScriptCommand command;
  command.line = 1;
  command.time = at;
  command.verb = ScriptVerb::Tap;
  command.point = Named(name);
  return command;
}

// The main menu's way to the board.
constexpr const char* kGearButton = "GearButton";

// Null in the report means that it has not happened.
Json OptionalSeconds(const std::optional<double>& seconds) { return seconds ? Json(*seconds) : Json(nullptr); }

}  // namespace

int AutoplayStats::Moves(const std::string& kind) const {
  // Looks up with find, so asking for a kind that was never played adds no entry.
  auto found = moves.find(kind);
  return found == moves.end() ? 0 : found->second;
}

Autoplayer::Autoplayer(Pace pace) : pace_(pace) {}

std::vector<ScriptAction> Autoplayer::Due(Engine& engine) {
  const double now = engine.time().unscaledTime;
  if (engine.scene().name() == ConsentScreen::kName) {
    Account(now);
    return AcceptPrivacyPolicy(engine, now);
  }
  if (!screen_.Complete()) {
    // A new scene brings new instances; they load on its first frame, so look a pause later.
    screen_ = MergeScreen::Find(engine.scene());
    lookAt_ = now + pace_.pauseSeconds;
  }
  Account(now);
  if (!screen_.Complete()) return {};

  // The board opens from the main menu, as a player opens it.
  if (!playing_ && !screen_.Shown() && now >= lookAt_ && CentreOfNamedObject(engine.scene(), kGearButton))
    Play({"autoplay", {TapOn(kGearButton, now)}}, "open the merge board");
  // If the gear tap was started just above, playing_ is set and this block is passed over, so its
  // script gets its first Due in the same frame.
  if (!playing_) {
    if (now < lookAt_ || !screen_.Shown() || !screen_.AtRest()) return {};
    const AutoplayPlan plan = AutoplayPlanner::Plan(screen_, HasRecycleButton(engine.scene()));
    // Noted even when there is still a move to make, whereas energyFirstWait is set only once the
    // player has to stop for energy.
    if (plan.energyShort && !stats_.energyFirstShort) stats_.energyFirstShort = stats_.seconds;
    if (!plan.move) {
      Wait(plan.wait);
      lookAt_ = now + pace_.pauseSeconds;
      return {};
    }
    Wait(AutoplayWait::None);
    Start(*plan.move, now);
  }
  return PlayMove(engine, now);
}

std::vector<ScriptAction> Autoplayer::PlayMove(Engine& engine, double now) {
  // Needs a script in playing_. Its actions are taken first, because the reset below destroys the
  // player they come from.
  std::vector<ScriptAction> actions = playing_->Due(engine);
  if (playing_->Error()) {
    Log::Warning("Autoplay: gave up " + playingDescription_ + ": " + *playing_->Error());
    ++stats_.failedMoves;
  }
  if (playing_->Finished()) {
    playing_.reset();
    lookAt_ = now + pace_.pauseSeconds;
  }
  return actions;
}

void Autoplayer::Start(const AutoplayMove& move, double now) {
  InputScript script{"autoplay", {}};
  double at = now;
  for (const AutoplayGesture& gesture : move.gestures) {
    ScriptCommand command = TapOn(gesture.from, at);
    command.line = static_cast<int>(script.commands.size()) + 1;
    if (!gesture.IsTap()) {
      command.verb = ScriptVerb::Drag;
      command.dragEnd = Named(gesture.to);
      command.dragSeconds = pace_.dragSeconds;
    }
    script.commands.push_back(std::move(command));
    // The player waits for each gesture to lift, so this only spaces out quick taps.
    at += pace_.tapGapSeconds;
  }
  ++stats_.moves[AutoplayPlanner::KindName(move.kind)];
  Play(std::move(script), move.description);
}

void Autoplayer::Play(InputScript script, const std::string& description) {
  Log::Info("Autoplay: " + description);
  playingDescription_ = description;
  playing_.emplace(std::move(script));
}

// The game starts behind the consent screen; the bot accepts it as a player does, a pause
// after it shows (and a pause after each try).
std::vector<ScriptAction> Autoplayer::AcceptPrivacyPolicy(Engine& engine, double now) {
  if (!consentSeenAt_) consentSeenAt_ = now;
  if (!playing_) {
    if (now < *consentSeenAt_ + pace_.pauseSeconds) return {};
    Play({"autoplay", {TapOn(ConsentScreen::kAcceptButton, now)}}, "accept the privacy policy");
    consentSeenAt_ = now;
  }
  return PlayMove(engine, now);
}

void Autoplayer::Wait(AutoplayWait wait) {
  // Acts on a change only, so a dead end that lasts through many looks is counted and logged once.
  // A move sets None in between, after which the same wait counts anew.
  if (wait == waiting_) return;
  waiting_ = wait;
  switch (wait) {
    case AutoplayWait::None: break;
    case AutoplayWait::Energy:
      if (!stats_.energyFirstWait) stats_.energyFirstWait = stats_.seconds;
      Log::Info("Autoplay: wait for energy");
      break;
    case AutoplayWait::Cooldown: Log::Info("Autoplay: wait for a cooldown"); break;
    case AutoplayWait::DeadEnd:
      ++stats_.deadEnds;
      Log::Info("Autoplay: dead end: nothing to merge, produce or recycle");
      break;
  }
}

void Autoplayer::Account(double now) {
  // The first call has no earlier time and books 0. After that, calls at 10.0 and 10.5 book 0.5 s,
  // and boardFilledUp rises only on the step from not full to full.
  const double elapsed = lastTime_ ? now - *lastTime_ : 0;
  lastTime_ = now;
  stats_.seconds += elapsed;
  if (!screen_.Complete()) return;
  const bool full = screen_.BoardFull();
  if (full) stats_.boardFullSeconds += elapsed;
  if (full && !boardWasFull_) ++stats_.boardFilledUp;
  boardWasFull_ = full;
  if (waiting_ == AutoplayWait::Energy) stats_.energyWaitSeconds += elapsed;
}

Json Autoplayer::Report() const {
  Json moves = Json::object();
  for (const auto& [kind, count] : stats_.moves) moves[kind] = count;
  return {{"seconds", stats_.seconds},
          {"moves", moves},
          {"failedMoves", stats_.failedMoves},
          {"boardFullSeconds", stats_.boardFullSeconds},
          {"boardFilledUp", stats_.boardFilledUp},
          {"energyFirstShort", OptionalSeconds(stats_.energyFirstShort)},
          {"energyFirstWait", OptionalSeconds(stats_.energyFirstWait)},
          {"energyWaitSeconds", stats_.energyWaitSeconds},
          {"deadEnds", stats_.deadEnds},
          {"waiting", WaitName(waiting_)}};
}
