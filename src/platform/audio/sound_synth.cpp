#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"
#include "platform/audio/hash64.h"

namespace {
constexpr double kRate = AudioClip::kSampleRate;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Repeats of an echo quieter than this are cut off at the end of a one-shot clip.
constexpr float kEchoFloor = 0.001f;
constexpr float kDcCutoffHz = 10.0f;
constexpr double kFadeInSeconds = 0.001;
constexpr double kFadeOutSeconds = 0.005;
// Glides and vibrato are recomputed this often (1/6 ms): finer steps would not be heard.
constexpr int kModulationFrames = 8;

float Square(float x) { return x * x; }

// Frames needed to hold `seconds`, forgiving the rounding error of float content values.
std::int64_t FrameCount(double seconds) {
  return static_cast<std::int64_t>(std::ceil(seconds * kRate - 1e-3));
}

float Attack(const Envelope& e) { return std::max(e.attack, SoundSynth::kMinEdgeSeconds); }
float Release(const Envelope& e) { return std::max(e.release, SoundSynth::kMinEdgeSeconds); }

// Level while the note is held: a straight attack, then a rounded fall to the sustain.
float HeldLevel(const Envelope& e, float t) {
  float attack = Attack(e);
  if (t < attack) return t / attack;
  t -= attack;
  if (e.decay > 0 && t < e.decay) return e.sustain + (1 - e.sustain) * Square(1 - t / e.decay);
  return e.sustain;
}

float EnvelopeLevel(const Envelope& e, float t, float duration) {
  if (t < duration) return HeldLevel(e, t);
  float released = (t - duration) / Release(e);
  if (released >= 1) return 0;
  return HeldLevel(e, duration) * Square(1 - released);
}

// How long a note is heard: a percussive note (no sustain) falls silent at the end of its
// decay even when held longer.
double SoundingSeconds(const SynthNote& note) {
  const Envelope& e = note.instrument.envelope;
  double struck = Attack(e) + e.decay;
  if (e.sustain == 0 && struck <= note.duration) return struck;
  return note.duration + Release(e);
}

// Removes the step a hard edge leaves in a naive wave, which would alias as a buzz.
float PolyBlep(float phase, float step) {
  if (phase < step) {
    float t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    float t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

class Oscillator {
 public:
  explicit Oscillator(const Instrument& instrument)
      : wave_(instrument.wave), duty_(std::clamp(instrument.duty, 0.01f, 0.99f)),
        noiseState_(instrument.seed ? instrument.seed : 1) {
    noiseValue_ = NextNoise();
  }

  // One sample at `frequency`, then advances. Every wave but noise averages to zero.
  float Next(float frequency) {
    // Noise may change every sample; the other waves stay below Nyquist.
    float step = std::min(frequency / static_cast<float>(kRate), wave_ == Waveform::Noise ? 1.0f : 0.5f);
    float value = 0;
    switch (wave_) {
      case Waveform::Sine:
        value = std::sin(kTwoPi * phase_);
        break;
      case Waveform::Triangle: {
        // Starts at zero and rising, like the sine.
        float shifted = phase_ + 0.25f;
        if (shifted >= 1) shifted -= 1;
        value = 1 - 4 * std::fabs(shifted - 0.5f);
        break;
      }
      case Waveform::Saw:
        value = 2 * phase_ - 1 - PolyBlep(phase_, step);
        break;
      case Waveform::Square: {
        float fall = phase_ + 1 - duty_;
        if (fall >= 1) fall -= 1;
        value = (phase_ < duty_ ? 1.0f : -1.0f) + PolyBlep(phase_, step) - PolyBlep(fall, step) -
                (2 * duty_ - 1);
        break;
      }
      case Waveform::Noise:
        value = noiseValue_;
        break;
    }
    phase_ += step;
    if (phase_ >= 1) {
      phase_ -= 1;
      if (wave_ == Waveform::Noise) noiseValue_ = NextNoise();
    }
    return value;
  }

 private:
  float NextNoise() {
    return static_cast<float>(NextRandom(noiseState_) >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }

  Waveform wave_;
  float duty_;
  float phase_ = 0;
  std::uint32_t noiseState_;
  float noiseValue_ = 0;
};

// Zavalishin's trapezoidal state-variable filter: stable at any cutoff and resonance.
class StateVariableFilter {
 public:
  void Tune(float cutoff, float resonance) {
    cutoff = std::clamp(cutoff, 20.0f, 0.45f * static_cast<float>(kRate));
    float g = std::tan(std::numbers::pi_v<float> * cutoff / static_cast<float>(kRate));
    k_ = 1 / std::max(resonance, 0.1f);
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  float Process(FilterType type, float input) {
    float v3 = input - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (type) {
      case FilterType::LowPass: return v2;
      case FilterType::BandPass: return v1;
      case FilterType::HighPass: return input - k_ * v1 - v2;
      case FilterType::None: break;
    }
    return input;
  }

 private:
  float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// Adds one note into `out` from `first`; samples past the end wrap round when looping.
void RenderNote(const SynthNote& note, float ratio, std::int64_t first, std::vector<float>& out,
                bool wrap) {
  const Instrument& inst = note.instrument;
  const double sounding = SoundingSeconds(note);
  const std::int64_t count = FrameCount(sounding);
  const float duration = static_cast<float>(note.duration);
  const float baseFrequency = note.frequency * ratio;
  const float sweepTime = inst.sweepTime > 0 ? inst.sweepTime : static_cast<float>(sounding);
  const bool filtered = inst.filter.type != FilterType::None;
  const auto size = static_cast<std::int64_t>(out.size());

  // Most notes hold one pitch and one cutoff; only glides pay for recomputing them.
  const bool pitchMoves = inst.sweep != 0 || (inst.vibrato.depth != 0 && inst.vibrato.rate != 0);
  const bool cutoffMoves = inst.filter.cutoffEnd != inst.filter.cutoff;

  Oscillator oscillator(inst);
  StateVariableFilter filter;
  filter.Tune(inst.filter.cutoff * ratio, inst.filter.resonance);
  float frequency = baseFrequency;
  for (std::int64_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i * (1.0 / kRate));
    if (pitchMoves && i % kModulationFrames == 0) {
      float semitones = inst.sweep * std::min(t / sweepTime, 1.0f);
      float fadeIn = inst.vibrato.delay > 0 ? std::min(t / inst.vibrato.delay, 1.0f) : 1.0f;
      semitones += inst.vibrato.depth * fadeIn * std::sin(kTwoPi * inst.vibrato.rate * t);
      frequency = baseFrequency * std::exp2(semitones / 12);
    }
    float sample = oscillator.Next(frequency);
    if (filtered) {
      if (cutoffMoves && i % kModulationFrames == 0) {
        float progress = static_cast<float>(std::min(t / sounding, 1.0));
        float cutoff = inst.filter.cutoff *
                       std::pow(inst.filter.cutoffEnd / inst.filter.cutoff, progress) * ratio;
        filter.Tune(cutoff, inst.filter.resonance);
      }
      sample = filter.Process(inst.filter.type, sample);
    }
    std::int64_t index = first + i;
    if (wrap) {
      index %= size;
    } else if (index >= size) {
      break;
    }
    out[index] += sample * inst.volume * EnvelopeLevel(inst.envelope, t, duration);
  }
}

double EchoTailSeconds(const Echo& echo) {
  if (echo.delay <= 0 || echo.mix <= 0) return 0;
  int repeats = 1;
  for (float level = echo.mix * echo.feedback; level > kEchoFloor && repeats < 64; ++repeats) {
    level *= echo.feedback;
  }
  return repeats * echo.delay;
}

// Runs a stateful effect over the clip. A loop goes round twice and keeps the second lap,
// so the state at its start is the state its end leaves: no seam.
template <typename Effect>
void ApplyInPlace(std::vector<float>& samples, bool loop, Effect&& effect) {
  if (loop) {
    for (float s : samples) effect(s);
  }
  for (float& s : samples) s = effect(s);
}

void ApplyEcho(std::vector<float>& samples, const Echo& echo, bool loop) {
  auto delayFrames = static_cast<size_t>(std::lround(echo.delay * kRate));
  if (delayFrames == 0 || echo.mix <= 0) return;
  std::vector<float> line(delayFrames, 0.0f);
  size_t at = 0;
  ApplyInPlace(samples, loop, [&](float dry) {
    float repeat = line[at];
    line[at] = dry + echo.feedback * repeat;
    at = (at + 1) % delayFrames;
    return dry + echo.mix * repeat;
  });
}

void RemoveDc(std::vector<float>& samples, bool loop) {
  const float pole = 1 - kTwoPi * kDcCutoffHz / static_cast<float>(kRate);
  float lastIn = 0, lastOut = 0;
  ApplyInPlace(samples, loop, [&](float in) {
    lastOut = in - lastIn + pole * lastOut;
    lastIn = in;
    return lastOut;
  });
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
  float highest = 0;
  for (float s : samples) highest = std::max(highest, std::fabs(s));
  if (highest == 0) return;
  float scale = std::clamp(peak, 0.0f, 1.0f) / highest;
  for (float& s : samples) s *= scale;
}

// Pins the first and last samples of a one-shot clip to zero whatever the filters left.
void FadeEdges(std::vector<float>& samples) {
  auto fadeIn = std::min(samples.size(), static_cast<size_t>(kFadeInSeconds * kRate));
  auto fadeOut = std::min(samples.size(), static_cast<size_t>(kFadeOutSeconds * kRate));
  for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / fadeIn;
  for (size_t i = 0; i < fadeOut; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
  }
}
}  // namespace

double SoundSynth::LengthSeconds(const SynthRecipe& recipe) {
  if (recipe.loopSeconds > 0) return recipe.loopSeconds;
  double end = 0;
  for (const SynthNote& note : recipe.notes) end = std::max(end, note.start + SoundingSeconds(note));
  return end > 0 ? end + EchoTailSeconds(recipe.echo) : 0;
}

int SoundSynth::FrameCount(const SynthRecipe& recipe) {
  return static_cast<int>(::FrameCount(LengthSeconds(recipe)));
}

bool SoundSynth::IsSilent(const SynthRecipe& recipe) {
  return std::none_of(recipe.notes.begin(), recipe.notes.end(),
                      [](const SynthNote& note) { return note.instrument.volume > 0; });
}

std::uint64_t SoundSynth::Fingerprint(const SynthRecipe& recipe, float semitones) {
  Hash64 hash;
  hash.Add(kVersion).Add(AudioClip::kSampleRate).Add(semitones);
  hash.Add(recipe.loopSeconds).Add(recipe.peak);
  hash.Add(recipe.echo.delay).Add(recipe.echo.feedback).Add(recipe.echo.mix);
  hash.Add(recipe.notes.size());
  for (const SynthNote& note : recipe.notes) {
    const Instrument& inst = note.instrument;
    hash.Add(note.frequency).Add(note.start).Add(note.duration);
    hash.Add(inst.wave).Add(inst.volume).Add(inst.duty).Add(inst.sweep).Add(inst.sweepTime);
    hash.Add(inst.envelope.attack).Add(inst.envelope.decay).Add(inst.envelope.sustain).Add(inst.envelope.release);
    hash.Add(inst.vibrato.rate).Add(inst.vibrato.depth).Add(inst.vibrato.delay);
    hash.Add(inst.filter.type).Add(inst.filter.cutoff).Add(inst.filter.cutoffEnd).Add(inst.filter.resonance);
    hash.Add(inst.seed);
  }
  return hash.Value();
}

std::vector<float> SoundSynth::Render(const SynthRecipe& recipe, float semitones) {
  const bool loop = recipe.loopSeconds > 0;
  std::vector<float> samples(static_cast<size_t>(FrameCount(recipe)), 0.0f);
  if (samples.empty()) return samples;
  const float ratio = std::exp2(semitones / 12);
  for (const SynthNote& note : recipe.notes) {
    RenderNote(note, ratio, std::llround(note.start * kRate), samples, loop);
  }
  ApplyEcho(samples, recipe.echo, loop);
  RemoveDc(samples, loop);
  ScaleToPeak(samples, recipe.peak);
  if (!loop) FadeEdges(samples);
  return samples;
}
