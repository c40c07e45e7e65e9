#pragma once
// The synthesiser that makes every sound of the game at start, from a recipe of notes:
// each note is an oscillator (sine, square, triangle, saw, noise) shaped by an ADSR envelope,
// with an optional pitch sweep, vibrato and a resonant filter. Notes are summed, run through
// an optional echo, cleared of DC and scaled to the recipe's peak. A looping recipe wraps
// every tail (releases, echoes) round to its start, so the clip loops without a seam;
// any other clip starts and ends exactly at zero, so it never clicks.

#include <cstdint>
#include <vector>

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

/// Times in seconds, sustain a level in [0, 1]. Attack and release shorter than
/// SoundSynth::kMinEdgeSeconds are lengthened to it, since a sharper edge clicks.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.8f;
  float release = 0.05f;
};

/// Pitch wobble: `rate` in Hz, `depth` in semitones, faded in over `delay` seconds.
struct Vibrato {
  float rate = 0;
  float depth = 0;
  float delay = 0;
};

/// A 12 dB/octave state-variable filter whose cutoff (Hz) glides from `cutoff` to
/// `cutoffEnd` over the note's sounding time; `resonance` is the filter's Q.
struct Filter {
  FilterType type = FilterType::None;
  float cutoff = 1000;
  float cutoffEnd = 1000;
  float resonance = 0.707f;
};

/// How a note sounds, whatever its pitch.
struct Instrument {
  Waveform wave = Waveform::Sine;
  float volume = 1;
  /// Share of a square wave's period spent high.
  float duty = 0.5f;
  /// Pitch glide in semitones, over `sweepTime` seconds (0: over the note's sounding time).
  float sweep = 0;
  float sweepTime = 0;
  Envelope envelope;
  Vibrato vibrato;
  Filter filter;
  /// Noise changes value `frequency` times a second; the seed makes it repeatable.
  std::uint32_t seed = 1;
};

/// One note: held for `duration` seconds from `start`, then released.
struct SynthNote {
  Instrument instrument;
  float frequency = 440;
  double start = 0;
  double duration = 0;
};

/// A feedback delay: each repeat `delay` seconds after the last, `feedback` times as loud;
/// `mix` is the level of the repeats against the dry sound.
struct Echo {
  float delay = 0;
  float feedback = 0;
  float mix = 0;
};

struct SynthRecipe {
  std::vector<SynthNote> notes;
  /// Above 0: the clip is exactly this long and loops seamlessly.
  double loopSeconds = 0;
  /// Highest sample magnitude of the finished clip.
  float peak = 0.7f;
  Echo echo;
};

class SoundSynth {
 public:
  static constexpr float kMinEdgeSeconds = 0.002f;
  /// Raise it with any change that makes Render give other samples for the same recipe:
  /// it is part of every Fingerprint, so sounds kept from before are made afresh.
  static constexpr std::uint32_t kVersion = 1;

  /// Renders `recipe` at the clip rate, every pitch and filter cutoff moved by `semitones`.
  /// All silence when the recipe has no audible note.
  static std::vector<float> Render(const SynthRecipe& recipe, float semitones = 0);

  /// The recipe's length in seconds as Render makes it.
  static double LengthSeconds(const SynthRecipe& recipe);
  /// How many samples Render makes of `recipe`.
  static int FrameCount(const SynthRecipe& recipe);
  /// True when every note is silent (volume 0), so Render makes nothing but silence.
  static bool IsSilent(const SynthRecipe& recipe);
  /// Names what Render(recipe, semitones) makes, at this rate and this kVersion: equal
  /// recipes give equal fingerprints, and a change to any field gives another.
  static std::uint64_t Fingerprint(const SynthRecipe& recipe, float semitones = 0);
};
