#pragma once
// FeedbackPlayer: a prepared effect sequence (bounces, shakes, haptic pulses) on an
// object. The game only plays or resets it; the player works out, from real time since
// it was played, the scale and offset the renderer applies to its object and what lies
// below it. Real time keeps button and menu feedback alive while the game is paused.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

struct FeedbackEffect {
  enum class Kind { ScalePunch, Shake, HapticPulse };
  Kind kind = Kind::ScalePunch;
  /// Scale punch: extra scale at the peak (0.2 grows to 120 %). Shake: the largest
  /// offset in the object's units.
  float amplitude = 0;
  /// Shake: swings per second.
  float frequency = 0;
  float duration = 0;
  /// Shake: the axis it swings along.
  Vec2 direction{1, 0};

  /// Grows and returns to normal size once over `duration`.
  static FeedbackEffect ScalePunch(float amplitude, float duration) {
    return {Kind::ScalePunch, amplitude, 0, duration};
  }
  /// Swings along `direction`, dying down to rest at the end of `duration`.
  static FeedbackEffect Shake(float amplitude, float frequency, float duration, Vec2 direction = {1, 0}) {
    return {Kind::Shake, amplitude, frequency, duration, direction};
  }
  /// A vibration of the device, where it has one; here it is only counted.
  static FeedbackEffect HapticPulse(float duration) { return {Kind::HapticPulse, 0, 0, duration}; }
};

class FeedbackPlayer : public Component {
 public:
  /// All effects start together when the player plays.
  std::vector<FeedbackEffect> effects;
  /// Starts over each time the sequence ends (a looping bounce).
  bool loop = false;
  /// Plays whenever its object is shown.
  bool playOnEnable = false;

  /// Plays the sequence from the start, also when it was already playing. Nothing
  /// happens while the object is inactive.
  void Play();
  /// Stops at once and restores the normal scale and position.
  void Reset();
  bool IsPlaying() const;
  /// The longest effect's duration.
  float Duration() const;

  /// What the renderer applies now: 1 and no offset when nothing plays.
  float ScaleMultiplier() const;
  Vec2 PositionOffset() const;
  /// Haptic pulses given so far; each play of a haptic effect gives one.
  int HapticPulseCount() const { return hapticPulses_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Seconds into the current run of the sequence, or empty when it is not playing.
  std::optional<double> Elapsed() const;

  bool playing_ = false;
  double startTime_ = 0;
  int hapticPulses_ = 0;
};
