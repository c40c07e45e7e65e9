/*
 * Runs the view manager against a merge view, energy, board, input, merge system, character set-up
 * and audio, and checks what reaches the screen. The fixture wires them inside one build scope,
 * and a stepped frame then completes the start-up work. Changes enter through the parts, by
 * spending energy, raising a board event, selecting an item or recalculating stats. They are read
 * back from label texts, active flags and whether the bounce or the sound is playing. The hub
 * links the two ends, so tests look at its effects rather than driving it.
 */
#include "ui/view_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/reference_canvas.h"
#include "platform/widgets.h"
#include "widgets/audio_manager.h"

namespace {

// Half a second of constant samples. The tests here only ask whether the source is playing, so the
// waveform has no bearing on them.
std::shared_ptr<const AudioClip> Tone(const std::string& name) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(AudioClip::kSampleRate / 2, 0.5f));
}

// The hub over a merge view and bare merge-mode parts, wired the way the main scene does it:
// the hub first, the view controller last.
class ViewManagerTest : public ::testing::Test {
 protected:
  static constexpr int kMaxEnergy = 10;

  ViewManagerTest() {
    Scene& scene = h.scene();
    // The scope lasts until the constructor returns. That lets the hub be created first although
    // its references are filled in by the last lines; without the scope it would wake with them
    // still unset.
    Scene::BuildScope build(scene);
    hub = scene.CreateObject("ViewManager")->AddComponent<ViewManager>();

    GameObject* root = MakeWidget(scene, "MergeView", ReferenceCanvas::kCentre, ReferenceCanvas::kSize);
    view = root->AddComponent<MergeView>();
    view->energyAmountTxt = MakeWidget(scene, "Amount", {0, -860}, {200, 80}, root)->AddComponent<Text>();
    view->energyTimerTxt = MakeWidget(scene, "Timer", {200, -860}, {200, 80}, root)->AddComponent<Text>();
    bounce = root->AddComponent<FeedbackPlayer>();
    bounce->effects = {FeedbackEffect::ScalePunch(0.2f, 0.3f)};
    view->energyBounceFeedback = bounce;

    GameObject* info = MakeWidget(scene, "InfoPanel", {0, 800}, {1000, 200}, root);
    InfoPanel* panel = info->AddComponent<InfoPanel>();
    panel->primaryDescrLabel = MakeWidget(scene, "Primary", {0, 0}, {600, 80}, info)->AddComponent<Text>();
    panel->recycleButton = MakeWidget(scene, "RecycleButton", {400, 0}, {160, 160}, info)->AddComponent<CustomButton>();
    view->infoPanel = panel;

    GameObject* stats = MakeWidget(scene, "StatPanel", {0, -700}, {600, 120}, root);
    StatField* health = MakeWidget(scene, "Health", {0, 0}, {100, 100}, stats)->AddComponent<StatField>();
    health->statName = "Health";
    health->textField = health->gameObject().AddComponent<Text>();
    StatPanel* statPanel = stats->AddComponent<StatPanel>();
    // HealthShown() reads entry 0, so the health field has to stay first if more fields are added.
    statPanel->statFields.emplace_back(health);
    view->statPanel = statPanel;

    GameObject* warningObject = MakeWidget(scene, "WarningMessage", {0, 0}, {800, 200}, root);
    warning = warningObject->AddComponent<WarningMessage>();
    warning->warningText = MakeWidget(scene, "Text", {0, 0}, {700, 150}, warningObject)->AddComponent<Text>();
    warning->canvasGroup = warningObject->AddComponent<CanvasGroup>();
    warning->duration = 2;
    view->warningMessage = warning;

    energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
    energy->maxEnergy = kMaxEnergy;
    board = scene.CreateObject("MergeBoard")->AddComponent<MergeBoard>();
    input = scene.CreateObject("MergeInput")->AddComponent<MergeInput>();
    system = scene.CreateObject("MergeSystem")->AddComponent<MergeSystem>();
    system->mergeInput = input;
    system->energyManager = energy;
    setup = scene.CreateObject("CharacterSetup")->AddComponent<MainMenuCharacterSetup>();
    setup->baseStats.maxHealth = 120;

    Sound cantGenerate;
    // The warning test pauses the sound by this same tag, so the two strings have to be changed
    // together.
    cantGenerate.tag = "CantGenerate";
    cantGenerate.clip = Tone(cantGenerate.tag);
    audio = scene.CreateObject("Audio")->AddComponent<AudioManager>(std::vector<Sound>{cantGenerate});

    controller = scene.CreateObject("Views")->AddComponent<ViewController>(Ref<View>(view),
                                                                          std::vector<Ref<View>>{view});
    hub->viewController = controller;
    hub->characterSetup = setup;
    hub->mergeInput = input;
    hub->mergeSystem = system;
    hub->mergeBoard = board;
  }

  /// A recyclable item worth `amount` energy, not on any tile.
  MergeItem* MakeItem(int amount) {
    auto entry = std::make_shared<MergeItemBase>();
    entry->mergeItemName = "Gem";
    entry->level = 3;
    entry->isRecyclable = true;
    entry->recycleAmount = amount;
    entry->primaryDescrText = "Gem";
    auto* item = h.scene().CreateObject("Item")->AddComponent<MergeItem>();
    item->SetItemBase(entry);
    return item;
  }
  // Reads the sole entry the fixture supplies, and needs the audio object to be alive with its
  // source set up.
  bool CantGeneratePlaying() const { return audio->sounds[0].source->isPlaying(); }
  std::string HealthShown() const { return view->statPanel->statFields[0]->textField->text; }

