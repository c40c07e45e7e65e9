#pragma once
// Plays an input script against the clock: each frame the engine asks what is due and
// feeds the answer to the input state before it is sampled.
//
// The pointer is one finger: at most one pointer action comes out per frame, and while a
// tap or drag is under way later pointer commands wait for it to lift. A tap presses and
// releases on the next frame at the same point; a drag presses at its start, moves every
// frame along the straight line for its duration, counted from the press, and releases at
// its end on a later frame. Keys and screenshots never wait for the pointer, but commands
// still run in file order. Object names are looked up when their command starts, among
// the active interface objects of the engine's scene.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/input_script.h"
#include "app/play/input_source.h"
#include "platform/core/math.h"

class ScriptPlayer : public InputSource {
 public:
  /// Finds the centre of the first active interface object of that name, in reference units.
  using Resolver = std::function<std::optional<Vec2>(std::string_view name)>;

  explicit ScriptPlayer(InputScript script);

  /// The actions for the frame at `unscaledTime`; call once a frame with a time that does
  /// not go back. Returns nothing once Finished().
  std::vector<ScriptAction> Due(double unscaledTime, const Resolver& resolve);
  /// The same for the engine's frame, with names looked up in its scene.
  std::vector<ScriptAction> Due(Engine& engine) override;

  /// Set when a name could not be resolved ("script.txt:7: no active object named 'Foo'");
  /// the script stops there.
  std::optional<std::string> Error() const override { return error_; }

  /// True once nothing more will come: every command has played and the last gesture has
  /// lifted, or the script quit or stopped on an error.
  bool Finished() const;

 private:
  // A tap or drag between its press and its release.
  struct Gesture {
    Vec2 from, to;
    double pressTime = 0;
    double seconds = 0;  // 0 for a tap: release on the next frame
  };

  std::optional<Vec2> Resolve(const ScriptCommand& command, const ScriptPoint& point, const Resolver& resolve);
  ScriptAction ContinueGesture(double unscaledTime);

  InputScript script_;
  size_t next_ = 0;
  std::optional<Gesture> gesture_;
  bool quit_ = false;
  std::optional<std::string> error_;
};
