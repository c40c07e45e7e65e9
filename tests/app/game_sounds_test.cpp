/*
 * Checks that the shipped sounds cover what the game asks for by name. The item database sets how
 * many numbered merge and energy sounds there must be, so the shipped content is loaded first and
 * its highest item level drives the list of names. The sound bank built from the same content goes
 * to an `AudioManager` in a test scene, which plays each name while warnings are captured. A small
 * hand-made database checks the highest-level calculation by itself.
 */
#include "app/game_sounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/content_loader.h"
#include "harness.h"
#include "ui/audio_manager.h"

namespace {

// Levels are stored in the order given, unsorted, so a test can put the highest one anywhere in
// the chain.
MergeItemUnit Chain(const std::string& name, std::vector<int> levels) {
  MergeItemUnit chain;
  chain.name = name;
  for (int level : levels) {
    auto entry = std::make_shared<MergeItemBase>();
    entry->mergeItemName = name;
    entry->level = level;
    chain.list.push_back(entry);
  }
  return chain;
}

TEST(GameSoundsTest, TheHighestLevelIsTheTopOfTheTallestChain) {
  MergeItemDatabase items;
  EXPECT_EQ(HighestItemLevel(items), 0);
  // The 7 is neither in the last chain nor at the end of its own, so taking the last entry (4 or
  // 1) or a chain's length (3) would give a wrong answer.
  items.unitList = {Chain("Crystal", {1, 2, 3}), Chain("Potion", {2, 7, 4}), Chain("Chest", {1})};
  EXPECT_EQ(HighestItemLevel(items), 7);
}

// Every name the game plays or pauses, through the service the main scene builds.
TEST(GameSoundsTest, TheShippedSoundsAnswerEveryNameTheGamePlays) {
  ContentLoadResult content = ContentLoader::Load(MERGE_ARENA_SOURCE_CONTENT_DIR);
  ASSERT_TRUE(content.Ok());
  std::vector<ContentError> errors;
  SoundBank bank = LoadGameSounds(MERGE_ARENA_SOURCE_CONTENT_DIR, content.content.itemDatabase, errors);
  // Every loading error becomes a failure of its own without ending the test, so one run lists
  // them all.
  for (const ContentError& error : errors) ADD_FAILURE() << FormatContentError(error);

  std::vector<std::string> names = {"Background", "Fail", "Win", "MergeBackground", "ToMergeBoard",
                                    "CantGenerate", "Swing", "BlasterShot", "Reload", "Kill",
                                    "Generate", "TaskCompletion", "RewardTaken"};
  const int highest = HighestItemLevel(content.content.itemDatabase);
  // A highest level of 0 would leave the loop below with nothing to add, and the test would pass
  // without checking numbered sounds.
  ASSERT_GT(highest, 1);
  for (int level = 1; level <= highest; ++level) {
    names.push_back("MergeLv" + std::to_string(level));
    names.push_back("EnergyCollectLv" + std::to_string(level));
  }

  Harness h;
  AudioManager* audio = h.scene().CreateObject("Audio")->AddComponent<AudioManager>(bank);
  LogCapture log;
  for (const std::string& name : names) {
    audio->Play(name);
    EXPECT_GT(audio->GetSoundLength(name), 0.0f) << name;
  }
  audio->Pause("Background");
  audio->Pause("MergeBackground");
  EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
  // The numbered merge sounds must also stop at the highest level: if that is 7, there is no
  // `MergeLv8`.
  EXPECT_EQ(bank.Find("MergeLv" + std::to_string(highest + 1)), nullptr);
}

}  // namespace
