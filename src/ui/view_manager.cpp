/*
 * Listens to the views, the merge board, the energy store and the level, and answers by changing
 * the shown view, refreshing what the views display and storing choices. Start sets the order: it
 * shows the first view, fills the references, and only then subscribes, because ConnectViews and
 * ConnectMergeMode skip a reference that is still empty. It needs the view controller to have
 * prepared its views by then. Handlers that open a view go through ShowRemembered, which keeps the
 * way back for GoToLastView.
 */
#include "ui/view_manager.h"

#include "battle/manager_provider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/single_instance.h"
#include "platform/io/settings.h"
#include "widgets/audio_manager.h"

namespace {
SingleInstance<ViewManager> liveInstance;

constexpr const char* kMergeMusic = "MergeBackground";
constexpr const char* kToMergeBoardSound = "ToMergeBoard";
}  // namespace

ViewManager* ViewManager::instance() { return liveInstance.Get(); }

void ViewManager::Awake() {
  if (!liveInstance.Claim(this)) return;
  // This is subscribed ahead of the rest. While inGameView is still empty the handler does
  // nothing, and Start refreshes the bar at its end.
  if (LevelManager* levels = levelManager.Get()) levels->OnEnemyDeath.Add(this, &ViewManager::UpdateProgressBar);
}

void ViewManager::OnDestroy() { liveInstance.Release(this); }

void ViewManager::Start() {
  // A hub that lost the claim in Awake stops here; if it subscribed as well, each button would be
  // answered twice.
  if (instance() != this) return;
  ViewController* controller = viewController.Get();
  if (controller) controller->ShowStartingView();

  // A game manager of another type leaves the reference empty, and the outcome buttons then only
  // navigate.
  if (ManagerProvider* provider = ManagerProvider::Instance())
    gameManager = dynamic_cast<GameManager*>(provider->GetGM());
  if (controller) {
    mainMenuView = controller->GetView<MainMenuView>();
    mergeView = controller->GetView<MergeView>();
    inGameView = controller->GetView<InGameView>();
    settingsView = controller->GetView<SettingsView>();
    successScreen = controller->GetView<SuccessScreen>();
    failScreen = controller->GetView<FailScreen>();
  }
  // This has to precede ConnectMergeMode, which subscribes to the energy store and reads its
  // starting values only if it is set.
  energyManager = EnergyManager::Instance();

  ConnectViews();
  ConnectMergeMode();
  ApplyStoredAudioChoices();
  UpdateProgressBar();
}

void ViewManager::ConnectViews() {
  if (MainMenuView* menu = mainMenuView.Get()) {
    menu->PlayButtonEvent.Add(this, &ViewManager::StartGame);
    menu->GearButtonEvent.Add(this, &ViewManager::GoToMergeView);
    menu->SettingsButtonEvent.Add(this, &ViewManager::GoToSettingsView);
  }
  if (InGameView* battle = inGameView.Get()) battle->SettingsButtonEvent.Add(this, &ViewManager::GoToSettingsView);
  if (MergeView* merge = mergeView.Get()) {
    merge->MainMenuButtonEvent.Add(this, &ViewManager::GoToMainMenu);
    merge->RecycleEvent.Add(this, &ViewManager::RecycleHandler);
    // Before the first calculation the character has only its base stats.
    if (const MainMenuCharacterSetup* setup = characterSetup.Get())
      merge->SetStatFields(setup->GetModifiedStats() ? *setup->GetModifiedStats() : setup->baseStats);
  }
  if (SuccessScreen* success = successScreen.Get())
    success->SuccessButtonEvent.Add(this, &ViewManager::SuccessButtonOnCLick);
  // The outcome buttons are connected once here, although their screens stay hidden until a level
  // ends.
  if (FailScreen* fail = failScreen.Get()) fail->FailButtonEvent.Add(this, &ViewManager::FailButtonOnClick);
  if (SettingsView* settings = settingsView.Get()) {
    settings->MusicOnEvent.Add(this, &ViewManager::MusicOn);
    settings->MusicOffEvent.Add(this, &ViewManager::MusicOff);
    settings->SoundOnEvent.Add(this, &ViewManager::SoundOn);
    settings->SoundOffEvent.Add(this, &ViewManager::SoundOff);
    settings->NotificationOnEvent.Add(this, &ViewManager::NotificationOn);
    settings->NotificationOffEvent.Add(this, &ViewManager::NotificationOff);
    settings->BackToLastViewEvent.Add(this, &ViewManager::GoToLastView);
  }
}

