#pragma once
// Tween: values eased over time on an object, such as an image fading out or an arrow
// bobbing up and down. Starting a tween adds a Tween component to the object when it
// has none; that component moves the values every frame while the object is active,
// on game time unless asked otherwise. A new tween of the same value replaces the one
// running, so two fades never fight over one image.
//
//   Tween::FadeAlpha(*damagePanel, 1, 0, 2);
//   Tween::MoveLocalY(arrow, y, y + 0.7f, 0.5f, {.ease = Ease::InQuad, .pingPong = true});

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class GameObject;
class Image;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

/// The eased share of the way at `t` (0 to 1) along the way; OutBack overshoots past 1.
float Eased(Ease ease, float t);

struct TweenOptions {
  Ease ease = Ease::Linear;
  /// Goes back and forth for ever, retracing the curve on the way back.
  bool pingPong = false;
  /// Real time: runs on while the game is paused.
  bool unscaledTime = false;
  /// Runs after the last value is set when the tween ends by itself; not on cancel.
  std::function<void()> onComplete;
};

class Tween;

/// Names a started tween; reads as not running once it ended, was cancelled or
/// replaced, or its object went away.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool IsRunning() const;
  void Cancel();

 private:
  friend class Tween;
  TweenHandle(Tween* runner, uint64_t id);
  Ref<Tween> runner_;
  uint64_t id_ = 0;
};

class Tween : public Component {
 public:
  /// The image's alpha from `from` to `to` over `seconds`; set to `from` at once.
  static TweenHandle FadeAlpha(Image& image, float from, float to, float seconds, TweenOptions options = {});
  /// The object's local y from `from` to `to` over `seconds`; set to `from` at once.
  static TweenHandle MoveLocalY(GameObject& object, float from, float to, float seconds,
                                TweenOptions options = {});
  /// Stops every tween on the object where it stands.
  static void CancelAll(GameObject& object);

  void Update() override;

 private:
  friend class TweenHandle;
  enum class Property { ImageAlpha, LocalY };
  struct Running {
    uint64_t id = 0;
    Property property = Property::LocalY;
    Ref<Image> image;
    float from = 0, to = 0, seconds = 0;
    TweenOptions options;
    double elapsed = 0;
  };

  static TweenHandle Start(GameObject& object, Running tween);
  /// Applies the tween's value at its elapsed time; false once its image is gone.
  bool Apply(const Running& tween) const;
  bool Finished(const Running& tween) const { return !tween.options.pingPong && tween.elapsed >= tween.seconds; }

  std::vector<Running> running_;
  uint64_t lastId_ = 0;
};
