/*
 * Turns a script's commands into the actions of each frame. Due first carries on a tap or drag
 * under way, then starts commands from next_ until one is still in the future, needs the pointer
 * when it is already used, quits or names a missing object. A tap or drag puts out only its press
 * there and leaves a Gesture, which ContinueGesture moves and finally releases on later calls.
 */
#include "app/play/script_player.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"

namespace {
// Frame times are sums of float steps: a command at 1 s must not slip a frame because
// sixty steps of 1/60 came to 0.9999999.
constexpr double kTimeTolerance = 1e-6;

bool IsPointerVerb(ScriptVerb verb) {
  switch (verb) {
    case ScriptVerb::Tap:
    case ScriptVerb::Press:
    case ScriptVerb::Move:
    case ScriptVerb::Release:
    case ScriptVerb::Drag:
      return true;
    case ScriptVerb::Key:
    case ScriptVerb::Screenshot:
    case ScriptVerb::Quit:
      return false;
  }
  return false;
}

ScriptActionKind PointerKind(ScriptVerb verb) {
  switch (verb) {
    case ScriptVerb::Move:
      return ScriptActionKind::Move;
    case ScriptVerb::Release:
      return ScriptActionKind::Release;
    default:
      return ScriptActionKind::Press;  // tap and drag begin with a press
  }
}
}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {}

bool ScriptPlayer::Finished() const {
  return quit_ || error_ || (next_ == script_.commands.size() && !gesture_);
}

std::vector<ScriptAction> ScriptPlayer::Due(double unscaledTime, const Resolver& resolve) {
  std::vector<ScriptAction> actions;
  if (Finished()) return actions;

  bool pointerUsed = false;
  if (gesture_) {
    // The gesture goes first and takes the frame's pointer action even when it releases, so the
    // next pointer command starts a frame later at the earliest.
    actions.push_back(ContinueGesture(unscaledTime));
    pointerUsed = true;
  }

  while (next_ < script_.commands.size()) {
    const ScriptCommand& command = script_.commands[next_];
    if (command.time > unscaledTime + kTimeTolerance) break;
    bool isPointer = IsPointerVerb(command.verb);
    // Input is sampled once a frame, so a second pointer action would be lost; a gesture
    // under way has already taken this frame's.
    if (isPointer && pointerUsed) break;
    ++next_;

    if (isPointer) {
      std::optional<Vec2> point = Resolve(command, command.point, resolve);
      // Resolve has set error_, which ends the script; actions gathered earlier in this frame,
      // such as a key, are still returned.
      if (!point) return actions;
      if (command.verb == ScriptVerb::Tap) {
        gesture_ = Gesture{*point, *point, unscaledTime, 0};
      } else if (command.verb == ScriptVerb::Drag) {
        std::optional<Vec2> end = Resolve(command, command.dragEnd, resolve);
        // Both ends are resolved before the press is added, so a drag with a missing end never
        // touches the screen.
        if (!end) return actions;
        gesture_ = Gesture{*point, *end, unscaledTime, command.dragSeconds};
      }
      actions.push_back({PointerKind(command.verb), *point, {}});
      pointerUsed = true;
    } else if (command.verb == ScriptVerb::Key) {
      actions.push_back({ScriptActionKind::Key, {}, command.text});
    } else if (command.verb == ScriptVerb::Screenshot) {
      actions.push_back({ScriptActionKind::Screenshot, {}, command.text});
    } else {
      actions.push_back({ScriptActionKind::Quit, {}, {}});
      quit_ = true;
      break;
    }
  }
  return actions;
}

std::vector<ScriptAction> ScriptPlayer::Due(Engine& engine) {
  return Due(engine.time().unscaledTime,
             [&engine](std::string_view name) { return CentreOfNamedObject(engine.scene(), name); });
}

std::optional<Vec2> ScriptPlayer::Resolve(const ScriptCommand& command, const ScriptPoint& point,
                                          const Resolver& resolve) {
  if (!point.IsNamed()) return point.position;
  // An empty resolver finds nothing, so a named point then fails like a missing object.
  std::optional<Vec2> position = resolve ? resolve(point.objectName) : std::nullopt;
  if (!position)
    error_ = script_.fileName + ":" + std::to_string(command.line) + ": no active object named '" +
             point.objectName + "'";
  return position;
}

ScriptAction ScriptPlayer::ContinueGesture(double unscaledTime) {
  // A copy, because gesture_ is reset below before the end point is read.
  Gesture gesture = *gesture_;
  double elapsed = unscaledTime - gesture.pressTime;
  // A tap has 0 seconds and so always returns here, which also keeps the division below from
  // dividing by zero. A drag of 0.3 s pressed at 1 s is halfway at 1.15 s and releases on the
  // first frame from 1.3 s on.
  if (elapsed + kTimeTolerance >= gesture.seconds) {
    gesture_.reset();
    return {ScriptActionKind::Release, gesture.to, {}};
  }
  float progress = static_cast<float>(elapsed / gesture.seconds);
  return {ScriptActionKind::Move, gesture.from + (gesture.to - gesture.from) * progress, {}};
}