void ViewManager::ConnectMergeMode() {
  if (MergeBoard* board = mergeBoard.Get()) {
    board->boardFullEvent.Add(this, &ViewManager::BoardFullHandler);
    board->generatorCooldownEvent.Add(this, &ViewManager::GeneratorCooldownHandler);
  }
  if (EnergyManager* energy = energyManager.Get()) {
    energy->notEnoughEnergyEvent.Add(this, &ViewManager::NotEnoughEnergyHandler);
    energy->energyUsedEvent.Add(this, &ViewManager::EnergyUsedHandler);
    energy->energyUpdatedEvent.Add(this, &ViewManager::UpdateEnergy);
    energy->timerUpdatedEvent.Add(this, &ViewManager::UpdateTimer);
    // A full store raises nothing until it is spent, so the views start from what it holds now.
    UpdateEnergy(energy->totalEnergy(), EnergyManager::kUpdateDuration);
    UpdateTimer(energy->CountdownText());
  }
  if (MergeInput* input = mergeInput.Get()) input->selectedItemEvent.Add(this, &ViewManager::SelectedItemHandler);
  if (MainMenuCharacterSetup* setup = characterSetup.Get())
    setup->StatsChangedEvent.Add(this, &ViewManager::UpdateStatFields);
}

void ViewManager::ApplyStoredAudioChoices() {
  // The settings view restores its switches before the hub listens, so the audio service
  // would otherwise play what the switches show as off.
  AudioManager* audio = AudioManager::instance();
  const Settings& settings = engine().settings();
  if (!audio) return;
  // The key is checked first, so a choice that was never stored is not taken for a stored 0.
  // Notifications need no such step, as their choice is only stored by this hub and reaches no
  // service from here.
  if (settings.HasKey(SettingsView::kMusicKey) && settings.GetInt(SettingsView::kMusicKey) == 0) audio->DisableMusics();
  if (settings.HasKey(SettingsView::kSoundKey) && settings.GetInt(SettingsView::kSoundKey) == 0) audio->DisableSounds();
}

MainMenuView* ViewManager::GetMainMenuView() {
  // The character's stats can be reported before Start has filled the field, so it is looked up on
  // demand and kept. If the controller has no such view, the field stays empty and the next call
  // looks again.
  if (!mainMenuView)
    if (ViewController* controller = viewController.Get()) mainMenuView = controller->GetView<MainMenuView>();
  return mainMenuView.Get();
}

MergeView* ViewManager::GetMergeView() {
  if (!mergeView)
    if (ViewController* controller = viewController.Get()) mergeView = controller->GetView<MergeView>();
  return mergeView.Get();
}

void ViewManager::ShowRemembered(View* view) {
  ViewController* controller = viewController.Get();
  // A null view is refused here because the controller would hide the current view and put nothing
  // in its place.
  if (controller && view) controller->Show(view, true);
}

void ViewManager::StartGame() {
  // The battle view and its bar are up before the level starts, so whatever happens at the start
  // of play already has its screen.
  ShowRemembered(inGameView.Get());
  EnableProgressBar();
  UpdateProgressBar();
  if (LevelManager* levels = levelManager.Get()) levels->StartLevel();
}

void ViewManager::GoToMergeView() {
  const MergeSystem* system = mergeSystem.Get();
  // Any value other than 1 counts as unfinished, and so does a scene without a merge system. The
  // tutorial is a scene of its own, so no view is shown and no music started on this path.
  if (!system || system->tutorialCompleted != 1) {
    engine().scenes().Load(kMergeTutorialScene);
    return;
  }
  ShowRemembered(GetMergeView());
  if (AudioManager* audio = AudioManager::instance()) {
    audio->Play(kMergeMusic);
    audio->Play(kToMergeBoardSound);
  }
}

