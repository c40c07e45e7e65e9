/*
 * Runs eased changes of an image's alpha or an object's local y. The static starters pass a
 * Running record to Start, which finds or adds the object's Tween, drops the tween being replaced,
 * applies the first value and queues the record. Update then advances each record, writes its
 * value through Apply and removes it once it has finished or its image is gone. Handles look their
 * tween up by id in the same list.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

float Eased(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
      constexpr float overshoot = 1.70158f;
      const float u = t - 1;
      // Runs from 0 at t 0 to 1 at t 1, passing above 1 on the way: at t 0.5, u is -0.5 and the
      // result about 1.088.
      return 1 + u * u * ((overshoot + 1) * u + overshoot);
    }
  }
  return t;
}

TweenHandle::TweenHandle(Tween* runner, uint64_t id) : runner_(runner), id_(id) {}

bool TweenHandle::IsRunning() const {
  Tween* runner = runner_.Get();
  return runner && std::any_of(runner->running_.begin(), runner->running_.end(),
                               [&](const Tween::Running& t) { return t.id == id_; });
}

void TweenHandle::Cancel() {
  if (Tween* runner = runner_.Get())
    std::erase_if(runner->running_, [&](const Tween::Running& t) { return t.id == id_; });
}

TweenHandle Tween::FadeAlpha(Image& image, float from, float to, float seconds, TweenOptions options) {
  Running tween{0, Property::ImageAlpha, &image, from, to, seconds, std::move(options)};
  return Start(image.gameObject(), std::move(tween));
}

TweenHandle Tween::MoveLocalY(GameObject& object, float from, float to, float seconds, TweenOptions options) {
  return Start(object, {0, Property::LocalY, nullptr, from, to, seconds, std::move(options)});
}

void Tween::CancelAll(GameObject& object) {
  if (Tween* runner = object.GetComponent<Tween>()) runner->running_.clear();
}

TweenHandle Tween::Start(GameObject& object, Running tween) {
  Tween* runner = object.GetComponent<Tween>();
  if (!runner) runner = object.AddComponent<Tween>();
  // Local y tweens all carry a null image, so they match one another here. The replaced tween's
  // onComplete is not called.
  std::erase_if(runner->running_, [&](const Running& other) {
    return other.property == tween.property && other.image == tween.image.Get();
  });
  tween.id = ++runner->lastId_;
  tween.seconds = std::max(tween.seconds, 0.0f);
  if (tween.seconds == 0) tween.options.pingPong = false;  // nothing to swing over
  // At elapsed 0 this writes the starting value without waiting for a frame. A tween of zero
  // seconds writes its end value instead, but is still queued, so its onComplete runs from the
  // next Update.
  if (!runner->Apply(tween)) return {};
  const TweenHandle handle(runner, tween.id);
  runner->running_.push_back(std::move(tween));
  return handle;
}

bool Tween::Apply(const Running& tween) const {
  float progress = 1;
  if (tween.seconds > 0) {
    // Counts the passes made so far; odd ones run backwards when ping-ponging. With 0.5 seconds
    // per pass and 0.6 elapsed, legs is 1.2, leg 1 and along 0.2, so progress is 0.8.
    const double legs = tween.elapsed / tween.seconds;
    const long leg = static_cast<long>(std::floor(legs));
    const float along = static_cast<float>(legs - leg);
    if (!tween.options.pingPong) {
      progress = legs >= 1 ? 1 : along;
    } else {
      progress = leg % 2 == 0 ? along : 1 - along;
    }
  }
  const float value = tween.from + (tween.to - tween.from) * Eased(tween.options.ease, progress);
  switch (tween.property) {
    case Property::ImageAlpha: {
      Image* image = tween.image.Get();
      if (!image) return false;
      // Keeps an overshooting ease from pushing the alpha out of range.
      image->color.a = std::clamp(value, 0.0f, 1.0f);
      return true;
    }
    case Property::LocalY:
      transform().localPosition.y = value;
      return true;
  }
  return false;
}

void Tween::Update() {
  const Time& time = engine().time();
  std::vector<std::function<void()>> completed;
  std::erase_if(running_, [&](Running& tween) {
    tween.elapsed += tween.options.unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    if (!Apply(tween)) return true;
    if (!Finished(tween)) return false;
    // Moved out because the record is erased as soon as this returns true.
    if (tween.options.onComplete) completed.push_back(std::move(tween.options.onComplete));
    return true;
  });
  // Callbacks may start or cancel tweens here, so they run after the list is settled.
  for (auto& call : completed) call();
}
