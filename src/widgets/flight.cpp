/*
 * Moves and scales an object along an arc, with Launch resetting the state and Update advancing it
 * until Progress reaches 1.
 */
#include "widgets/flight.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void Flight::Launch(Vec2 from, Vec2 to) {
  from_ = from;
  to_ = to;
  elapsed_ = 0;
  gameObject().SetActive(true);
  flying_ = true;
  Place(0);
}

float Flight::Progress() const { return duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1; }

void Flight::Update() {
  if (!flying_) return;
  elapsed_ += engine().time().deltaTime;
  const float t = Progress();
  Place(t);
  if (t < 1) return;
  flying_ = false;
  gameObject().SetActive(false);
  // Raised last, so a handler may call Launch again without the new flight being hidden by the
  // lines above.
  arrivedEvent.Raise();
}

void Flight::OnDisable() { flying_ = false; }

void Flight::Place(float t) {
  // Eased out, so it leaves briskly and settles into the target.
  const float eased = 1 - (1 - t) * (1 - t);
  // With the default settings, t = 0.5 gives eased 0.75, a rise of 90 and a scale of 0.7.
  const Vec2 straight = from_ + (to_ - from_) * eased;
  const float rise = 4 * eased * (1 - eased) * arcHeight;
  transform().SetPosition({straight.x, straight.y - rise, 0});
  const float scale = 1 + (endScale - 1) * eased;
  transform().localScale = {scale, scale, 1};
}
