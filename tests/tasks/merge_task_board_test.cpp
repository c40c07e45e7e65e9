/*
 * Runs the strip of task cards inside a launched game: each test lays out a board, launches it,
 * presses complete buttons or steps frames, and then checks cards, icons, warnings, events and
 * saved text. Pressing a button only starts a completion; the items then fly to the card's
 * requirement icons, and the task counts as done when the last one lands. A saved offer has to be
 * in storage before the launch that loads it. Cards and buttons are addressed by position or slot
 * from 0, while catalogue IDs start at 1.
 */
#include "tasks/merge_task_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "task_fixture.h"

namespace {

using namespace task_test;
using Slots = std::vector<std::pair<int, int>>;

float CardX(MergeTaskCard* card) { return card->transform().localPosition.x; }

TEST(MergeTaskBoardTest, ThreeCardsAreCentredWithAGapOfFivePercentOfAWidth) {
  TaskHarness h(BoardWith({}));
  h.Launch();

  // The pitch is one card width plus the 5% gap. With three cards the middle one sits at 0, so the
  // outer two are at 1.05 widths either side.
  const float positions[] = {-1.05f * kCardWidth, 0, 1.05f * kCardWidth};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(h.CardShown(i));
    EXPECT_FLOAT_EQ(CardX(h.Card(i)), positions[i]);
    EXPECT_FLOAT_EQ(h.Card(i)->transform().localPosition.y, 0);
    // GetTaskID gives the slot key, not the catalogue ID. In a fresh game slot 0 holds task 1,
    // slot 1 task 2 and slot 2 task 3.
    EXPECT_EQ(h.Card(i)->GetTaskID(), i);
    EXPECT_EQ(h.Card(i)->task.taskSO->ID, i + 1);
  }
  EXPECT_EQ(h.Card(0)->rewardLabel->text, "Vigour text");
  EXPECT_EQ(h.Card(0)->icon->sprite, Sprite::Glyph("❤️"));
}

TEST(MergeTaskBoardTest, WhenTheCatalogueRunsOutTheRemainingCardsTakeTheFirstPlaces) {
  // The catalogue ends at task 3, so completing task 2 leaves nothing to refill slot 1 with.
  TaskHarness h(BoardWith({{0, 0, "Gem", 2}, {0, 1, "Rock", 1}}), 3);
  h.Launch();
  ASSERT_TRUE(h.CompleteShown(1));

  h.PressComplete(1);
  h.LetItemsLand();

  // Slot keys do not move up when a slot empties: task 3 keeps key 2 and key 1 is simply absent.
  EXPECT_EQ(h.Offer(), (Slots{{0, 1}, {2, 3}}));
  ASSERT_TRUE(h.CardShown(0) && h.CardShown(1));
  // Places go by order in the offer, not by slot key, so slot 2 is now drawn by card 1. Two cards
  // keep the first two of the three places and are not centred again as a pair.
  EXPECT_FLOAT_EQ(CardX(h.Card(0)), -1.05f * kCardWidth);
  EXPECT_FLOAT_EQ(CardX(h.Card(1)), 0);
  EXPECT_EQ(h.Card(1)->GetTaskID(), 2);
  EXPECT_EQ(h.Card(1)->task.taskSO->ID, 3);
  EXPECT_FALSE(h.CardShown(2));
  EXPECT_EQ(h.built.taskBoard->mergeTaskCards.size(), 3u) << "cards are kept for reuse";
}

TEST(MergeTaskBoardTest, RequirementIconsStandSideBySideAtAPitchOfTheAreaHeight) {
  TaskHarness h(BoardWith({{0, 1, "Rock", 1}}));
  h.Launch();

  // Task 2 wants Gem 2 and Rock 1; only the rock is on the board.
  const std::vector<Ref<MergeTaskReqItem>>& icons = h.Card(1)->GetReqItems();
  ASSERT_EQ(icons.size(), 2u);
  // Icons are 100 apart and centred as a row: two of them sit half a pitch either side of 0, at
  // -50 and 50. Each is 90 by 90, which leaves a gap of 10.
  const float xs[] = {-50, 50};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    MergeTaskReqItem* icon = icons[i].Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->transform().localPosition.x, xs[i]);
    EXPECT_FLOAT_EQ(icon->transform().localPosition.y, 0);
    EXPECT_EQ(icon->rectTransform()->size, (Vec2{90, 90}));
  }
  EXPECT_EQ(icons[0]->icon->sprite, Sprite::Glyph("🔷"));
  // Background and highlight are exclusive. An unmet requirement shows the background alone, a met
  // one the highlight alone.
  EXPECT_FALSE(icons[0]->highlightedImage->gameObject().activeSelf());
  EXPECT_TRUE(icons[0]->background->gameObject().activeSelf());
  EXPECT_TRUE(icons[1]->highlightedImage->gameObject().activeSelf()) << "the rock is on the board";
  EXPECT_FALSE(icons[1]->background->gameObject().activeSelf());

  ASSERT_EQ(h.Card(0)->GetReqItems().size(), 1u);
  EXPECT_FLOAT_EQ(h.Card(0)->GetReqItems()[0]->transform().localPosition.x, 0) << "a single icon is centred";
}

