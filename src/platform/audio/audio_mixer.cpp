#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr float kGainStep = 1.0f / (AudioMixer::kDeclickSeconds * AudioClip::kSampleRate);

// NaN and negative values read as 0.
float ClampVolume(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }
float ClampPitch(float pitch) { return pitch > 0 ? std::min(pitch, AudioMixer::kMaxPitch) : 0.0f; }

float GlideToward(float current, float target) {
  if (current < target) return std::min(current + kGainStep, target);
  return std::max(current - kGainStep, target);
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
  if (!clip || clip->FrameCount() == 0) return {};
  std::shared_ptr<const AudioClip> previous;
  VoiceId id;
  {
    std::lock_guard lock(mutex_);
    int slot = ChooseSlot();
    if (slot < 0) return {};
    Voice& voice = voices_[slot];
    previous = std::move(voice.clip);
    voice.samples = clip->Samples().data();
    voice.frameCount = clip->FrameCount();
    voice.clip = std::move(clip);
    voice.position = 0;
    voice.volume = ClampVolume(volume);
    voice.gain = 0;  // glides up, in case the clip does not start at rest
    voice.pitch = ClampPitch(pitch);
    voice.loop = loop;
    voice.state = VoiceState::Playing;
    voice.startOrder = nextStartOrder_++;
    if (++voice.generation == 0) voice.generation = 1;
    id = {static_cast<std::uint32_t>(slot), voice.generation};
  }
  // `previous` is released here, outside the lock.
  return id;
}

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

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  return const_cast<Voice*>(std::as_const(*this).Find(id));
}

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
    voice->state = voice->state == VoiceState::Paused ? VoiceState::Free : VoiceState::Stopping;
  }
}

void AudioMixer::Pause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* voice = Find(id);
  if (voice && voice->state == VoiceState::Playing) voice->state = VoiceState::Pausing;
}

void AudioMixer::Resume(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* voice = Find(id);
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
  if (Voice* voice = Find(id)) voice->pitch = ClampPitch(pitch);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->loop = loop;
}

double AudioMixer::PositionSeconds(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = Find(id);
  return voice ? voice->position / AudioClip::kSampleRate : 0.0;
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
          RenderVoice(voice, chunk_.data(), count);
        }
      }
      masterTarget = masterVolume_;
    }
    FinishChunk(chunk_.data(), out + static_cast<std::ptrdiff_t>(done) * channels, count, channels,
                masterTarget);
  }
}

void AudioMixer::RenderVoice(Voice& voice, float* chunk, int frames) {
  const bool fadingOut = voice.state != VoiceState::Playing;
  const float target = fadingOut ? 0.0f : voice.volume;
  const float* samples = voice.samples;
  const int frameCount = voice.frameCount;
  double position = voice.position;
  float gain = voice.gain;

  for (int i = 0; i < frames; ++i) {
    if (position >= frameCount) {
      if (!voice.loop) {
        voice.state = VoiceState::Free;
        return;
      }
      position = std::fmod(position, frameCount);
    }
    // Linear interpolation between neighbours; a loop's last frame leads into its first.
    int index = static_cast<int>(position);
    float fraction = static_cast<float>(position - index);
    float current = samples[index];
    float next = index + 1 < frameCount ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
    gain = GlideToward(gain, target);
    chunk[i] += (current + (next - current) * fraction) * gain;
    position += voice.pitch;
    if (fadingOut && gain == 0.0f) {
      voice.state = voice.state == VoiceState::Pausing ? VoiceState::Paused : VoiceState::Free;
      break;
    }
  }
  voice.position = position;
  voice.gain = gain;
}

void AudioMixer::FinishChunk(const float* chunk, float* out, int frames, int channels,
                             float masterTarget) {
  float gain = masterGain_;
  for (int i = 0; i < frames; ++i) {
    gain = GlideToward(gain, masterTarget);
    float sample = SoftClip(chunk[i] * gain);
    for (int c = 0; c < channels; ++c) out[i * channels + c] = sample;
  }
  masterGain_ = gain;
}
