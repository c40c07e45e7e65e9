/*
 * Sets up one audio source per sound entry and plays, pauses, measures and mutes entries by tag.
 * Awake claims the single live slot and then runs SetupSounds, which fills allSounds; until that
 * has happened every lookup through Find fails with a warning. Play, Pause and GetSoundLength go
 * through Find to an entry's primary source, while muting walks the sounds or musics group
 * directly. Volume 0 on a primary source is the shared sign of a muted entry: Mute writes it, and
 * Play and Unmute read it.
 */
#include "widgets/audio_manager.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"

namespace {

SingleInstance<AudioManager> liveInstance;

std::vector<Sound> SoundsFrom(const std::vector<SoundBankEntry>& entries) {
  std::vector<Sound> out;
  out.reserve(entries.size());
  for (const SoundBankEntry& entry : entries) out.push_back(Sound::FromBank(entry));
  return out;
}

}  // namespace

AudioManager* AudioManager::instance() { return liveInstance.Get(); }

AudioManager::AudioManager(std::vector<Sound> sounds, std::vector<Sound> musics)
    : sounds(std::move(sounds)), musics(std::move(musics)) {}

AudioManager::AudioManager(const SoundBank& bank) : AudioManager(SoundsFrom(bank.Effects()), SoundsFrom(bank.Music())) {}

void AudioManager::Awake() {
  // A second manager loses the claim and removes its whole object. It returns before SetupSounds,
  // so it creates no sources of its own.
  if (!liveInstance.Claim(this)) {
    Destroy(&gameObject());
    return;
  }
  SetupSounds();
}

void AudioManager::OnDestroy() { liveInstance.Release(this); }

void AudioManager::SetupSounds() {
  // Effects come before music, so a tag present in both groups resolves to the effect, because
  // Find stops at the first match.
  for (std::vector<Sound>* group : {&sounds, &musics}) {
    for (Sound& sound : *group) {
      auto* source = gameObject().AddComponent<AudioSource>();
      sound.source = source;
      sound.sources.emplace_back(source);
      source->SetClip(sound.clip);
      source->SetLoop(sound.loop);
      allSounds.push_back(&sound);
    }
  }
}

Sound* AudioManager::Find(std::string_view soundTag) {
  auto found = std::find_if(allSounds.begin(), allSounds.end(), [&](const Sound* s) { return s->tag == soundTag; });
  if (found != allSounds.end()) return *found;
  Log::Warning("the sound " + std::string(soundTag) + " doesnot exist!");
  return nullptr;
}

void AudioManager::Play(std::string_view soundTag) {
  Sound* sound = Find(soundTag);
  if (!sound) return;
  AudioSource* primary = sound->source.Get();
  if (!primary) return;

  // A muted primary that is still playing takes this path too; its copy then inherits volume 0 and
  // pitch 0 and stays silent.
  if (primary->isPlaying()) {
    // The primary keeps its sound; the copy sounds alike and lasts as long as the clip.
    auto* copy = gameObject().AddComponent<AudioSource>();
    sound->sources.emplace_back(copy);
    copy->SetClip(sound->clip);
    copy->SetVolume(primary->volume());
    copy->SetPitch(primary->pitch());
    copy->Play();
    DisableAudioSource(copy, *sound);
    return;
  }
  // A muted entry stays at volume 0 and pitch 0 until its group is unmuted.
  if (primary->volume() != 0) {
    primary->SetVolume(Draw(sound->minVolume, sound->maxVolume));
    primary->SetPitch(Draw(sound->minPitch, sound->maxPitch));
  }
  primary->Play();
}

void AudioManager::Pause(std::string_view soundTag) {
  if (Sound* sound = Find(soundTag))
    if (AudioSource* primary = sound->source.Get()) primary->Pause();
}

float AudioManager::GetSoundLength(std::string_view soundTag) {
  Sound* sound = Find(soundTag);
  AudioSource* primary = sound ? sound->source.Get() : nullptr;
  return primary ? primary->ClipLength() : 0.0f;
}

void AudioManager::DisableAudioSource(AudioSource* source, Sound& sound) {
  // Once out of the list, the copy is no longer reached by Mute or Unmute and keeps the volume and
  // pitch it started with.
  std::erase_if(sound.sources, [source](const Ref<AudioSource>& s) { return s.Get() == source; });
  // The copy is held as a Ref because the source may be gone before the delay ends. A two-second
  // clip has its copy destroyed two seconds from now.
  Invoke([this, copy = Ref<AudioSource>(source)] { Destroy(copy.Get()); }, GetSoundLength(sound.tag));
}

void AudioManager::Unmute(std::vector<Sound>& group) {
  for (Sound& sound : group) {
    for (const Ref<AudioSource>& ref : sound.sources) {
      AudioSource* source = ref.Get();
      if (!source) continue;
      // Pitch 0 holds a muted one-shot still; let loose now it would sound long after its
      // moment, so it ends instead. Looping music carries on.
      if (source->volume() == 0 && !source->loop() && source->isPlaying()) source->Stop();
      // Mute keeps no record of the earlier values, so fresh ones are drawn; with the default
      // ranges, volume lands between 0.4 and 0.6 and pitch between 1 and 1.5.
      source->SetVolume(Draw(sound.minVolume, sound.maxVolume));
      source->SetPitch(Draw(sound.minPitch, sound.maxPitch));
    }
  }
}

void AudioManager::Mute(std::vector<Sound>& group) {
  for (Sound& sound : group) {
    for (const Ref<AudioSource>& ref : sound.sources) {
      if (AudioSource* source = ref.Get()) {
        source->SetVolume(0);
        source->SetPitch(0);
      }
    }
  }
}

float AudioManager::Draw(float low, float high) { return engine().random().Range(low, high); }