  Harness h;
  ViewManager* hub;
  MergeView* view;
  FeedbackPlayer* bounce;
  WarningMessage* warning;
  EnergyManager* energy;
  MergeBoard* board;
  MergeInput* input;
  MergeSystem* system;
  MainMenuCharacterSetup* setup;
  AudioManager* audio;
  ViewController* controller;
};

TEST_F(ViewManagerTest, TheFirstFrameShowsTheMergeViewWithWhatTheStoreHolds) {
  h.Step();
  EXPECT_EQ(ViewManager::instance(), hub);
  EXPECT_EQ(controller->currentView(), view);
  // The fixture never assigns mergeView or energyManager, so the hub must have filled in both by
  // itself by the end of the first frame.
  EXPECT_EQ(hub->mergeView.Get(), view);
  EXPECT_EQ(hub->energyManager.Get(), energy);
  EXPECT_FALSE(warning->gameObject().activeSelf());
  EXPECT_EQ(view->energyAmountTxt->text, std::to_string(kMaxEnergy));
  EXPECT_EQ(view->energyTimerTxt->text, "Full");
  EXPECT_EQ(HealthShown(), "120");
  EXPECT_EQ(view->infoPanel->primaryDescrLabel->text, InfoPanel::primaryDefaultText);
}

TEST_F(ViewManagerTest, SpendingEnergyUpdatesTheAmountAndBouncesIt) {
  h.Step();
  EXPECT_FALSE(bounce->IsPlaying());
  energy->UseEnergy(3);
  h.Step();
  EXPECT_TRUE(bounce->IsPlaying());
  EXPECT_EQ(view->energyAmountTxt->text, std::to_string(kMaxEnergy - 3));
  EXPECT_NE(view->energyTimerTxt->text, "Full");
  EXPECT_FALSE(warning->gameObject().activeSelf()) << "spending is no warning";
}

TEST_F(ViewManagerTest, AGeneratorThatCannotProduceWarnsWithTheCantGenerateSound) {
  // One row for each reason a generator can fail. The lambdas capture the fixture so that a row
  // can raise its own event, and only the energy shortage is expected to bounce the amount.
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* text;
    bool bouncesEnergy;
  };
  const Case cases[] = {
      {"not enough energy", [this] { energy->NotEnoughEnergy(); }, "Not Enough Energy", true},
      {"board full", [this] { board->boardFullEvent.Raise(); }, "Board Full\nRecycle or Merge Items", false},
      {"cooldown", [this] { board->GeneratorOnCooldown(); }, "On Cooldown", false},
  };
  h.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left running. Without this, the sound from one row would
    // satisfy the check of the next, and the bounce from the energy row would break the board full
    // row, which expects none.
    audio->Pause("CantGenerate");
    bounce->Reset();
    // No frame is stepped between this call and the checks, so the message, sound and bounce have
    // to start within the raise itself.
    c.raise();
    EXPECT_TRUE(warning->gameObject().activeInHierarchy());
    EXPECT_EQ(warning->warningText->text, c.text);
    EXPECT_TRUE(CantGeneratePlaying());
    EXPECT_EQ(bounce->IsPlaying(), c.bouncesEnergy);
  }
}

TEST_F(ViewManagerTest, WarningsShowWithoutAnAudioService) {
  h.scene().Destroy(&audio->gameObject());
  h.Step();
  // Stops the test if a service is still present, because a warning shown then would prove nothing
  // about the case without audio.
  ASSERT_EQ(AudioManager::instance(), nullptr);
  board->boardFullEvent.Raise();
  EXPECT_EQ(warning->warningText->text, "Board Full\nRecycle or Merge Items");
}

TEST_F(ViewManagerTest, TheSelectionIsDescribedAndItsRecycleButtonRecyclesIt) {
  h.Step();
  MergeItem* item = MakeItem(4);
  input->SelectItem(item);
  h.Step();
  EXPECT_EQ(view->infoPanel->primaryDescrLabel->text, "Gem");
  ASSERT_TRUE(view->infoPanel->recycleButton->gameObject().activeInHierarchy());

  // Spending first makes room in the store: 10 - 5 leaves 5, and the recycled 4 brings it to 9,
  // still under the maximum of 10. The label has to read the same 9, written as kMaxEnergy - 1,
  // before another frame runs.
  energy->UseEnergy(5);
  view->infoPanel->Recycle();
  EXPECT_EQ(energy->totalEnergy(), kMaxEnergy - 5 + 4);
  EXPECT_EQ(view->energyAmountTxt->text, std::to_string(kMaxEnergy - 1));
  h.Step(2);
  EXPECT_EQ(view->infoPanel->primaryDescrLabel->text, InfoPanel::primaryDefaultText) << "the item is gone";
  EXPECT_FALSE(view->infoPanel->recycleButton->gameObject().activeSelf());
}

TEST_F(ViewManagerTest, NewStatsReachThePanel) {
  h.Step();
  setup->baseStats.maxHealth = 150;
  // The new 150 has to reach the label within this call, since no frame is stepped before the
  // check.
  setup->CalculateStats();
  EXPECT_EQ(HealthShown(), "150");
}

TEST_F(ViewManagerTest, ASecondHubStaysIdle) {
  ViewManager* second = h.scene().CreateObject("SecondHub")->AddComponent<ViewManager>();
  second->viewController = controller;
  second->mergeBoard = board;
  h.Step();
  EXPECT_EQ(ViewManager::instance(), hub);
  // A count of 2 would mean the second hub had subscribed as well, and one event would then be
  // handled twice.
  EXPECT_EQ(board->boardFullEvent.SubscriberCount(), 1);
  EXPECT_EQ(energy->notEnoughEnergyEvent.SubscriberCount(), 1);
}

}  // namespace
