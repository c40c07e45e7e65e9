#pragma once
// Flight: a picture or a label that flies once from where something was won to where it is
// counted (a "+3" to the energy pill, a reward's icon to its stat), on a short arc, and
// shrinks into its target; then it hides and raises arrivedEvent. It runs on game time, so
// a pause holds it, and it lets the pointer through, so play goes on under it.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

class Flight : public Component {
 public:
  /// The flight reached its target; the object is hidden by then.
  Event<> arrivedEvent;

  /// Seconds of game time from start to target.
  float duration = 0.7f;
  /// How far the middle of the path rises above the straight line, in reference units.
  float arcHeight = 120;
  /// The object's scale on arrival; it starts at 1.
  float endScale = 0.6f;

  /// Shows the object at `from` and flies it to `to` (canvas positions), starting over
  /// when it is flying already.
  void Launch(Vec2 from, Vec2 to);
  bool IsFlying() const { return flying_; }
  /// Where the flight is now, between 0 (start) and 1 (arrival).
  float Progress() const;

  void Update() override;
  /// Hidden on the way (its view closed), it is dropped and does not arrive.
  void OnDisable() override;

 private:
  void Place(float t);

  Vec2 from_, to_;
  float elapsed_ = 0;
  bool flying_ = false;
};
