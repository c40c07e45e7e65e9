#pragma once
// AudioManager: the scene's one audio service. Every other part plays and pauses sounds by
// name through instance(); the settings switch the effects (sounds) and the music (musics)
// on and off as groups. A group is muted by setting its primary sources to volume 0 and
// pitch 0, so there is no mute flag to get out of step: a muted looping track keeps its
// place and is heard again when unmuted. The service reads no stored settings; whoever
// owns the switches restores them.
//
// Every audio source lives on the service's own object and goes with it. A play that finds
// its entry's primary source still sounding starts a short-lived copy instead, removed after
// the clip's length.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/audio/sound_bank.h"
#include "widgets/sound.h"

class AudioManager : public Component {
 public:
  /// The live service, or nullptr when the scene has none.
  static AudioManager* instance();

  /// The entries are set up when the component wakes and must not be resized afterwards:
  /// allSounds points into them.
  explicit AudioManager(std::vector<Sound> sounds = {}, std::vector<Sound> musics = {});
  /// Effects and music of the synthesised bank.
  explicit AudioManager(const SoundBank& bank);

  std::vector<Sound> sounds;
  std::vector<Sound> musics;
  /// Every entry of sounds, then every entry of musics, in order; lookups search it.
  std::vector<Sound*> allSounds;

  /// Plays the first entry tagged `soundTag`; an unknown tag is warned about and ignored.
  void Play(std::string_view soundTag);
  /// Pauses the entry's primary source; overlap copies play on.
  void Pause(std::string_view soundTag);
  /// Length in seconds of the entry's clip; 0, with the same warning, for an unknown tag.
  float GetSoundLength(std::string_view soundTag);
  void EnableSounds() { Unmute(sounds); }
  void DisableSounds() { Mute(sounds); }
  void EnableMusics() { Unmute(musics); }
  void DisableMusics() { Mute(musics); }
  /// Creates each entry's primary source and fills allSounds.
  void SetupSounds();
  /// Takes an overlap copy out of `sound`'s sources and destroys it after the clip's length.
  void DisableAudioSource(AudioSource* source, Sound& sound);

  void Awake() override;
  void OnDestroy() override;

 private:
  /// The first entry tagged `soundTag`, or nullptr after the warning.
  Sound* Find(std::string_view soundTag);
  void Unmute(std::vector<Sound>& group);
  static void Mute(std::vector<Sound>& group);
  float Draw(float low, float high);
};
