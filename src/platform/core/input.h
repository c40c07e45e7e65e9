#pragma once
// The primary pointer and key presses, as the game reads them in a frame. The front
// end (mouse, touch) or a script queues raw events; Sample() turns the queue into
// this frame's state at the engine's input step.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"

class Input {
 public:
  /// Pressed, held, released this frame; position in reference units.
  bool PointerDown() const { return down_; }
  bool PointerHeld() const { return held_; }
  bool PointerUp() const { return up_; }
  Vec2 PointerPosition() const { return position_; }
  bool KeyDown(std::string_view name) const { return keysDown_.count(std::string(name)) > 0; }
  /// Whether the game's test keys act (off unless a test run turns them on).
  bool TestKeysEnabled() const { return testKeys_; }
  void SetTestKeysEnabled(bool enabled) { testKeys_ = enabled; }

  void QueuePress(Vec2 at) { queue_.push_back({Kind::Press, at, {}}); }
  void QueueMove(Vec2 to) { queue_.push_back({Kind::Move, to, {}}); }
  void QueueRelease(Vec2 at) { queue_.push_back({Kind::Release, at, {}}); }
  void QueueKey(std::string name) { queue_.push_back({Kind::Key, {}, std::move(name)}); }

  /// Applies every queued event in order: a press and a release in the same frame
  /// both show (down and up), and the pointer ends up where the last one was.
  void Sample();

 private:
  enum class Kind { Press, Move, Release, Key };
  struct Pending {
    Kind kind;
    Vec2 at;
    std::string key;
  };
  std::vector<Pending> queue_;
  bool down_ = false, held_ = false, up_ = false;
  Vec2 position_;
  std::unordered_set<std::string> keysDown_;
  bool testKeys_ = false;
};
