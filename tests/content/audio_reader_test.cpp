/*
 * Checks that the shipped sounds cover the names the game plays, that the main scene starts the
 * board's music at the right moment, and that whole game runs export, keep and remake sound files.
 * The in-process scene tests build a Harness and put a LogCapture around the calls of interest,
 * since a sound problem shows up as a logged warning. The others call RunGame with a command line
 * and judge it by exit status, error text and the files left in a TempDir. Expected counts come
 * from ShippedContent's sound bank, so adding a clip needs no new number here.
 */
#include "content/audio_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "app/scenes/main_scene.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "platform/env_override.h"
#include "tasks/merge_system.h"
#include "ui/view_manager.h"
#include "widgets/audio_manager.h"

namespace {

namespace fs = std::filesystem;

// Entries keep the order of levels, unsorted, so a caller can place the highest one anywhere.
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

TEST(AudioReaderTest, TheHighestLevelIsTheTopOfTheTallestChain) {
  MergeItemDatabase items;
  EXPECT_EQ(HighestItemLevel(items), 0);
  // Potion's 7 stands between 2 and 4, so neither the last entry nor the number of entries, 3,
  // would give the right answer.
  items.unitList = {Chain("Crystal", {1, 2, 3}), Chain("Potion", {2, 7, 4}), Chain("Chest", {1})};
  EXPECT_EQ(HighestItemLevel(items), 7);
}

// Every name the game plays or pauses, through the service the main scene builds.
TEST(AudioReaderTest, TheShippedSoundsAnswerEveryNameTheGamePlays) {
  const SoundBank& bank = ShippedContent().sounds;
  std::vector<std::string> names = {"Background", "Fail", "Win", "MergeBackground", "ToMergeBoard",
                                    "CantGenerate", "Swing", "BlasterShot", "Reload", "Kill",
                                    "Generate", "TaskCompletion", "RewardTaken"};
  const int highest = HighestItemLevel(ShippedContent().merge.itemDatabase);
  // With a highest level of 0 the loop below would add no names and leave the levelled sounds
  // untested.
  ASSERT_GT(highest, 1);
  for (int level = 1; level <= highest; ++level) {
    names.push_back("MergeLv" + std::to_string(level));
    names.push_back("EnergyCollectLv" + std::to_string(level));
  }

  Harness h;
  AudioManager* audio = h.scene().CreateObject("Audio")->AddComponent<AudioManager>(bank);
  // Capture starts after the component is built, so the empty list at the end speaks for Play,
  // GetSoundLength and Pause alone.
  LogCapture log;
  for (const std::string& name : names) {
    audio->Play(name);
    EXPECT_GT(audio->GetSoundLength(name), 0.0f) << name;
  }
  audio->Pause("Background");
  audio->Pause("MergeBackground");
  EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
  // The bank ends at the highest item level: one step above it there is no clip.
  EXPECT_EQ(bank.Find("MergeLv" + std::to_string(highest + 1)), nullptr);
}

TEST(AudioReaderTest, TheBoardsMusicStartsWhenTheBoardIsShown) {
  const GameContent& content = ShippedContent();
  Harness h;
  h.settings.SetInt(MergeSystem::kMergeTutorialKey, 1);
  // The builder lambda fills this during LoadNow, so nothing in it may be read before that call.
  MainSceneObjects made;
  h.engine.scenes().Register(MainScene::kBuildIndex, MainScene::kName,
                             [&](Scene& scene) { made = BuildMainScene(scene, content); });
  LogCapture log;
  h.engine.scenes().LoadNow(MainScene::kBuildIndex);
  ASSERT_EQ(AudioManager::instance(), made.audio);
  const auto music = std::find_if(made.audio->musics.begin(), made.audio->musics.end(),
                                  [](const Sound& s) { return s.tag == "MergeBackground"; });
  ASSERT_NE(music, made.audio->musics.end());
  h.Step();
  EXPECT_FALSE(music->source->isPlaying()) << "not behind the main menu";
  made.viewManager->GoToMergeView();
  // No Step lies between the view change and this check, so the music has to start within
  // GoToMergeView itself.
  EXPECT_TRUE(music->source->isPlaying());
  EXPECT_TRUE(music->source->loop());
  EXPECT_EQ(made.audio->gameObject().GetComponents<AudioSource>().size(), made.audio->allSounds.size());
  for (const std::string& warning : log.Warnings()) EXPECT_EQ(warning.find("the sound "), std::string::npos) << warning;
}


TEST(AudioReaderTest, ExportWritesEverySoundAsAWaveFileWithoutPlaying) {
  TempDir dir;
  const fs::path out = dir.path / "sounds";
  GameRunResult r = RunGame("--export-sounds " + out.string() + " --data-dir " + (dir.path / "data").string(), dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;

  const SoundBank& bank = ShippedContent().sounds;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_EQ(entry.path().extension(), ".wav");
    EXPECT_NE(bank.Find(entry.path().stem().string()), nullptr) << entry.path();
    EXPECT_GT(entry.file_size(), 44u) << entry.path();  // more than the header
    ++files;
  }
  // Each stem was found in the bank and file names in a folder differ, so equal counts mean no
  // clip was left out.
  EXPECT_EQ(files, static_cast<int>(bank.Clips().size()));
  EXPECT_FALSE(fs::exists(dir.path / "data" / "Board.data"));  // no game was run
}

// Each kept clip by name, with the file's identity: a rewrite renames a new file into place.
std::map<std::string, ino_t> KeptClips(const fs::path& folder) {
  std::map<std::string, ino_t> clips;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) == 0) clips[entry.path().filename().string()] = info.st_ino;
  }
  return clips;
}

