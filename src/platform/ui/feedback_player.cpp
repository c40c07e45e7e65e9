/*
 * Computes feedback on demand from the clock, with no per-frame update. Play records the unscaled
 * start time, Elapsed turns it into a position in the sequence, and the scale and offset getters
 * return neutral values when that is empty. A sequence that runs out leaves playing_ set; Elapsed
 * alone decides that it is over.
 */
#include "platform/ui/feedback_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void FeedbackPlayer::Play() {
  if (!gameObject().activeInHierarchy()) return;
  playing_ = true;
  startTime_ = engine().time().unscaledTime;
  for (const FeedbackEffect& e : effects)
    if (e.kind == FeedbackEffect::Kind::HapticPulse) ++hapticPulses_;
}

void FeedbackPlayer::Reset() { playing_ = false; }

float FeedbackPlayer::Duration() const {
  float longest = 0;
  for (const FeedbackEffect& e : effects) longest = std::max(longest, e.duration);
  return longest;
}

std::optional<double> FeedbackPlayer::Elapsed() const {
  const double total = Duration();
  // Leaving on a zero total also keeps fmod from dividing by zero. A looping 0.5 second sequence
  // read after 1.2 seconds is at 0.2.
  if (!playing_ || total <= 0) return std::nullopt;
  const double since = engine().time().unscaledTime - startTime_;
  if (loop) return std::fmod(since, total);
  if (since >= total) return std::nullopt;
  return since;
}

bool FeedbackPlayer::IsPlaying() const { return Elapsed().has_value(); }

float FeedbackPlayer::ScaleMultiplier() const {
  const std::optional<double> elapsed = Elapsed();
  if (!elapsed) return 1;
  const double t = *elapsed;
  float scale = 1;
  for (const FeedbackEffect& e : effects) {
    // Effects shorter than the longest one drop out here, and a zero duration never reaches the
    // division below.
    if (e.kind != FeedbackEffect::Kind::ScalePunch || t >= e.duration) continue;
    // Half a sine wave: amplitude 0.2 over 0.4 seconds gives 1.2 at 0.2 seconds and returns to 1
    // at the end.
    scale *= 1 + e.amplitude * static_cast<float>(std::sin(std::numbers::pi * t / e.duration));
  }
  return scale;
}

Vec2 FeedbackPlayer::PositionOffset() const {
  const std::optional<double> elapsed = Elapsed();
  if (!elapsed) return {};
  const double t = *elapsed;
  Vec2 offset;
  for (const FeedbackEffect& e : effects) {
    if (e.kind != FeedbackEffect::Kind::Shake || t >= e.duration) continue;
    const double fade = 1 - t / e.duration;
    const double swing = std::sin(2 * std::numbers::pi * e.frequency * t);
    // Amplitude 10 at 5 swings per second over 1 second gives, at 0.25 seconds, 10 * 0.75 * 1 =
    // 7.5 along `direction`.
    offset = offset + e.direction * static_cast<float>(e.amplitude * fade * swing);
  }
  return offset;
}

void FeedbackPlayer::OnEnable() {
  if (playOnEnable) Play();
}

void FeedbackPlayer::OnDisable() { Reset(); }
