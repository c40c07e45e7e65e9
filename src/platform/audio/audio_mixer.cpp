/*
 * Mixes a fixed set of voices into mono chunks and copies the result to each output channel. Play
 * claims a slot and returns an id of slot and generation; the control calls find the voice by that
 * id and change its state or targets. Mix and Skip then move the voices on through AdvanceVoice,
 * which glides gains, completes fades and frees finished voices. mutex_ guards the voices and
 * masterVolume_. Mix uses chunk_ and masterGain_ outside the lock, so calls to Mix and Skip must
 * not overlap.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Gain change per frame, such that a glide from 0 to 1 takes kDeclickSeconds; a glide from 0 to
// 0.5 takes half as long.
constexpr float kGainStep = 1.0f / (AudioMixer::kDeclickSeconds * AudioClip::kSampleRate);

// NaN and negative values read as 0.
float ClampVolume(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }
float ClampPitch(float pitch) { return pitch > 0 ? std::min(pitch, AudioMixer::kMaxPitch) : 0.0f; }

// Positions and steps in fixed point: whole frames above these bits, the fraction below.
constexpr int kFractionBits = 32;
constexpr double kFrameUnit = static_cast<double>(std::uint64_t{1} << kFractionBits);
constexpr float kFractionScale = 1.0f / static_cast<float>(kFrameUnit);

std::uint64_t PitchStep(float pitch) {
  return static_cast<std::uint64_t>(std::llround(ClampPitch(pitch) * kFrameUnit));
}

// The point between two neighbouring frames that a position's fraction names.
float Blend(float current, float next, std::uint64_t position) {
  // The narrowing cast keeps just the low 32 bits, the fraction. Halfway between frames they hold
  // 2^31, which scales to 0.5, so neighbours 0.2 and 0.6 blend to 0.4.
  const float fraction = static_cast<float>(static_cast<std::uint32_t>(position)) * kFractionScale;
  return current + (next - current) * fraction;
}

// Lands exactly on the target instead of stepping past it. The loops that compare a gain with its
// target by != depend on this to end.
float GlideToward(float current, float target, int steps = 1) {
  const float most = kGainStep * static_cast<float>(steps);
  if (current < target) return target - current <= most ? target : current + most;
  return current - target <= most ? target : current - most;
}

// Identity below the threshold, then a tanh knee that meets it with the same slope and
// never passes full scale, so a pile of loud voices saturates instead of wrapping.
float SoftClip(float x) {
  constexpr float t = AudioMixer::kSoftClipThreshold;
  float magnitude = std::fabs(x);
  if (magnitude <= t) return x;
  float bent = t + (1.0f - t) * std::tanh((magnitude - t) / (1.0f - t));
  return std::copysign(bent, x);
}
}  // namespace

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                         bool loop) {
  // A clip without frames must not reach AdvanceVoice: its end would be 0, which breaks the
  // `inner` subtraction and the modulo at the loop point.
  if (!clip || clip->FrameCount() == 0) return {};
  std::shared_ptr<const AudioClip> previous;
  VoiceId id;
  {
    std::lock_guard lock(mutex_);
    int slot = ChooseSlot();
    if (slot < 0) return {};
    Voice& voice = voices_[slot];
    // Dropping the last reference to a clip frees its sample buffer, and doing that under the lock
    // would keep Mix waiting.
    previous = std::move(voice.clip);
    // Null while the clip is not filled; Mix asks again for each chunk. This has to come before
    // `clip` is moved from below.
    voice.samples = clip->ReadySamples();
    voice.frameCount = clip->FrameCount();
    voice.clip = std::move(clip);
    voice.position = 0;
    voice.volume = ClampVolume(volume);
    voice.gain = 0;  // glides up, in case the clip does not start at rest
    voice.step = PitchStep(pitch);
    voice.loop = loop;
    voice.state = VoiceState::Playing;
    voice.startOrder = nextStartOrder_++;
    // A new generation makes ids given out earlier for this slot stale. When the counter wraps to
    // 0 it moves on to 1, so 0 is never handed out.
    if (++voice.generation == 0) voice.generation = 1;
    id = {static_cast<std::uint32_t>(slot), voice.generation};
  }
  // `previous` is released here, outside the lock.
  return id;
}

// Takes the first free slot, else a voice that is already fading to its stop, else the one-shot
// that started first: of start orders 7 and 4, the voice with 4 gives way. Paused one-shots can be
// taken too. Loops that are not stopping are left alone, so the result is -1 when they fill every
// slot. The caller holds mutex_.
int AudioMixer::ChooseSlot() const {
  int stopping = -1;
  int oldest = -1;
  for (int i = 0; i < kVoiceCount; ++i) {
    const Voice& voice = voices_[i];
    if (voice.state == VoiceState::Free) return i;
    if (voice.state == VoiceState::Stopping) {
      stopping = i;
    } else if (!voice.loop && (oldest < 0 || voice.startOrder < voices_[oldest].startOrder)) {
      oldest = i;
    }
  }
  return stopping >= 0 ? stopping : oldest;
}

// The cast only takes off the const that as_const added for sharing the search below.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  return const_cast<Voice*>(std::as_const(*this).Find(id));
}

// Gives null for an id whose slot has been reused and for a voice that is free or stopping, so
// control calls on an ended sound do nothing and a stopped voice cannot be resumed. The caller
// must hold mutex_ for as long as it uses the pointer.
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  if (!id || id.slot >= kVoiceCount) return nullptr;
  const Voice& voice = voices_[id.slot];
  if (voice.generation != id.generation) return nullptr;
  if (voice.state == VoiceState::Free || voice.state == VoiceState::Stopping) return nullptr;
  return &voice;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) {
    // A paused voice has already faded to 0 and Mix passes it over, so a fade would never finish;
    // it is freed at once. Others fade out from their present gain.
    voice->state = voice->state == VoiceState::Paused ? VoiceState::Free : VoiceState::Stopping;
  }
}

void AudioMixer::Pause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* voice = Find(id);
  // AdvanceVoice turns Pausing into Paused once the gain has reached 0.
  if (voice && voice->state == VoiceState::Playing) voice->state = VoiceState::Pausing;
}

void AudioMixer::Resume(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* voice = Find(id);
  // Works in mid-fade as well: the gain glides back up from wherever it had got to.
  if (voice) voice->state = VoiceState::Playing;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = Find(id);
  return voice && voice->state == VoiceState::Playing;
}

bool AudioMixer::IsPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = Find(id);
  return voice && (voice->state == VoiceState::Pausing || voice->state == VoiceState::Paused);
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->volume = ClampVolume(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  // Unlike volume, which is a target to glide to, a new pitch takes full effect from the next
  // frame mixed.
  if (Voice* voice = Find(id)) voice->step = PitchStep(pitch);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->loop = loop;
}

// The place in the clip, not the time since Play: after half a second at pitch 2 it is 1. It
// starts over when a loop wraps, and an ended voice gives 0.
double AudioMixer::PositionSeconds(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = Find(id);
  return voice ? static_cast<double>(voice->position) / kFrameUnit / AudioClip::kSampleRate : 0.0;
}

int AudioMixer::ActiveVoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) {
    return voice.state != VoiceState::Free;
  }));
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = ClampVolume(volume);
}

float AudioMixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

// The lock is taken anew for each chunk and released before FinishChunk, so control calls from
// other threads can get in between chunks of a long request.
void AudioMixer::Mix(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  for (int done = 0; done < frames; done += kChunkFrames) {
    int count = std::min(kChunkFrames, frames - done);
    std::fill_n(chunk_.begin(), count, 0.0f);
    float masterTarget;
    {
      std::lock_guard lock(mutex_);
      for (Voice& voice : voices_) {
        if (voice.state == VoiceState::Playing || voice.state == VoiceState::Pausing ||
            voice.state == VoiceState::Stopping) {
          // ReadySamples never waits, so a clip still being made stays silent without holding up
          // the output.
          if (!voice.samples) voice.samples = voice.clip->ReadySamples();
          AdvanceVoice(voice, chunk_.data(), count);
        }
      }
      masterTarget = masterVolume_;
    }
    // The output is interleaved, so a frame offset is multiplied by the channel count: frame 512
    // of a stereo buffer starts at float 1024.
    FinishChunk(chunk_.data(), out + static_cast<std::ptrdiff_t>(done) * channels, count, channels,
                masterTarget);
  }
}

// Moves time on without output: voices fade, loop and end as they would in Mix, since both go
// through AdvanceVoice.
void AudioMixer::Skip(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    if (voice.state == VoiceState::Playing || voice.state == VoiceState::Pausing ||
        voice.state == VoiceState::Stopping) {
      AdvanceVoice(voice, nullptr, frames);
    }
  }
  masterGain_ = GlideToward(masterGain_, masterVolume_, frames);
}

// Adds up to `frames` frames of one voice to `chunk`; with a null chunk or no samples yet it only
// keeps time. The work is cut into runs, each a gain glide, then a steady stretch, then a check
// for the clip's end. The caller holds mutex_.
void AudioMixer::AdvanceVoice(Voice& voice, float* chunk, int frames) {
  const bool fadingOut = voice.state != VoiceState::Playing;
  const float target = fadingOut ? 0.0f : voice.volume;
  const float* samples = chunk ? voice.samples : nullptr;
  const std::uint64_t step = voice.step;
  const std::uint64_t end = static_cast<std::uint64_t>(voice.frameCount) << kFractionBits;
  // Below this, a frame and the one after it both lie inside the clip.
  const std::uint64_t inner = end - (std::uint64_t{1} << kFractionBits);
  auto finishFade = [&voice] {
    voice.state = voice.state == VoiceState::Pausing ? VoiceState::Paused : VoiceState::Free;
  };
  // Linear interpolation between neighbours; a loop's last frame leads into its first.
  auto sampleAt = [&](std::uint64_t position) {
    const auto index = static_cast<std::size_t>(position >> kFractionBits);
    const float next = position < inner ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
    return Blend(samples[index], next, position);
  };

  // A voice stopped before it was first mixed, or playing at volume 0, is already at its target.
  // The glide loop would not run for it, so its fade would never be completed there.
  if (fadingOut && voice.gain == 0.0f) {
    finishFade();
    return;
  }
  for (int done = 0; done < frames;) {
    // A run stays on one side of `inner`, so the steady loop below needs no checks.
    std::uint64_t run = static_cast<std::uint64_t>(frames - done);
    // At pitch 0 the position stands still, so no limit is ever reached and there is no step to
    // divide by.
    if (step > 0) {
      const std::uint64_t limit = voice.position < inner ? inner : end;
      // Division rounded up, the steps needed to reach the limit: with 3 frames to go and a step
      // of 2, that is 2 steps, ending 1 frame past it. The position is below `end` here, so a run
      // has at least one step.
      run = std::min(run, (limit - voice.position + step - 1) / step);
    }
    std::uint64_t i = 0;
    // The glide of a start, a volume change or a fade: at most kDeclickSeconds long.
    for (; i < run && voice.gain != target; ++i) {
      voice.gain = GlideToward(voice.gain, target);
      if (samples) chunk[done + i] += sampleAt(voice.position) * voice.gain;
      voice.position += step;
      if (fadingOut && voice.gain == 0.0f) {
        finishFade();
        return;
      }
    }
    const std::uint64_t steady = run - i;
    if (samples && voice.gain != 0.0f) {
      float* out = chunk + done + i;
      const float gain = voice.gain;
      std::uint64_t position = voice.position;
      if (position < inner) {
        // The hot loop: every neighbour is inside the clip, so nothing is checked.
        for (std::uint64_t j = 0; j < steady; ++j, position += step) {
          const auto index = static_cast<std::size_t>(position >> kFractionBits);
          out[j] += Blend(samples[index], samples[index + 1], position) * gain;
        }
      } else {
        for (std::uint64_t j = 0; j < steady; ++j, position += step) out[j] += sampleAt(position) * gain;
      }
    }
    // Moves on even when nothing was added, so a silent or unfilled voice still ends on schedule.
    voice.position += steady * step;
    done += static_cast<int>(run);
    if (voice.position >= end) {
      if (!voice.loop) {
        // Also applies to a voice that runs out while Pausing: it ends instead of becoming Paused.
        voice.state = VoiceState::Free;
        return;
      }
      // Keeps the overshoot so that a loop stays in time: in a clip of 3 frames, position 4.5
      // becomes 1.5. A modulo also copes with a step longer than the whole clip.
      voice.position %= end;
    }
  }
}

// Applies the master gain before the soft clip and writes the same sample to each channel. It runs
// without the lock, which is why the target comes in as an argument.
void AudioMixer::FinishChunk(const float* chunk, float* out, int frames, int channels,
                             float masterTarget) {
  float gain = masterGain_;
  int i = 0;
  for (; i < frames && gain != masterTarget; ++i) {
    gain = GlideToward(gain, masterTarget);
    const float sample = SoftClip(chunk[i] * gain);
    for (int c = 0; c < channels; ++c) out[i * channels + c] = sample;
  }
  // Stored so that a glide longer than this chunk continues in the next one.
  masterGain_ = gain;
  // Steady from here; stereo, the device's usual layout, gets a loop of its own.
  if (channels == 2) {
    for (; i < frames; ++i) out[2 * i] = out[2 * i + 1] = SoftClip(chunk[i] * gain);
    return;
  }
  for (; i < frames; ++i) {
    const float sample = SoftClip(chunk[i] * gain);
    for (int c = 0; c < channels; ++c) out[i * channels + c] = sample;
  }
}