TEST(AudioReaderTest, TheGameKeepsItsSoundsAndALaterStartReadsThemRemakingOnlyADamagedOne) {
  TempDir dir;
  // Stays in force to the end of the test, so both runs use the same cache folder.
  const EnvOverride cacheHome("XDG_CACHE_HOME", (dir.path / "cache").c_str());
  const fs::path kept = dir.path / "cache" / "merge-arena";
  const std::string run = "--headless --frames 2 --data-dir " + (dir.path / "data").string();
  GameRunResult first = RunGame(run, dir);
  ASSERT_EQ(first.status, 0) << first.stderrText;
  const std::map<std::string, ino_t> before = KeptClips(kept);
  ASSERT_EQ(before.size(), ShippedContent().sounds.Clips().size());

  // The map is sorted by name, so this picks the first file name in order; which clip it is does
  // not matter.
  const fs::path damaged = kept / before.begin()->first;
  const auto size = fs::file_size(damaged);
  fs::resize_file(damaged, size / 2);
  GameRunResult second = RunGame(run, dir);
  ASSERT_EQ(second.status, 0) << second.stderrText;

  const std::map<std::string, ino_t> after = KeptClips(kept);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, inode] : before) {
    if (name == damaged.filename()) {
      // The new file is written while the old one still exists, so the two cannot share an inode
      // number.
      EXPECT_NE(after.at(name), inode) << "made again";
      EXPECT_EQ(fs::file_size(damaged), size);
    } else {
      EXPECT_EQ(after.at(name), inode) << name << " was read, not made again";
    }
  }
}

TEST(AudioReaderTest, ExportToAFolderThatCannotBeMadeExitsTwoWithOneLine) {
  TempDir dir;
  std::ofstream(dir.path / "file") << "not a folder";
  // A regular file stands where the parent folder would have to be, so the folder cannot be
  // created, whatever the permissions.
  const fs::path out = dir.path / "file" / "sounds";
  GameRunResult r = RunGame("--export-sounds " + out.string() + " --data-dir " + (dir.path / "data").string(), dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.stderrText, "merge-arena: cannot write sounds to " + out.string() + "\n");
}

TEST(AudioReaderTest, ABrokenSoundFileStopsTheGameWithItsProblems) {
  TempDir dir;
  const fs::path content = dir.path / "content";
  fs::copy(MERGE_ARENA_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content / kAudioFile, std::ios::trunc) << R"({"effects": 3})";
  GameRunResult r = RunGame("--headless --frames 5 --content-dir " + content.string() + " --data-dir " +
                            (dir.path / "data").string(),
                        dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("audio.json: /effects: expected an array, found 3\n"), std::string::npos) << r.stderrText;
}

}  // namespace