TEST(MergeTaskBoardTest, TheCompleteButtonShowsOnlyWhileEveryRequirementIsMet) {
  TaskHarness h(BoardWith({{0, 1, "Rock", 1}}));
  LogCapture log;
  h.Launch();
  EXPECT_FALSE(h.CompleteShown(0));
  EXPECT_FALSE(h.CompleteShown(1)) << "one of two requirements is not enough";
  EXPECT_EQ(log.CountWarning(Played("TaskCompletion")), 0);

  // One Gem 2 readies both cards, because a requirement only asks whether the item is on the board
  // and reserves nothing. Card 1 already had its Rock 1.
  h.board().AddItem(0, 0, "Gem", 2, false);
  h.board().UpdateItemsInBoard();
  h.coordinator().UpdateSystem();
  EXPECT_TRUE(h.CompleteShown(0));
  EXPECT_TRUE(h.CompleteShown(1));
  EXPECT_FALSE(h.CompleteShown(2));
  EXPECT_EQ(log.CountWarning(Played("TaskCompletion")), 2) << "once per card that turned ready";

  h.coordinator().UpdateSystem();
  EXPECT_EQ(log.CountWarning(Played("TaskCompletion")), 2) << "a card that stays ready is quiet";
}

// The sound belongs to the change from not ready to ready, not to the arrival of a new task, so
// swapping one ready task for another must not play it again.
TEST(MergeTaskBoardTest, ACardReadyForItsOldAndItsNewTaskStaysQuiet) {
  TaskHarness h(BoardWith({}));
  LogCapture log;
  h.Launch();
  MergeTaskCard* card = h.Card(0);
  const auto& catalogue = h.db->GetTaskDatabase();

  // The flags are set by hand, so the card's readiness can be switched without any items on the
  // board.
  ActiveTask first(0, catalogue.GetUnit(1));
  first.fulfilledReqs = {true};
  card->SetTask(first);
  EXPECT_EQ(log.CountWarning(Played("TaskCompletion")), 1);

  ActiveTask other(0, catalogue.GetUnit(4));
  other.fulfilledReqs = {true};
  card->SetTask(other);
  EXPECT_EQ(log.CountWarning(Played("TaskCompletion")), 1);

  // A task built without flags starts unfulfilled. It clears the card's readiness, so the next
  // SetTask with a ready task is a fresh change and brings the count from 1 to 2.
  card->SetTask(ActiveTask(0, catalogue.GetUnit(3)));
  EXPECT_FALSE(card->readyToBeCompleted);
  card->SetTask(other);
  EXPECT_EQ(log.CountWarning(Played("TaskCompletion")), 2) << "not ready, then ready again";
}

TEST(MergeTaskBoardTest, ASecondCompletionIsRefusedWhileItemsFly) {
  // Task 1 wants a Gem 2, task 2 a Gem 2 and a Rock 1: both can be handed in.
  TaskHarness h(BoardWith({{0, 0, "Gem", 2}, {0, 1, "Gem", 2}, {0, 2, "Rock", 1}}));
  LogCapture log;
  h.Launch();
  ASSERT_TRUE(h.CompleteShown(0) && h.CompleteShown(1));

  h.PressComplete(0);
  ASSERT_TRUE(h.built.taskBoard->isTaskCompleteUnderway);
  // This press arrives while isTaskCompleteUnderway is set, so it must neither take items nor
  // start a second flight.
  h.PressComplete(1);

  EXPECT_EQ(log.CountWarning("Another Task Underway"), 1);
  EXPECT_EQ(log.CountWarning(Played("RewardTaken")), 2) << "the refused press is still answered";
  EXPECT_EQ(h.ItemOn(0, 1), "Gem 2") << "the refused task keeps its items";
  EXPECT_EQ(h.ItemOn(0, 2), "Rock 1");

  h.LetItemsLand();
  EXPECT_FALSE(h.built.taskBoard->isTaskCompleteUnderway);
  // Completed tasks are recorded by catalogue ID, so pressing slot 0 records 1.
  EXPECT_EQ(h.tasks().completedTaskIDs, (std::vector<int>{1}));
  EXPECT_TRUE(h.CompleteShown(1)) << "nothing was queued; the card can be pressed again";

  h.PressComplete(1);
  h.LetItemsLand();
  EXPECT_EQ(h.tasks().completedTaskIDs, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.CountWarning("Another Task Underway"), 1);
}