void ViewManager::GoToMainMenu() {
  MainMenuView* menu = GetMainMenuView();
  // Play is checked while the menu is still hidden, so the menu does not appear in its earlier
  // state.
  if (menu) menu->CheckPlay();
  ShowRemembered(menu);
  if (AudioManager* audio = AudioManager::instance()) audio->Pause(kMergeMusic);
  // The board is saved each time the menu is reached through here, from the outcome screens as
  // well as from the merge view. Coming back from the settings goes through GoToLastView and saves
  // nothing.
  if (MergeBoard* board = mergeBoard.Get()) board->SaveBoard();
}

void ViewManager::GoToSettingsView() {
  // The view left is hidden but goes onto the controller's history, which is what GoToLastView
  // pops.
  ShowRemembered(settingsView.Get());
}

void ViewManager::GoToLastView() {
  if (ViewController* controller = viewController.Get()) controller->ShowLast();
}

void ViewManager::GoToSuccessScreen() {
  ShowRemembered(successScreen.Get());
  const LevelManager* levels = levelManager.Get();
  const Level* level = levels ? levels->GetLevel() : nullptr;
  // The rewards are read from the level that is still loaded, so this must run before the claim
  // builds the next one. Without a level SetRewards is not called and the panel keeps the boxes it
  // had.
  if (SuccessScreen* success = successScreen.Get(); success && level) success->SetRewards(level->GetRewards());
}

void ViewManager::GoToFailScreen() {
  LevelManager* levels = levelManager.Get();
  if (levels) levels->DestroyRemainedEnemies();
  // Progress is a fraction and the screen is given a percentage: 0.5 becomes 50. The text is set
  // before the screen appears, so the previous attempt's figure is not seen.
  if (FailScreen* fail = failScreen.Get(); fail && levels) fail->SetFailText(levels->GetProgress() * 100);
  ShowRemembered(failScreen.Get());
}

void ViewManager::SuccessButtonOnCLick() {
  // The next level is built first, so the play check in GoToMainMenu runs with that level in
  // place. FailButtonOnClick uses the opposite order: the menu is up before the same level is
  // built again.
  if (GameManager* game = gameManager.Get()) game->SuccessButtonClick();
  GoToMainMenu();
}

void ViewManager::FailButtonOnClick() {
  GoToMainMenu();
  if (GameManager* game = gameManager.Get()) game->FailButtonClick();
}

// Reads the level manager afresh and keeps no count of its own, so it can be called at any time
// and as often as needed. With 3 kills of a target of 12 the bar gets 0.25 and the text gets 3 and
// 12.
void ViewManager::UpdateProgressBar() {
  InGameView* battle = inGameView.Get();
  const LevelManager* levels = levelManager.Get();
  if (!battle || !levels) return;
  battle->SetProgressBarAmount(levels->GetProgress());
  battle->SetProgressBarText(levels->GetTotalDeadEnemy(), levels->GetMaxDeadEnemy());
}

void ViewManager::EnableProgressBar() {
  if (InGameView* battle = inGameView.Get()) battle->EnableProgressBar();
}

void ViewManager::DisableProgressBar() {
  if (InGameView* battle = inGameView.Get()) battle->DisableProgressBar();
}

void ViewManager::UpdateDamageEffectScreen() {
  if (InGameView* battle = inGameView.Get()) battle->UpdateDamage();
}

void ViewManager::UpdateMeleeDamage(float meleeDamage) {
  // Goes through the getter rather than the field, like the three label updates below, because the
  // character may report before Start has run.
  if (MainMenuView* menu = GetMainMenuView()) menu->UpdateMeleeDamage(meleeDamage);
}

void ViewManager::UpdateRangeDamage(float blasterDamage) {
  if (MainMenuView* menu = GetMainMenuView()) menu->UpdateRangeDamage(blasterDamage);
}

