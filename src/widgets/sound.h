#pragma once
// Sound: one named entry of the AudioManager, the clip behind a name and the ranges its
// volume and pitch are drawn from at each play.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/audio/sound_bank.h"

struct Sound {
  /// The name it is played under; compared exactly.
  std::string tag;
  /// What the mute and unmute reach: the primary source once set up (overlap copies leave
  /// it as soon as they start).
  std::vector<Ref<AudioSource>> sources;
  std::shared_ptr<const AudioClip> clip;
  float minVolume = 0.4f;
  float maxVolume = 0.6f;
  float minPitch = 1.0f;
  float maxPitch = 1.5f;
  /// Whether the primary source repeats the clip.
  bool loop = false;
  /// The primary source, created at set-up.
  Ref<AudioSource> source;

  /// The entry for one synthesised sound of the bank.
  static Sound FromBank(const SoundBankEntry& entry) {
    Sound sound;
    sound.tag = entry.tag;
    sound.clip = entry.clip;
    sound.minVolume = entry.minVolume;
    sound.maxVolume = entry.maxVolume;
    sound.minPitch = entry.minPitch;
    sound.maxPitch = entry.maxPitch;
    sound.loop = entry.loop;
    return sound;
  }
};
