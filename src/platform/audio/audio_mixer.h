#pragma once
// The software mixer: a fixed pool of voices, each playing one clip with its own volume,
// pitch and looping, summed into the device's buffer. The game thread starts and steers
// voices; one audio thread (the device callback) calls Mix. Both meet under one mutex that
// Mix holds only while it renders a short chunk, and Mix never allocates or frees.
// Where nobody listens, Skip moves the voices on just as Mix would, without the sums.
//
// Voices are addressed by VoiceId, a slot and a generation: an id whose voice has ended or
// was stopped or stolen reads as stale, and every call with it does nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/audio_clip.h"

struct VoiceId {
  std::uint32_t slot = 0;
  /// 0 means "no voice" (Play found no room, or the id was never set).
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(VoiceId, VoiceId) = default;
};

class AudioMixer {
 public:
  static constexpr int kVoiceCount = 64;
  static constexpr float kMaxPitch = 8.0f;
  /// Output below this level passes unchanged; above it the soft clipper bends it toward 1.
  static constexpr float kSoftClipThreshold = 0.8f;
  /// Volume changes, starts, pauses and stops glide over this long instead of clicking.
  static constexpr float kDeclickSeconds = 0.004f;

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// Starts `clip` from its beginning. Volume is clamped to [0, 1], pitch to [0, kMaxPitch]
  /// (pitch 2 plays an octave up and twice as fast; pitch 0 holds still). When every voice is
  /// busy, the oldest non-looping voice is cut off for it; when all of them loop, nothing
  /// plays and the id is empty. An empty or missing clip plays nothing either.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
               bool loop = false);
  /// Ends the voice (with a short fade); its id goes stale at once.
  void Stop(VoiceId id);
  /// Holds the voice where it is (after a short fade); Resume continues from there.
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  /// True while the voice sounds: started, not paused, not stopped, not at its end.
  bool IsPlaying(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  /// Turning looping off lets the voice end at the clip's end; on, it wraps there.
  void SetLoop(VoiceId id, bool loop);
  /// Where in its clip the voice is, in seconds at pitch 1; 0 for a stale id.
  double PositionSeconds(VoiceId id) const;
  /// Voices in use: playing, paused or fading out.
  int ActiveVoiceCount() const;

  /// Scales the whole output; clamped to [0, 1].
  void SetMasterVolume(float volume);
  float MasterVolume() const;

  /// Renders `frames` frames of interleaved output into `out` (frames * channels floats),
  /// every voice on every channel. A clip still without samples sounds as silence. Called by
  /// one audio thread only: the device's, or whoever steps a backend without one.
  void Mix(float* out, int frames, int channels);
  /// Moves everything on by `frames` frames as Mix would (voices end, fades finish, loops
  /// wrap on the same schedule) without making a sound. The same one thread as Mix.
  void Skip(int frames);

 private:
  enum class VoiceState : std::uint8_t { Free, Playing, Pausing, Paused, Stopping };

  struct Voice {
    // Let go of on the game thread only (when the slot is reused), so Mix never frees.
    std::shared_ptr<const AudioClip> clip;
    const float* samples = nullptr;  // null until the clip is filled
    int frameCount = 0;
    // Fixed point with 32 bits of fraction: stepping by an integer add keeps the hot loop
    // free of a floating-point chain, and the fraction is finer than any ear.
    std::uint64_t position = 0;  // in clip frames
    std::uint64_t step = 0;      // clip frames per output frame: the pitch
    float volume = 0;            // what the game asked for
    float gain = 0;              // what Mix applies now, gliding toward the target
    bool loop = false;
    VoiceState state = VoiceState::Free;
    std::uint32_t generation = 0;
    std::uint64_t startOrder = 0;
  };

  static constexpr int kChunkFrames = 256;

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  int ChooseSlot() const;
  /// Moves a sounding voice on by `frames`, adding it into `chunk` unless that is null.
  static void AdvanceVoice(Voice& voice, float* chunk, int frames);
  void FinishChunk(const float* chunk, float* out, int frames, int channels, float masterTarget);

  mutable std::mutex mutex_;
  std::array<Voice, kVoiceCount> voices_{};
  std::uint64_t nextStartOrder_ = 0;
  float masterVolume_ = 1.0f;

  // Owned by the audio thread alone.
  float masterGain_ = 1.0f;
  std::array<float, kChunkFrames> chunk_{};
};