TEST(MergeTaskBoardTest, TheTaskCompletesWhenTheLastOfItsItemsLands) {
  TaskHarness h(BoardWith({{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {0, 2, "Gem", 1}}));
  // Stored before Launch, this offer puts task 5 in slot 0. It takes three Gem 1, which gives
  // three separate flights to follow.
  ASSERT_TRUE(h.storage.WriteAll(MergeTaskSystem::saveFileName,
                                 R"({"completedTaskIDs":[],"activeTaskIDs":[5],"maxID":5})"));
  h.Launch();
  ASSERT_TRUE(h.CompleteShown(0));

  h.PressComplete(0);
  // The board lets go of its completer when the task completes. This shared copy keeps the object
  // alive, so itemsMoved can still be read at the end.
  const std::shared_ptr<TaskCompleterWithItems> completer = h.built.taskBoard->taskCompleter;
  ASSERT_NE(completer, nullptr);
  EXPECT_EQ(completer->totalItems, 3);
  std::vector<Ref<MergeItem>> flying = completer->items;
  ASSERT_EQ(flying.size(), 3u);
  const std::vector<Ref<MergeTaskReqItem>> icons = h.Card(0)->GetReqItems();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flying[i]->GetDestination(), icons[i]->transform().position()) << "item " << i << " flies to icon " << i;
    EXPECT_EQ(flying[i]->transform().parent(), &h.built.taskBoard->transform());
  }
  // The third item starts over halfway, so it lands after the other two.
  h.Step(5);
  flying[2]->MoveTo(flying[2]->GetDestination());
  // Waits for exactly two landings. The limit of 60 frames turns a stalled flight into a failed
  // assertion instead of an endless loop.
  for (int frame = 0; frame < 60 && completer->itemsMoved < 2; ++frame) h.Step();
  ASSERT_EQ(completer->itemsMoved, 2);
  EXPECT_TRUE(h.built.taskBoard->isTaskCompleteUnderway);
  EXPECT_TRUE(h.tasks().completedTaskIDs.empty());
  // A Ref tests false once its object is destroyed, so the landed item has been removed and not
  // just hidden.
  EXPECT_FALSE(flying[0]) << "a landed item is gone";

  h.LetItemsLand();
  EXPECT_EQ(completer->itemsMoved, 3);
  EXPECT_EQ(h.tasks().completedTaskIDs, (std::vector<int>{5}));
  EXPECT_FALSE(h.built.taskBoard->isTaskCompleteUnderway);
  EXPECT_EQ(h.built.taskBoard->taskCompleter, nullptr);
  EXPECT_FALSE(flying[2]);
}

TEST(MergeTaskBoardTest, QuittingWhileItemsFlyStillRecordsTheTask) {
  TaskHarness h(BoardWith({{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {0, 2, "Gem", 1}}));
  ASSERT_TRUE(h.storage.WriteAll(MergeTaskSystem::saveFileName,
                                 R"({"completedTaskIDs":[],"activeTaskIDs":[5],"maxID":5})"));
  h.Launch();
  h.PressComplete(0);
  ASSERT_TRUE(h.built.taskBoard->isTaskCompleteUnderway);
  // No frame is stepped between the press and Quit, so the items cannot have landed. Quitting
  // itself has to finish the completion before the file is written.
  h.engine.Quit();
  // The items are off the saved board; losing the task too would lose them for good.
  std::optional<std::string> saved = h.storage.ReadAll(MergeTaskSystem::saveFileName);
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"("completedTaskIDs":[5])"), std::string::npos) << *saved;
}

