#pragma once
// SettingsView: the music, sound and notification switches, with back and home. Each
// switch is a pair of on and off buttons and a marker that slides onto the one chosen;
// the view only moves the markers and raises its events, and the navigation hub stores
// the choices and mutes or unmutes the audio. The stored choices are restored when the
// view is initialised. Back resumes the game and returns to the view the settings were
// opened from; home does the same and, opened from a battle that is still being fought,
// ends it as a loss.

#include <string_view>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "ui/view.h"
#include "widgets/custom_button.h"

class HealthSystem;

class SettingsView : public View {
 public:
  static constexpr std::string_view kMusicKey = "Music";
  static constexpr std::string_view kSoundKey = "Sound";
  static constexpr std::string_view kNotificationsKey = "Notifications";

  Event<> MusicOnEvent;
  Event<> MusicOffEvent;
  Event<> SoundOnEvent;
  Event<> SoundOffEvent;
  Event<> NotificationOnEvent;
  Event<> NotificationOffEvent;
  Event<> BackToLastViewEvent;

  // Editor wiring.
  Ref<CustomButton> musicON, musicOFF;
  Ref<CustomButton> soundON, soundOFF;
  Ref<CustomButton> notificationON, notificationOFF;
  Ref<CustomButton> backButton;
  /// The sliding marker of each switch, a sibling of its two buttons.
  Ref<GameObject> musicBar, soundBar, notificationBar;
  /// A standard button: it acts on a click.
  Ref<Button> homeButton;

  /// Restores the stored choices, then subscribes to the releases of the seven buttons
  /// and to the home button's click.
  void Initialize() override;
  /// Turns off each switch whose stored choice is 0; a missing choice leaves it on.
  void ReadLastSaves();

  void MusicOn();
  void MusicOff();
  void SoundOn();
  void SoundOff();
  void NotificationOn();
  void NotificationOff();
  /// Resumes the game, then raises BackToLastViewEvent.
  void BackToLast();
  /// Goes back; back in a battle still being fought, the character dies and the level is lost.
  void HomeButtonPressed();

 private:
  /// Slides `bar` onto `button`, then raises `changed`.
  static void Switch(Ref<GameObject>& bar, Ref<CustomButton>& button, Event<>& changed);
  /// The stored choice under `key` is a 0.
  bool StoredOff(std::string_view key) const;
  /// The health of the battle's character while a level is played and the character is
  /// alive; nullptr otherwise.
  static HealthSystem* FightingCharacterHealth();
};
