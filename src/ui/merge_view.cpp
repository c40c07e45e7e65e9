/*
 * Passes the board screen's input out as events and incoming values on to its labels and panels.
 * The energy label joins two pieces of state: energy_ holds the full total as soon as it is told,
 * and gainInFlight_ is the part held back until the "+N" lands. ShowEnergyAmount combines them, so
 * a change to either has to be followed by a call to it.
 */
#include "ui/merge_view.h"

#include "platform/core/game_object.h"

void MergeView::Initialize() {
  if (CustomButton* button = mainMenuButton.Get()) button->onPointerDownEvent.Add(this, &MergeView::MainMenuButton);
  if (InfoPanel* panel = infoPanel.Get()) panel->RecycleEvent.Add(this, &MergeView::RecycleHandler);
  if (Flight* flight = energyGainFlight.Get()) flight->arrivedEvent.Add(this, &MergeView::EnergyGainArrived);
}

void MergeView::Show() {
  gameObject().SetActive(true);
  ShowEnergyAmount();  // a gain that was flying when the view was left is counted in
  if (WarningMessage* warning = warningMessage.Get()) warning->SetActive(false);
}

void MergeView::MainMenuButton() { MainMenuButtonEvent.Raise(); }

void MergeView::RecycleHandler() { RecycleEvent.Raise(); }

void MergeView::SetStatFields(const CharacterStats& stats) {
  if (StatPanel* panel = statPanel.Get()) panel->SetStats(stats);
}

void MergeView::UpdateStatFields(const CharacterStats& stats) {
  if (StatPanel* panel = statPanel.Get()) panel->ChangeStats(stats);
}

void MergeView::UpdateEnergy(int amount, float /*duration*/) {
  energy_ = amount;
  ShowEnergyAmount();
}

void MergeView::ShowEnergyAmount() {
  // A gain still on its way to the pill is not counted in yet.
  const Flight* flight = energyGainFlight.Get();
  const int arriving = flight && flight->IsFlying() ? gainInFlight_ : 0;
  // With a total of 50 and a gain of 5 in flight the label reads 45, and 50 after the arrival.
  if (Text* label = energyAmountTxt.Get()) label->text = std::to_string(energy_ - arriving);
}

void MergeView::UpdateTimer(const std::string& timer) {
  if (Text* label = energyTimerTxt.Get()) label->text = timer;
}

void MergeView::BounceEnergy() {
  FeedbackPlayer* bounce = energyBounceFeedback.Get();
  if (!bounce) return;
  // Rewinds first, so that a bounce still running starts over.
  bounce->Reset();
  bounce->Play();
}

void MergeView::ShowEnergyGain(int amount, Vec2 from) {
  Flight* flight = energyGainFlight.Get();
  const RectTransform* target = energyPill.Get();
  // Leaves before gainInFlight_ changes, so a gain that cannot fly is not held back from the
  // label.
  if (!flight || !target || !gameObject().activeInHierarchy()) return;
  // A gain of 3 while "+5" is flying makes "+8"; after a landing the old sum is dropped and
  // counting starts afresh.
  gainInFlight_ = flight->IsFlying() ? gainInFlight_ + amount : amount;
  if (Text* label = energyGainLabel.Get()) label->text = "+" + std::to_string(gainInFlight_);
  flight->Launch(from, target->Centre());
  ShowEnergyAmount();
}

void MergeView::EnergyGainArrived() {
  // Counts on IsFlying being false by the time the arrival is raised; otherwise the gain would
  // still be subtracted.
  ShowEnergyAmount();
  BounceEnergy();
}

void MergeView::UpdateInfoPanel(const MergeItem* item) {
  if (InfoPanel* panel = infoPanel.Get()) panel->UpdatePanel(item);
}

void MergeView::DisplayWarningMessage(const std::string& text) {
  if (WarningMessage* warning = warningMessage.Get()) warning->DisplayMessage(text);
}
