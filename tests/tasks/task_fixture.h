#pragma once
// The merge mode put together in code: the test board of board_fixture.h with its input,
// energy store and an entry-less audio service (every sound played shows in the log as
// "the sound <name> doesnot exist!"), the task system over a small task catalogue, the
// task strip with its card template, the coordinator, the stats calculation and, when
// asked for, a stand-in level manager.
//
// Catalogue items: "Gem" 1-3, "Rock" 1 (recycles for 3 energy), "Chest" 1 (a chest).
// Tasks: 1 wants Gem 2 (+10 health), 2 wants Gem 2 and Rock 1 (+2 melee damage), 3 wants
// Gem 3 (+2 ammo), 4 wants Rock 1 (a reward without a stat), 5 wants three Gem 1 (health
// x2, applied after the additions). Cards are 300 x 150 in an area at (540, 1300); each
// card's requirement area is 100 high.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/recording_services.h"
#include "catalogue/stat_reward.h"
#include "merge/board_fixture.h"
#include "merge/energy_manager.h"
#include "merge/merge_input.h"
#include "merge/merge_item_limited_generator.h"
#include "platform/io/save_change.h"
#include "platform/ui/event_system.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/text.h"
#include "tasks/level_manager_base.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "tasks/merge_task_board.h"
#include "tasks/merge_task_card.h"
#include "tasks/merge_task_req_item.h"
#include "tasks/merge_task_system.h"
#include "widgets/audio_manager.h"

namespace task_test {

using namespace board_test;

inline constexpr int kSceneIndex = 4;
inline constexpr float kCardWidth = 300;
inline constexpr float kCardHeight = 150;
inline constexpr float kReqAreaHeight = 100;
inline const Vec2 kCardsAreaCentre{540, 1300};
inline constexpr int kRockRecycleAmount = 3;
inline constexpr int kMaxEnergy = 10;

/// Stands in for the battle's level manager: a won level's rewards, and the stats it got.
class StandInLevelManager : public LevelManagerBase {
 public:
  std::vector<std::shared_ptr<const MergeItemBase>> rewardItems;
  std::vector<Chest> chests;
  /// charStats as of each UpdateCharStats.
  std::vector<std::shared_ptr<const CharacterStats>> statsReceived;

  void UpdateCharStats() override { statsReceived.push_back(charStats); }
  std::vector<std::shared_ptr<const MergeItemBase>> GetItemRewards() const override { return rewardItems; }
  std::vector<Chest> GetChestRewards() const override { return chests; }
};

inline std::shared_ptr<const RewardSO> StatRewardOf(const std::string& name, StatModifier modifier) {
  auto reward = std::make_shared<StatReward>();
  reward->rewardName = name;
  reward->rewardText = name + " text";
  reward->rewardIcon = "❤️";
  reward->statModifier = std::move(modifier);
  return reward;
}

inline std::shared_ptr<const MergeDatabase> TaskDatabase(int taskCount = 5) {
  MergeItemDatabase items;
  items.unitList.push_back(Chain("Gem", {Entry("Gem", 1, "Resource", "🔹"), Entry("Gem", 2, "Resource", "🔷"),
                                         Entry("Gem", 3, "Resource", "💎")}));
  auto rock = Entry("Rock", 1, "Resource", "🪨");
  rock->isRecyclable = true;
  rock->recycleAmount = kRockRecycleAmount;
  items.unitList.push_back(Chain("Rock", {rock}));
  auto chest = Entry("Chest", 1, "Chest", "🎁");
  chest->components.push_back(std::make_shared<MergeItemLimitedGeneratorBase>());
  items.unitList.push_back(Chain("Chest", {chest}));

  auto gem = [&](int level) -> std::shared_ptr<const MergeItemBase> { return items.unitList[0].list[level - 1]; };
  std::shared_ptr<const MergeItemBase> rockEntry = rock;
  auto plain = std::make_shared<RewardSO>();
  plain->rewardName = "Trophy";
  plain->rewardText = "A trophy";
  plain->rewardIcon = "🏆";
  const std::vector<std::shared_ptr<const MergeTaskSO>> all = {
      std::make_shared<MergeTaskSO>(1, ItemRequirement{{gem(2)}}, StatRewardOf("Vigour", {"Health", "Add", 10, 0})),
      std::make_shared<MergeTaskSO>(2, ItemRequirement{{gem(2), rockEntry}},
                                    StatRewardOf("Edge", {"MeleeDamage", "Add", 2, 0})),
      std::make_shared<MergeTaskSO>(3, ItemRequirement{{gem(3)}}, StatRewardOf("Clip", {"Ammo", "Add", 2, 0})),
      std::make_shared<MergeTaskSO>(4, ItemRequirement{{rockEntry}}, plain),
      std::make_shared<MergeTaskSO>(5, ItemRequirement{{gem(1), gem(1), gem(1)}},
                                    StatRewardOf("Giant", {"Health", "Multiply", 2, 1})),
  };
  MergeTaskDatabase tasks;
  tasks.unitList.assign(all.begin(), all.begin() + taskCount);
  return std::make_shared<MergeDatabase>(std::move(items), std::move(tasks));
}

/// A requirement icon: background, highlight and picture, with a bounce.
inline Prefab ReqItemTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("ReqItem", parent);
    root->AddComponent<RectTransform>()->size = {10, 10};
    MergeTaskReqItem* reqItem = root->AddComponent<MergeTaskReqItem>();
    reqItem->bounceFeedback = root->AddComponent<FeedbackPlayer>();
    reqItem->bounceFeedback->effects = {FeedbackEffect::ScalePunch(0.2f, 0.25f)};
    reqItem->background = AddImage(scene, "Background", &root->transform(), {10, 10});
    reqItem->highlightedImage = AddImage(scene, "Highlighted", &root->transform(), {10, 10});
    reqItem->icon = AddImage(scene, "Icon", &root->transform(), {8, 8});
    return root;
  }};
}

