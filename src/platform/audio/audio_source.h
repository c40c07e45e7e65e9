#pragma once
// AudioSource: a component that plays one clip on the engine's mixer, with its own volume,
// pitch and looping. Changes to them reach a sound that is already playing. Play on a paused
// source resumes it; on any other it starts the clip from its beginning. The sound stops when
// the component is disabled, its object deactivated or either destroyed.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"

class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// A different clip stops what is sounding; the new one starts at the next Play.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// 0 to 1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// 0 (held still) to AudioMixer::kMaxPitch; values outside are clamped.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);

  void Play();
  void Pause();
  void Stop();
  /// Sounding now: started, not paused, not stopped and not past the end of its clip.
  bool isPlaying() const;
  /// The clip's length in seconds at pitch 1; 0 without a clip.
  float ClipLength() const { return clip_ ? clip_->LengthSeconds() : 0.0f; }

  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  AudioMixer& mixer() const;

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  VoiceId voice_;
};
