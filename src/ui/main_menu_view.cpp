/*
 * Keeps the menu in step with the stored progress and the energy store. Show picks the buttons
 * from the settings, CheckPlay sets playActive together with the button's alpha, and Play acts on
 * that flag. Play does not ask the energy store again whether the amount suffices, so the flag
 * must be refreshed whenever the energy changes, which UpdateEnergy does. The level comes from two
 * places: Show reads the stored value, while Play and the attribution events ask the battle's
 * level manager.
 */
#include "ui/main_menu_view.h"

#include <cmath>

#include "analytics/attribution_milestones.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "merge/energy_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/number_format.h"
#include "platform/io/settings.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/tween.h"
#include "tasks/merge_system.h"
#include "widgets/audio_manager.h"

namespace {

// settings.json can be edited by hand: a stored level that is not a number or is out of
// range must not reach the integer conversion.
int TruncatedLevel(float stored) {
  // fmin and fmax ignore a NaN operand, so without this test a NaN would come out below as the
  // upper limit instead of 0.
  if (std::isnan(stored)) return 0;
  const float limit = static_cast<float>(LevelManager::kMaxStoredLevel);
  // Within the limits the cast cuts toward zero: 2.9 counts as level 2, and 0.9 is still level 0.
  return static_cast<int>(std::fmax(-limit, std::fmin(stored, limit)));
}

void ShowValue(Ref<Text>& label, const std::string& value) {
  Text* text = label.Get();
  // A label that is not wired is skipped; the others still get their values.
  if (!text) return;
  text->text = value;
  text->gameObject().SetActive(true);
}

}  // namespace

void MainMenuView::Initialize() {
  if (CustomButton* button = playButton.Get()) button->onPointerUpEvent.Add(this, &MainMenuView::Play);
  if (CustomButton* button = gearButton.Get()) button->onPointerUpEvent.Add(this, &MainMenuView::GoToGear);
  if (CustomButton* button = settingsButton.Get()) button->onPointerUpEvent.Add(this, &MainMenuView::GoToSettings);
  // Until this check or a first UpdateEnergy runs, playActive keeps its initial value of true.
  Invoke(&MainMenuView::CheckPlay, kCheckPlayDelay);
}

void MainMenuView::Show() {
  const Settings& settings = engine().settings();
  const int level = TruncatedLevel(settings.GetFloat(LevelManager::kCurrentLevelKey, 0));
  const int tutorial = settings.GetInt(MergeSystem::kMergeTutorialKey, 0);
  Log::Info("CurrentLevel: " + std::to_string(level));
  // At least one of the two is shown: level 0 gives play alone, level 3 with the tutorial open
  // gives gear alone, and level 3 with the tutorial value at 1 gives both.
  const bool playShown = level <= 0 || tutorial == 1;
  const bool gearShown = level > 0;
  if (CustomButton* button = playButton.Get()) button->SetEnabled(playShown);
  if (CustomButton* button = gearButton.Get()) button->SetEnabled(gearShown);
  if (Image* fade = fadePanel.Get()) Tween::FadeAlpha(*fade, kFadeFromAlpha, 0, kFadeSeconds);
  gameObject().SetActive(true);
}

void MainMenuView::Play() {
  if (!playActive) return;
  PlayButtonEvent.Raise();
  if (AudioManager* audio = AudioManager::instance()) audio->Play(kBattleMusic);
  EnergyManager* energy = EnergyManager::Instance();
  // CurrentLevel also gives 0 when there is no level manager, so nothing is spent in that case
  // either.
  if (energy && CurrentLevel() != 0) energy->UseEnergy(energy->energyUsagePerLevel);
  AddAttributionEvents();
}

void MainMenuView::AddAttributionEvents() {
  if (const auto milestone = AttributionMilestones::ForLevelStart(CurrentLevel()))
    AttributionMilestones::Send(engine().services(), *milestone);
}

void MainMenuView::CheckPlay() {
  // Without an energy store there is nothing to pay a level with; the state stays.
  const EnergyManager* energy = EnergyManager::Instance();
  if (!energy) return;
  if (energy->HasSufficientEnergy(energy->energyUsagePerLevel))
    ActivatePlay();
  else
    DeactivatePlay();
}

void MainMenuView::ActivatePlay() {
  playActive = true;
  SetPlayAlpha(kActiveAlpha);
}

void MainMenuView::DeactivatePlay() {
  playActive = false;
  // The alpha only changes the look; it is the flag that makes Play return early, so the two must
  // change together.
  SetPlayAlpha(kDimmedAlpha);
}

void MainMenuView::SetPlayAlpha(float alpha) {
  if (CustomButton* button = playButton.Get())
    if (CanvasGroup* group = button->GetComponent<CanvasGroup>()) group->alpha = alpha;
}

void MainMenuView::GoToGear() { GearButtonEvent.Raise(); }

void MainMenuView::GoToSettings() { SettingsButtonEvent.Raise(); }

void MainMenuView::UpdateEnergy(int amount, float /*duration*/) {
  if (Text* label = energyAmountTxt.Get()) label->text = std::to_string(amount);
  // A new amount can cross the cost of a level in either direction, so the button is allowed or
  // dimmed again here.
  CheckPlay();
}

void MainMenuView::UpdateTimer(const std::string& timer) {
  if (Text* label = energyTimerTxt.Get()) label->text = timer;
}

void MainMenuView::UpdateMeleeDamage(float amount) { ShowValue(meleeAttackUpdate, NumberFormat::Shortest(amount)); }

void MainMenuView::UpdateRangeDamage(float amount) { ShowValue(rangeAttackUpdate, NumberFormat::Shortest(amount)); }

void MainMenuView::UpdateMaxHP(float amount) { ShowValue(maxHPUpdate, NumberFormat::Shortest(amount)); }

void MainMenuView::UpdateBlasterCapa(int amount) { ShowValue(blasterCapaUpdate, std::to_string(amount)); }

int MainMenuView::CurrentLevel() const {
  const ManagerProvider* provider = ManagerProvider::Instance();
  const LevelManager* levels = provider ? provider->GetLevelManager() : nullptr;
  return levels ? levels->currentLevel : 0;
}