void ViewManager::UpdateMaxHP(float maxHealth) {
  if (MainMenuView* menu = GetMainMenuView()) menu->UpdateMaxHP(maxHealth);
}

void ViewManager::UpdateBlasterCapa(int blasterCapacity) {
  if (MainMenuView* menu = GetMainMenuView()) menu->UpdateBlasterCapa(blasterCapacity);
}

void ViewManager::RecycleHandler() {
  if (MergeSystem* system = mergeSystem.Get()) system->RecycleSelectedItem();
}

void ViewManager::UpdateStatFields() {
  const MainMenuCharacterSetup* setup = characterSetup.Get();
  MergeView* view = GetMergeView();
  // Until the first calculation there are no modified stats, and the panel keeps the base stats
  // ConnectViews gave it.
  if (setup && view && setup->GetModifiedStats()) view->UpdateStatFields(*setup->GetModifiedStats());
}

void ViewManager::UpdateEnergy(int amount, float duration) {
  // Both views are updated whichever one is showing, so the hidden one is already right when it
  // opens. UpdateTimer does the same.
  if (MainMenuView* menu = GetMainMenuView()) menu->UpdateEnergy(amount, duration);
  if (MergeView* view = GetMergeView()) view->UpdateEnergy(amount, duration);
}

void ViewManager::UpdateTimer(const std::string& timer) {
  if (MainMenuView* menu = GetMainMenuView()) menu->UpdateTimer(timer);
  if (MergeView* view = GetMergeView()) view->UpdateTimer(timer);
}

void ViewManager::SelectedItemHandler(MergeItem* item) {
  if (MergeView* view = GetMergeView()) view->UpdateInfoPanel(item);
}

void ViewManager::EnergyUsedHandler() {
  // A successful spend only bounces the energy display; a refused one bounces it too and adds the
  // warning.
  if (MergeView* view = GetMergeView()) view->BounceEnergy();
}

void ViewManager::NotEnoughEnergyHandler() {
  if (MergeView* view = GetMergeView()) view->BounceEnergy();
  WarnCantGenerate(kNotEnoughEnergyText);
}

void ViewManager::BoardFullHandler() { WarnCantGenerate(kBoardFullText); }

void ViewManager::GeneratorCooldownHandler() { WarnCantGenerate(kOnCooldownText); }

// The shared end of the three refusals: no energy, a full board and a cooldown differ only in
// their text.
void ViewManager::WarnCantGenerate(const std::string& text) {
  if (MergeView* view = GetMergeView()) view->DisplayWarningMessage(text);
  // A scene without its audio service still shows the warning.
  if (AudioManager* audio = AudioManager::instance()) audio->Play(kCantGenerateSound);
}

void ViewManager::MusicOn() {
  if (AudioManager* audio = AudioManager::instance()) audio->EnableMusics();
  // The choice is stored even without an audio service, so it still holds at the next start. The
  // other music and sound handlers follow the same pattern.
  Store(SettingsView::kMusicKey, true);
}

void ViewManager::MusicOff() {
  if (AudioManager* audio = AudioManager::instance()) audio->DisableMusics();
  Store(SettingsView::kMusicKey, false);
}

void ViewManager::SoundOn() {
  if (AudioManager* audio = AudioManager::instance()) audio->EnableSounds();
  Store(SettingsView::kSoundKey, true);
}

void ViewManager::SoundOff() {
  if (AudioManager* audio = AudioManager::instance()) audio->DisableSounds();
  Store(SettingsView::kSoundKey, false);
}

void ViewManager::NotificationOn() { Store(SettingsView::kNotificationsKey, true); }

void ViewManager::NotificationOff() { Store(SettingsView::kNotificationsKey, false); }

// Choices are written as 1 or 0, and 0 is the value that both SettingsView::StoredOff and
// ApplyStoredAudioChoices read as off. Changing the encoding means changing all three together.
void ViewManager::Store(std::string_view key, bool on) { engine().settings().SetInt(key, on ? 1 : 0); }
