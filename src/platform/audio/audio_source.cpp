/*
 * Keeps the clip and settings beside the id of the latest voice, so a setter both stores its value
 * for the next Play and forwards it to a voice still sounding.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

AudioMixer& AudioSource::mixer() const { return engine().audio(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip != clip_) Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  mixer().SetLoop(voice_, loop_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  mixer().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.0f, AudioMixer::kMaxPitch);
  mixer().SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
  AudioMixer& audio = mixer();
  if (audio.IsPaused(voice_)) {
    audio.Resume(voice_);
    return;
  }
  // Stops the old voice before its id is overwritten; otherwise it would play on with nothing left
  // here to reach it.
  audio.Stop(voice_);
  voice_ = audio.Play(clip_, volume_, pitch_, loop_);
}

void AudioSource::Pause() { mixer().Pause(voice_); }

void AudioSource::Stop() {
  mixer().Stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const { return mixer().IsPlaying(voice_); }
