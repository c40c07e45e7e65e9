/*
 * Replays the queued events into the state for one frame. Only the held state and the position
 * carry over between calls.
 */
#include "platform/core/input.h"

void Input::Sample() {
  down_ = up_ = false;
  keysDown_.clear();
  for (const Pending& e : queue_) {
    switch (e.kind) {
      case Kind::Press:
        down_ = held_ = true;
        position_ = e.at;
        break;
      case Kind::Move:
        position_ = e.at;
        break;
      case Kind::Release:
        // A release with no press before it moves the pointer but reports no up.
        if (held_) up_ = true;
        held_ = false;
        position_ = e.at;
        break;
      case Kind::Key:
        keysDown_.insert(e.key);
        break;
    }
  }
  queue_.clear();
}