/// A card: reward icon and text, the requirement area and the "Complete" button below it.
inline Prefab CardTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject("Card", parent);
    root->AddComponent<RectTransform>()->size = {kCardWidth, kCardHeight};
    MergeTaskCard* card = root->AddComponent<MergeTaskCard>();
    card->background = root->AddComponent<Image>();
    card->icon = AddImage(scene, "RewardIcon", &root->transform(), {40, 40});
    GameObject* label = scene.CreateObject("RewardLabel", &root->transform());
    label->AddComponent<RectTransform>()->size = {200, 40};
    card->rewardLabel = label->AddComponent<Text>();
    GameObject* area = scene.CreateObject("ReqItems", &root->transform());
    area->AddComponent<RectTransform>()->size = {280, kReqAreaHeight};
    card->reqItemArea = area->GetComponent<RectTransform>();
    card->reqItemTemplate = ReqItemTemplate();
    Image* button = AddImage(scene, "Complete", &root->transform(), {200, 30});
    button->gameObject().transform().localPosition = {0, 55, 0};
    card->completeTaskButton = button->gameObject().AddComponent<CustomButton>();
    return root;
  }};
}

struct Built {
  BuiltBoard board;
  MergeInput* input = nullptr;
  EnergyManager* energy = nullptr;
  MergeTaskBoard* taskBoard = nullptr;
  MergeTaskSystem* taskSystem = nullptr;
  MergeSystem* coordinator = nullptr;
  MainMenuCharacterSetup* characterSetup = nullptr;
  StandInLevelManager* levelManager = nullptr;
};

inline CharacterStats BaseStats() { return {100, 5, 6, 10, 5, 1}; }

/// Copies every file of `from` into `to`, as a snapshot of a data folder.
inline void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(from))
    if (file.is_regular_file())
      std::filesystem::copy_file(file.path(), to / file.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
}

/// Builds the merge mode as the scene builder does; Launch() starts the game afresh over
/// the same data folder, as a new start would.
struct TaskHarness : Harness {
  BoardContent content;
  std::shared_ptr<const MergeDatabase> db;
  bool withLevelManager = false;
  Built built;
  RecordingServices services;
  int rewardsAdded = 0;
  int statsChanged = 0;

  explicit TaskHarness(BoardContent boardContent, int taskCount = 5)
      : content(std::move(boardContent)), db(TaskDatabase(taskCount)) {
    services.Install(engine.services());
    engine.scenes().Register(kSceneIndex, "Tasks", [this](Scene& scene) { Build(scene); });
  }

