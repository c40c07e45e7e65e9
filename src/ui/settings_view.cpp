/*
 * Turns button releases into marker moves and events. Each switch handler hands its own marker,
 * button and event to Switch, and the event's listeners do the storing and muting. Initialize
 * first replays the stored "off" choices through the same handlers a release would call, then
 * subscribes to the buttons. Home builds on back and then looks at the battle to decide whether
 * the character has to die.
 */
#include "ui/settings_view.h"

#include "battle/health_system.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "platform/core/engine.h"
#include "platform/io/settings.h"
#include "ui/game_manager.h"
#include "ui/main_menu_view.h"
#include "ui/view_controller.h"

void SettingsView::Initialize() {
  // The replay raises the Off events as well, but they reach only listeners attached by now.
  ReadLastSaves();
  const auto onRelease = [this](Ref<CustomButton>& button, void (SettingsView::*handler)()) {
    if (CustomButton* control = button.Get()) control->onPointerUpEvent.Add(this, handler);
  };
  onRelease(musicON, &SettingsView::MusicOn);
  onRelease(musicOFF, &SettingsView::MusicOff);
  onRelease(soundON, &SettingsView::SoundOn);
  onRelease(soundOFF, &SettingsView::SoundOff);
  onRelease(notificationON, &SettingsView::NotificationOn);
  onRelease(notificationOFF, &SettingsView::NotificationOff);
  onRelease(backButton, &SettingsView::BackToLast);
  if (Button* home = homeButton.Get()) home->onClick.Add(this, &SettingsView::HomeButtonPressed);
}

bool SettingsView::StoredOff(std::string_view key) const {
  const Settings& settings = engine().settings();
  return settings.HasKey(key) && settings.GetInt(key, 1) == 0;
}

void SettingsView::ReadLastSaves() {
  // Just the off side is replayed: for a stored 1 or no stored choice the marker stays where the
  // scene placed it.
  if (StoredOff(kMusicKey) && musicBar) MusicOff();
  if (StoredOff(kSoundKey) && soundBar) SoundOff();
  if (StoredOff(kNotificationsKey) && notificationBar) NotificationOff();
}

void SettingsView::Switch(Ref<GameObject>& bar, Ref<CustomButton>& button, Event<>& changed) {
  GameObject* marker = bar.Get();
  const CustomButton* target = button.Get();
  // Both positions are local, so the marker lands on the button only while the two share a parent.
  // The event below is raised even without a marker or button, so the choice still counts.
  if (marker && target) marker->transform().localPosition = target->gameObject().transform().localPosition;
  changed.Raise();
}

void SettingsView::MusicOn() { Switch(musicBar, musicON, MusicOnEvent); }
void SettingsView::MusicOff() { Switch(musicBar, musicOFF, MusicOffEvent); }
void SettingsView::SoundOn() { Switch(soundBar, soundON, SoundOnEvent); }
void SettingsView::SoundOff() { Switch(soundBar, soundOFF, SoundOffEvent); }
void SettingsView::NotificationOn() { Switch(notificationBar, notificationON, NotificationOnEvent); }
void SettingsView::NotificationOff() { Switch(notificationBar, notificationOFF, NotificationOffEvent); }

void SettingsView::BackToLast() {
  if (const ManagerProvider* provider = ManagerProvider::Instance())
    if (GameManager* game = dynamic_cast<GameManager*>(provider->GetGM())) game->ResumeGame();
  BackToLastViewEvent.Raise();
}

void SettingsView::HomeButtonPressed() {
  // Going back first makes the check below look at the view returned to: an active main menu means
  // there is no battle to end.
  BackToLast();
  const ViewController* controller = ViewController::instance();
  const MainMenuView* menu = controller ? controller->GetView<MainMenuView>() : nullptr;
  if (menu && menu->isActiveAndEnabled()) return;
  // During the success delay the level is no longer played, and a character already dying
  // dies once: home then only goes back, so a win is never turned into a loss.
  if (HealthSystem* health = FightingCharacterHealth()) health->FakeDeath();
}

HealthSystem* SettingsView::FightingCharacterHealth() {
  const ManagerProvider* provider = ManagerProvider::Instance();
  if (!provider) return nullptr;
  const LevelManager* levels = provider->GetLevelManager();
  if (!levels || !levels->IsPlaying()) return nullptr;
  MainCharBase* character = provider->GetMainChar();
  HealthSystem* health = character ? character->GetComponent<HealthSystem>() : nullptr;
  // Health above 0 is not enough: a character whose death is pending counts as dying already and
  // is left alone.
  return health && health->currentHealth > 0 && !health->IsDeathPending() ? health : nullptr;
}