TEST(MergeTaskBoardTest, SwitchingTheStripOffWhileItemsFlyFinishesTheCompletionOnce) {
  // Both ways of stopping the strip are covered: deactivating its object and disabling only the
  // component. The lambdas capture nothing, so they convert to plain function pointers.
  const struct {
    const char* name;
    void (*switchOff)(MergeTaskBoard&, bool off);
  } ways[] = {
      {"its object hidden", [](MergeTaskBoard& board, bool off) { board.gameObject().SetActive(!off); }},
      {"the board disabled", [](MergeTaskBoard& board, bool off) { board.SetEnabled(!off); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    TaskHarness h(BoardWith({{0, 0, "Gem", 1}, {0, 1, "Gem", 1}, {0, 2, "Gem", 1}}));
    ASSERT_TRUE(h.storage.WriteAll(MergeTaskSystem::saveFileName,
                                   R"({"completedTaskIDs":[],"activeTaskIDs":[5],"maxID":5})"));
    h.Launch();
    int completions = 0;
    h.built.taskBoard->TaskCompletedEvent.Subscribe([&completions](int) { ++completions; });
    h.PressComplete(0);
    h.Step(3);
    // Copied while the flight is under way, so that each item's fate can be checked after the
    // strip is switched off.
    const std::vector<Ref<MergeItem>> flying = h.built.taskBoard->taskCompleter->items;

    way.switchOff(*h.built.taskBoard, true);

    // The completion finishes inside the switch-off itself; these checks run before another frame
    // is stepped.
    EXPECT_FALSE(h.built.taskBoard->isTaskCompleteUnderway);
    EXPECT_EQ(h.tasks().completedTaskIDs, (std::vector<int>{5}));
    EXPECT_EQ(completions, 1);
    h.Step();
    for (const Ref<MergeItem>& item : flying) EXPECT_FALSE(item) << "no item is left in mid-air";

    // Switching the strip on again must not resume the old flight, or the same task would be
    // reported twice.
    way.switchOff(*h.built.taskBoard, false);
    h.LetItemsLand();
    EXPECT_EQ(completions, 1) << "nothing lands later to report it again";
    EXPECT_EQ(h.tasks().completedTaskIDs, (std::vector<int>{5}));
  }
}

TEST(MergeTaskBoardTest, WithNothingToFlyTheCompletionEndsAtOnce) {
  TaskHarness h(BoardWith({{2, 2, "Rock", 1}}));
  LogCapture log;
  h.Launch();
  std::vector<int> reported;
  h.built.taskBoard->TaskCompletedEvent.Subscribe([&](int id) { reported.push_back(id); });

  // With an empty list there is no landing to wait for, so the event is raised before the call
  // returns and the busy flag is already clear.
  h.built.taskBoard->CompleteTaskWithItems(1, {});
  EXPECT_EQ(reported, (std::vector<int>{1}));
  EXPECT_FALSE(h.built.taskBoard->isTaskCompleteUnderway);

  // No card shows slot 7: the item has nowhere to fly and goes at once.
  Ref<MergeItem> rock = h.ItemAt(2, 2);
  // The rock is taken off its tile first, as an item handed in is no longer part of the board.
  h.At(2, 2)->EmptyTile();
  h.built.taskBoard->CompleteTaskWithItems(7, {rock.Get()});
  EXPECT_TRUE(log.HasWarning("ReqItems Missing"));
  // The event passes on the id it was given, even for slot 7, which has no card.
  EXPECT_EQ(reported, (std::vector<int>{1, 7}));
  EXPECT_FALSE(h.built.taskBoard->isTaskCompleteUnderway);
  h.Step();
  EXPECT_FALSE(rock);
}

// A strip whose templates lack a piece.
struct BrokenTemplates {
  const char* name;
  Prefab cardTemplate;
  const char* warning;
};

// Builds the normal card template and then spoils one piece of it. The name is captured by value
// because the prefab is built later, after this function has returned.
Prefab WithoutPiece(const std::string& piece) {
  return Prefab{[piece](Scene& scene, Transform* parent) {
    GameObject* root = CardTemplate().build(scene, parent);
    MergeTaskCard* card = root->GetComponent<MergeTaskCard>();
    if (piece == "card") scene.Destroy(card);
    // The replacement object has no MergeTaskReqItem at all, unlike the "images" case below, where
    // the component exists but its background and highlight are never assigned.
    if (piece == "reqItem")
      card->reqItemTemplate = Prefab{[](Scene& s, Transform* p) { return s.CreateObject("NotAReqItem", p); }};
    if (piece == "images")
      card->reqItemTemplate = Prefab{[](Scene& s, Transform* p) {
        GameObject* go = s.CreateObject("Bare", p);
        go->AddComponent<RectTransform>();
        go->AddComponent<MergeTaskReqItem>();
        return go;
      }};
    return root;
  }};
}

TEST(MergeTaskBoardTest, TemplatesWithoutTheirPiecesAreReported) {
  const BrokenTemplates cases[] = {
      {"no card component", WithoutPiece("card"), "Component Is Missing"},
      {"no requirement icon component", WithoutPiece("reqItem"), "Component Is Missing"},
      {"requirement icon without images", WithoutPiece("images"), "Background or Highlight Image is missing"},
  };
  for (const BrokenTemplates& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness and log for each case keep one case's warning from satisfying the next.
    Harness h;
    LogCapture log;
    const auto db = TaskDatabase();
    MergeTaskBoard* board = nullptr;
    {
      Scene::BuildScope build(h.scene());
      board = h.scene().CreateObject("TaskBoard")->AddComponent<MergeTaskBoard>();
      board->taskCardTemplate = c.cardTemplate;
    }
    // Task 2 has two requirements, so setting up its card has to build requirement icons and
    // reaches the spoiled template.
    board->SetTasks({ActiveTask(0, db->GetTaskDatabase().GetUnit(2))});
    board->SetupTaskBoard();
    EXPECT_TRUE(log.HasWarning(c.warning));
    // The strip must also get through a frame in its broken state, not only log the warning.
    h.Step();
  }
}

}  // namespace