  void Build(Scene& scene) {
    built = Built{};
    built.board = BuildBoard(scene, content, db);
    Scene::BuildScope build(scene);
    built.input = scene.CreateObject("MergeInput")->AddComponent<MergeInput>();
    built.input->mergeDatabase = db;
    built.energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
    built.energy->maxEnergy = kMaxEnergy;
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    if (withLevelManager) built.levelManager = scene.CreateObject("LevelManager")->AddComponent<StandInLevelManager>();

    GameObject* boardObject = scene.CreateObject("TaskBoard");
    GameObject* area = scene.CreateObject("TaskCards", &boardObject->transform());
    area->transform().localPosition = {kCardsAreaCentre.x, kCardsAreaCentre.y, 0};
    area->AddComponent<RectTransform>()->size = {1000, kCardHeight};
    built.taskBoard = boardObject->AddComponent<MergeTaskBoard>();
    built.taskBoard->taskCardsArea = area;
    built.taskBoard->taskCardTemplate = CardTemplate();

    built.taskSystem = scene.CreateObject("TaskSystem")->AddComponent<MergeTaskSystem>();
    built.taskSystem->taskBoard = built.taskBoard;
    built.taskSystem->mergeDatabase = db;

    built.coordinator = scene.CreateObject("MergeSystem")->AddComponent<MergeSystem>();
    built.coordinator->board = built.board.board;
    built.coordinator->taskSystem = built.taskSystem;
    built.coordinator->mergeInput = built.input;
    built.coordinator->energyManager = built.energy;
    built.coordinator->RewardAddedEvent.Subscribe([this] { ++rewardsAdded; });

    built.characterSetup = scene.CreateObject("CharacterSetup")->AddComponent<MainMenuCharacterSetup>();
    built.characterSetup->mergeSystem = built.coordinator;
    built.characterSetup->baseStats = BaseStats();
    built.characterSetup->StatsChangedEvent.Subscribe([this] { ++statsChanged; });
  }

  /// Starts the game and runs its first frame (board, tasks and stats loaded), finishing
  /// first what a crash left unsaved, as the game's start does.
  Built& Launch() {
    SaveChange::FinishInterrupted(storage);
    engine.scenes().LoadNow(kSceneIndex);
    Step();
    return built;
  }
  /// The files of `folder`, copied in before this game's first Launch, as if it were the next
  /// start over that folder (the stored settings were read when this harness was made).
  void TakeOverSavesFrom(const std::filesystem::path& folder) { CopyFiles(folder, dir.path); }

  MergeBoard& board() { return *built.board.board; }
  MergeTaskSystem& tasks() { return *built.taskSystem; }
  MergeSystem& coordinator() { return *built.coordinator; }
  Tile* At(int row, int col) { return built.board.At(row, col); }
  MergeItem* ItemAt(int row, int col) { return At(row, col)->GetItemInTile(); }
  /// "chain level" of the item on a cell, or "" when it is empty.
  std::string ItemOn(int row, int col) { return board_test::ItemOn(At(row, col)); }

  /// The card object of that name ("TaskCard_0" ...), shown or not.
  MergeTaskCard* Card(int index) {
    for (const Ref<MergeTaskCard>& card : built.taskBoard->mergeTaskCards)
      if (card && card->gameObject().name == "TaskCard_" + std::to_string(index)) return card.Get();
    return nullptr;
  }
  bool CardShown(int index) {
    MergeTaskCard* card = Card(index);
    return card && card->gameObject().activeInHierarchy();
  }
  bool CompleteShown(int index) {
    MergeTaskCard* card = Card(index);
    return card && card->completeTaskButton->gameObject().activeInHierarchy();
  }
  /// Presses and releases the card's complete button with the pointer.
  void PressComplete(int index) {
    std::optional<Vec2> centre = CentreOfNamedObject(scene(), "TaskCard_" + std::to_string(index) + "/Complete");
    ASSERT_TRUE(centre) << "no shown complete button on card " << index;
    Press(*centre);
    Step();
    Release(*centre);
    Step();
  }
  /// Lets the taken items land on their card.
  void LetItemsLand() { StepSeconds(0.4); }

  /// Slot key to catalogue ID, in slot order.
  std::vector<std::pair<int, int>> Offer() {
    std::vector<std::pair<int, int>> offer;
    for (const auto& [key, task] : tasks().GetActiveTasks()) offer.emplace_back(key, task.taskSO->ID);
    return offer;
  }
  std::vector<bool> Flags(int slot) { return tasks().GetActiveTasks().at(slot).fulfilledReqs; }
  bool Highlighted(int row, int col) { return At(row, col)->highlightedImage->gameObject().activeSelf(); }
};

/// An open 3 x 3 board with `items` on it.
inline BoardContent BoardWith(std::vector<ItemToAddToBoard> items) {
  BoardContent content = OpenBoard(3, 3);
  content.boardItems = std::move(items);
  return content;
}

inline std::string Played(const std::string& sound) { return "the sound " + sound + " doesnot exist!"; }

}  // namespace task_test
