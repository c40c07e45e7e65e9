/*
 * Hands values from outside on to the battle screen's widgets and turns a release of the settings
 * button into a pause followed by an event. Each widget is checked before use, so an unwired one
 * just misses its update. The bar is emptied on Initialize and again on each enabling, so the fill
 * of an earlier level does not show in the next.
 */
#include "ui/in_game_view.h"

#include "battle/manager_provider.h"
#include "platform/core/game_object.h"
#include "platform/io/number_format.h"
#include "platform/ui/tween.h"
#include "ui/game_manager.h"

void InGameView::Initialize() {
  if (CustomButton* button = settingsButton.Get()) button->onPointerUpEvent.Add(this, &InGameView::GoToSettings);
  ResetProgressBarAmount();
}

void InGameView::OnEnable() { ResetProgressBarAmount(); }

void InGameView::ResetProgressBarAmount() {
  if (ProgressBar* bar = progressBar.Get()) bar->DirectlyFillProgressBar(0);
}

void InGameView::SetProgressBarAmount(float amount) {
  if (ProgressBar* bar = progressBar.Get()) bar->FillProgressBar(amount);
}

void InGameView::SetProgressBarText(int count, int maxCount) {
  if (ProgressBar* bar = progressBar.Get()) bar->SetProgressText(count, maxCount);
}

void InGameView::SetCrystalAmount(float amount) {
  if (Text* label = crystalAmountText.Get()) label->text = NumberFormat::Format(amount, kCrystalFormat);
}

void InGameView::GoToSettings() {
  // The cast gives null for a handler of another type; the event below is still raised then, only
  // without a pause.
  if (const ManagerProvider* provider = ManagerProvider::Instance())
    if (GameManager* game = dynamic_cast<GameManager*>(provider->GetGM())) game->PauseGame();
  SettingsButtonEvent.Raise();
}

void InGameView::UpdateDamage() {
  if (Image* overlay = damagePanel.Get()) Tween::FadeAlpha(*overlay, 1, 0, kDamageFadeSeconds);
}

void InGameView::EnableProgressBar() {
  if (ProgressBar* bar = progressBar.Get()) bar->gameObject().SetActive(true);
}

void InGameView::DisableProgressBar() {
  if (ProgressBar* bar = progressBar.Get()) bar->gameObject().SetActive(false);
}
