#include "ui/view_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/single_instance.h"
#include "widgets/audio_manager.h"

namespace {
SingleInstance<ViewManager> liveInstance;
}  // namespace

ViewManager* ViewManager::instance() { return liveInstance.Get(); }

void ViewManager::Awake() { liveInstance.Claim(this); }

void ViewManager::OnDestroy() { liveInstance.Release(this); }

void ViewManager::Start() {
  if (instance() != this) return;
  ViewController* controller = viewController.Get();
  if (controller) controller->ShowStartingView();
  if (controller) mergeView = controller->GetView<MergeView>();
  energyManager = EnergyManager::Instance();

  if (MergeView* view = mergeView.Get()) {
    view->RecycleEvent.Add(this, &ViewManager::RecycleHandler);
    // Before the first calculation the character has only its base stats.
    if (const MainMenuCharacterSetup* setup = characterSetup.Get())
      view->SetStatFields(setup->GetModifiedStats() ? *setup->GetModifiedStats() : setup->baseStats);
  }

  if (MergeBoard* board = mergeBoard.Get()) {
    board->boardFullEvent.Add(this, &ViewManager::BoardFullHandler);
    board->generatorCooldownEvent.Add(this, &ViewManager::GeneratorCooldownHandler);
  }
  if (EnergyManager* energy = energyManager.Get()) {
    energy->notEnoughEnergyEvent.Add(this, &ViewManager::NotEnoughEnergyHandler);
    energy->energyUsedEvent.Add(this, &ViewManager::EnergyUsedHandler);
    energy->energyUpdatedEvent.Add(this, &ViewManager::UpdateEnergy);
    energy->timerUpdatedEvent.Add(this, &ViewManager::UpdateTimer);
    // A full store raises nothing until it is spent, so the view starts from what it holds now.
    UpdateEnergy(energy->totalEnergy(), EnergyManager::kUpdateDuration);
    UpdateTimer(energy->CountdownText());
  }
  if (MergeInput* input = mergeInput.Get()) input->selectedItemEvent.Add(this, &ViewManager::SelectedItemHandler);
  if (MainMenuCharacterSetup* setup = characterSetup.Get())
    setup->StatsChangedEvent.Add(this, &ViewManager::UpdateStatFields);
}

MergeView* ViewManager::GetMergeView() {
  if (!mergeView)
    if (ViewController* controller = viewController.Get()) mergeView = controller->GetView<MergeView>();
  return mergeView.Get();
}

void ViewManager::RecycleHandler() {
  if (MergeSystem* system = mergeSystem.Get()) system->RecycleSelectedItem();
}

void ViewManager::UpdateStatFields() {
  const MainMenuCharacterSetup* setup = characterSetup.Get();
  MergeView* view = GetMergeView();
  if (setup && view && setup->GetModifiedStats()) view->UpdateStatFields(*setup->GetModifiedStats());
}

void ViewManager::UpdateEnergy(int amount, float duration) {
  if (MergeView* view = GetMergeView()) view->UpdateEnergy(amount, duration);
}

void ViewManager::UpdateTimer(const std::string& timer) {
  if (MergeView* view = GetMergeView()) view->UpdateTimer(timer);
}

void ViewManager::SelectedItemHandler(MergeItem* item) {
  if (MergeView* view = GetMergeView()) view->UpdateInfoPanel(item);
}

void ViewManager::EnergyUsedHandler() {
  if (MergeView* view = GetMergeView()) view->BounceEnergy();
}

void ViewManager::NotEnoughEnergyHandler() {
  if (MergeView* view = GetMergeView()) view->BounceEnergy();
  WarnCantGenerate(kNotEnoughEnergyText);
}

void ViewManager::BoardFullHandler() { WarnCantGenerate(kBoardFullText); }

void ViewManager::GeneratorCooldownHandler() { WarnCantGenerate(kOnCooldownText); }

void ViewManager::WarnCantGenerate(const std::string& text) {
  if (MergeView* view = GetMergeView()) view->DisplayWarningMessage(text);
  // A scene without its audio service still shows the warning.
  if (AudioManager* audio = AudioManager::instance()) audio->Play(kCantGenerateSound);
}
