/*
 * Exercises Settings as a typed key-value store kept in one JSON file inside a Storage. Loading
 * and its warnings happen in the constructor, so tests of bad input plant a file first and then
 * build a Settings on it. Tests of saving change values through one instance and check them
 * through a second one or in the file's text, since a value held just in memory would satisfy the
 * first instance. The Storage hook that runs before a file is replaced serves to count writes and
 * to make one fail.
 */
#include "platform/io/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace {
using Json = nlohmann::ordered_json;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // The echo switch belongs to Log as a whole and not to this fixture, so it is turned back on for
  // the tests that follow.
  void TearDown() override { Log::SetEcho(true); }

  /// The settings file as the next run would read it.
  Json File() const {
    const std::optional<std::string> text = storage.ReadAll(Settings::kFileName);
    // With exceptions turned off, broken text parses to a discarded value instead of throwing. A
    // missing file gives a null Json, which differs from the empty object of a file that was
    // cleared.
    return text ? Json::parse(*text, nullptr, false) : Json();
  }

  TempDir temp;
  Storage storage{temp.path};
  LogCapture log;
};

TEST_F(SettingsTest, MissingKeysGiveTheDefaults) {
  const Settings settings(storage);
  EXPECT_FALSE(settings.HasKey("Music"));
  EXPECT_EQ(settings.GetInt("Music"), 0);
  EXPECT_EQ(settings.GetInt("Music", 1), 1);
  EXPECT_EQ(settings.GetFloat("CurrentLevel"), 0.0f);
  EXPECT_EQ(settings.GetFloat("CurrentLevel", 2.5f), 2.5f);
  EXPECT_EQ(settings.GetString("nextEnergyTime"), "");
  EXPECT_EQ(settings.GetString("nextEnergyTime", "none"), "none");
  // Neither building a Settings nor asking for defaults may create the file.
  EXPECT_FALSE(storage.Exists(Settings::kFileName));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(SettingsTest, ValuesPersistAcrossInstancesAndKeepTheirTypes) {
  Settings first(storage);
  first.SetInt("Music", 1);
  first.SetFloat("CurrentLevel", 3.0f);
  first.SetFloat("Volume", 0.8f);
  first.SetString("nextEnergyTime", "2026-12-23 12:00:00");
  first.SetInt("totalEnergy", -7);

  // Written at once: a second reader on a fresh view of the folder sees everything.
  Storage sameFolder(temp.path);
  const Settings second(sameFolder);
  EXPECT_EQ(second.GetInt("Music"), 1);
  EXPECT_EQ(second.GetFloat("CurrentLevel"), 3.0f);
  EXPECT_EQ(second.GetFloat("Volume"), 0.8f);
  EXPECT_EQ(second.GetString("nextEnergyTime"), "2026-12-23 12:00:00");
  EXPECT_EQ(second.GetInt("totalEnergy"), -7);
  EXPECT_TRUE(second.HasKey("CurrentLevel"));

  const Json file = File();
  EXPECT_TRUE(file["Music"].is_number_integer());
  EXPECT_TRUE(file["CurrentLevel"].is_number_float());
  EXPECT_TRUE(file["nextEnergyTime"].is_string());
  const std::string text = *storage.ReadAll(Settings::kFileName);
  // The fraction has to be written even for a whole number: a bare 3 would be read back as an
  // integer, and the key would change its type between runs.
  EXPECT_NE(text.find("\"CurrentLevel\":3.0"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Volume\":0.8"), std::string::npos) << text;
}

TEST_F(SettingsTest, FloatsComeBackExactly) {
  // The comparison below is exact, so the text must carry enough digits for each value. The list
  // covers fractions without an exact binary form, very small and very large magnitudes, the
  // largest finite float and the smallest denormal.
  const float values[] = {0.1f,    1.0f / 3.0f, 123456.79f, 1e-30f, -2.5e30f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()};
  const std::string keys[] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6"};
  {
    Settings settings(storage);
    for (int i = 0; i < 7; ++i) settings.SetFloat(keys[i], values[i]);
  }
  const Settings reread(storage);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(reread.GetFloat(keys[i]), values[i]) << i;
}

TEST_F(SettingsTest, ReadingAsAnotherTypeGivesTheDefaultExceptIntAsFloat) {
  Settings settings(storage);
  settings.SetInt("Sound", 1);
  settings.SetFloat("CurrentLevel", 4.0f);
  settings.SetString("lastAddedTime", "12");
  // An int widens to a float, 1 to 1.0f. Nothing converts the other way: 4.0 is not narrowed to an
  // int although it is whole, and the string "12" is not parsed as a number.
  EXPECT_EQ(settings.GetFloat("Sound"), 1.0f);
  EXPECT_EQ(settings.GetInt("CurrentLevel", -1), -1);
  EXPECT_EQ(settings.GetString("Sound", "d"), "d");
  EXPECT_EQ(settings.GetInt("lastAddedTime", -1), -1);
  EXPECT_EQ(settings.GetFloat("lastAddedTime", -1.0f), -1.0f);
}

TEST_F(SettingsTest, ChangingOnlyTheTypeOfAValueIsStored) {
  Settings settings(storage);
  settings.SetInt("CurrentLevel", 3);
  // The JSON library compares 3 and 3.0 as equal numbers, so a check for changes by value alone
  // would skip this write and leave the integer in the file.
  settings.SetFloat("CurrentLevel", 3.0f);
  EXPECT_TRUE(File()["CurrentLevel"].is_number_float());
  EXPECT_EQ(Settings(storage).GetInt("CurrentLevel", -1), -1);
}

TEST_F(SettingsTest, SettingAnUnchangedValueDoesNotRewriteTheFile) {
  Settings settings(storage);
  int writes = 0;
  // The hook counts each replacement and lets it go on: after the increment the count is at least
  // 1, so the result is true.
  storage.SetBeforeReplaceHook([&](const std::filesystem::path&) { return ++writes > 0; });
  settings.SetInt("totalEnergy", 10);
  settings.SetString("nextEnergyTime", "2026-12-23 12:00:00");
  settings.SetFloat("CurrentLevel", 0.3f);
  EXPECT_EQ(writes, 3);
  settings.SetInt("totalEnergy", 10);
  settings.SetString("nextEnergyTime", "2026-12-23 12:00:00");
  settings.SetFloat("CurrentLevel", 0.3f);
  // Deleting a key that is not there changes nothing, so it must not cause a write either.
  settings.DeleteKey("missing");
  EXPECT_EQ(writes, 3);
  settings.SetInt("totalEnergy", 11);
  EXPECT_EQ(writes, 4);

  // The same holds for values that came from the file.
  Settings reread(storage);
  // 0.3f has been through decimal text by now. It has to come back as the identical float, or this
  // call would look like a change and raise the count to 5.
  reread.SetFloat("CurrentLevel", 0.3f);
  reread.SetInt("totalEnergy", 11);
  EXPECT_EQ(writes, 4);
}

TEST_F(SettingsTest, DeletionsPersist) {
  Settings settings(storage);
  settings.SetInt("Music", 1);
  settings.SetInt("Sound", 0);
  settings.SetString("PP", "x");
  settings.DeleteKey("Sound");
  EXPECT_FALSE(settings.HasKey("Sound"));
  {
    const Settings reread(storage);
    EXPECT_FALSE(reread.HasKey("Sound"));
    EXPECT_TRUE(reread.HasKey("Music"));
  }
  EXPECT_EQ(settings.GetString("PP"), "x") << "a key after the deleted one is still found";
  // A deleted key loses its place. Set again, Sound goes to the end, after PP, although it was
  // first set before PP.
  settings.SetInt("Sound", 1);
  EXPECT_EQ(*storage.ReadAll(Settings::kFileName), "{\"Music\":1,\"PP\":\"x\",\"Sound\":1}");
  settings.DeleteAll();
  EXPECT_FALSE(settings.HasKey("Music"));
  // Clearing leaves a file with an empty object in it. A removed file would show up as a null Json
  // here and fail the comparison.
  EXPECT_EQ(File(), Json::object());
  EXPECT_FALSE(Settings(storage).HasKey("PP"));
}

TEST_F(SettingsTest, KeysKeepTheOrderTheyWereFirstSetIn) {
  Settings settings(storage);
  settings.SetInt("Music", 1);
  settings.SetFloat("CurrentLevel", 3.0f);
  settings.SetString("nextEnergyTime", "t");
  // Changing the value of an existing key keeps its position, so Music stays first in the text
  // below.
  settings.SetInt("Music", 0);
  EXPECT_EQ(*storage.ReadAll(Settings::kFileName),
            "{\"Music\":0,\"CurrentLevel\":3.0,\"nextEnergyTime\":\"t\"}");
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideAndSettingsStartEmpty) {
  // Covers an object cut short, text that is not JSON, an empty file, and valid JSON whose top
  // level is not an object. An empty file counts as unreadable, while a missing one is a normal
  // first start without a warning.
  const char* texts[] = {"{\"Music\": 1", "not json", "", "[1, 2]", "\"text\"", "42"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("'") + text + "'");
    // The expected warning is the same in each round, so one left from the round before would
    // satisfy the check.
    log.Clear();
    storage.Remove("settings.json.corrupt");
    ASSERT_TRUE(storage.WriteAll(Settings::kFileName, text));
    Settings settings(storage);
    EXPECT_TRUE(log.HasWarning(
        "settings.json could not be read (not a JSON object); it was kept as settings.json.corrupt and a fresh "
        "one is started"));
    EXPECT_FALSE(settings.HasKey("Music"));
    EXPECT_EQ(storage.ReadAll("settings.json.corrupt"), text);
    EXPECT_FALSE(storage.Exists(Settings::kFileName));

    // This is the one write Settings makes in a round, and it finds no file to replace. No
    // previous generation arises from it, which is why the next round's warning again ends with a
    // fresh start.
    settings.SetInt("Music", 0);
    EXPECT_EQ(Settings(storage).GetInt("Music", -1), 0);
    EXPECT_EQ(storage.ReadAll("settings.json.corrupt"), text);
  }
}

TEST_F(SettingsTest, FilesThatCannotBeReadSafelyAreKeptAsideWithoutBlockingOrCrashing) {
  // 120,000 characters of nothing but brackets. Code that called itself once per level would need
  // 60,000 stack frames for it.
  const std::string deep = std::string(60'000, '[') + std::string(60'000, ']');
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // The reason expected between the parentheses of the warning.
    std::string problem;
  };
  const Case cases[] = {
      {"named pipe", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "is not a regular file"},
      {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }, "is a folder"},
      {"over the size cap",
       [](const std::filesystem::path& path) {
         // The padding alone is as long as the cap, and the text around it adds 20 bytes, so the
         // file is over the limit although it is valid JSON.
         std::ofstream(path) << "{\"Music\":1,\"pad\":\"" << std::string(Settings::kMaxFileBytes, 'x') << "\"}";
       },
       "is larger than " + std::to_string(Settings::kMaxFileBytes) + " bytes"},
      {"nested 60,000 deep at the top", [&](const std::filesystem::path& path) { std::ofstream(path) << deep; },
       "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    Storage fresh(folder.path);
    const std::filesystem::path path = fresh.PathOf(Settings::kFileName);
    c.make(path);
    // Looks at the entry itself without opening it, since opening a pipe for reading would wait
    // for a writer. The same type is expected under the .corrupt name later, which shows that the
    // entry was moved and not copied as text.
    const auto kind = std::filesystem::symlink_status(path).type();
    // Created anew for each case, after the file is in place, so the warnings checked below come
    // from this case's load.
    LogCapture capture;
    Settings settings(fresh);
    EXPECT_TRUE(capture.HasWarning("settings.json could not be read (" + c.problem +
                                   "); it was kept as settings.json.corrupt and a fresh one is started"))
        << testing::PrintToString(capture.Warnings());
    EXPECT_FALSE(settings.HasKey("Music"));
    EXPECT_EQ(std::filesystem::symlink_status(fresh.PathOf("settings.json.corrupt")).type(), kind);
    settings.SetInt("Music", 0);
    EXPECT_EQ(Settings(fresh).GetInt("Music", -1), 0);
  }
}

TEST_F(SettingsTest, ADeeplyNestedValueIsSkippedWithAShortWarning) {
  const std::string deep = std::string(60'000, '[') + std::string(60'000, ']');
  std::string text = "{\"Music\":1,\"deep\":";
  text += deep;
  // Sound comes after both nested values, so finding it proves that reading picks up again at the
  // right level once a nested value has been skipped.
  text += ",\"tree\":{\"a\":{\"b\":1}},\"Sound\":0}";
  ASSERT_TRUE(storage.WriteAll(Settings::kFileName, text));
  const Settings settings(storage);
  EXPECT_EQ(settings.GetInt("Music"), 1);
  EXPECT_EQ(settings.GetInt("Sound", -1), 0);
  EXPECT_FALSE(settings.HasKey("deep"));
  EXPECT_FALSE(settings.HasKey("tree"));
  EXPECT_FALSE(settings.HasKey("a")) << "keys inside a nested value are not settings";
  // Comparing the whole list means one warning per skipped value and none for what lies inside it.
  // The message names the kind of value instead of printing its 120,000 characters.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Ignoring setting 'deep' with unsupported value (an array)",
                                                       "Ignoring setting 'tree' with unsupported value (an object)"}));
}

TEST_F(SettingsTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
  ASSERT_TRUE(storage.WriteAll(Settings::kFileName, "{\"Music\": 1"));
  // With a folder under the .corrupt name the rename fails, and the broken file has to stay where
  // it is.
  std::filesystem::create_directories(storage.PathOf("settings.json.corrupt") / "in-the-way");
  Settings settings(storage);
  EXPECT_TRUE(log.HasWarning(
      "settings.json could not be read (not a JSON object) nor kept aside, so it is not written this session; a "
      "fresh one is started"));
  // The new value changes memory but must not reach the disk, where the broken text is still the
  // one copy of the player's data.
  settings.SetInt("Music", 0);
  EXPECT_EQ(settings.GetInt("Music", -1), 0) << "kept for this run";
  EXPECT_EQ(storage.ReadAll(Settings::kFileName), "{\"Music\": 1");
}

TEST_F(SettingsTest, AnUnreadableFileGivesWayToItsPreviousGeneration) {
  {
    Settings first(storage);
    first.SetInt("CurrentLevel", 4);
    // The second write moves the result of the first to the previous generation. That one holds
    // CurrentLevel but not yet PP, which is what the load below is expected to give back.
    first.SetInt("PP", 1);
  }
  // Written without a name for a previous generation, so the damaged text replaces the current
  // file and the good older one stays as it was.
  ASSERT_TRUE(storage.WriteAll(Settings::kFileName, "\x01garbage"));
  const Settings settings(storage);
  EXPECT_TRUE(log.HasWarning(
      "settings.json could not be read (not a JSON object); it was kept as settings.json.corrupt and "
      "settings.json.previous was loaded instead"));
  EXPECT_EQ(settings.GetInt("CurrentLevel"), 4) << "one write back";
  EXPECT_FALSE(settings.HasKey("PP"));
}

TEST_F(SettingsTest, EntriesOfOtherTypesAreDroppedAndTheRestKept) {
  // The numbers sit around the limits: 99999999999 is above the largest int, 2147483647; 3.5e38 is
  // just above the largest float, about 3.4e38; and -2147483648 is the smallest int, so it is
  // kept.
  ASSERT_TRUE(storage.WriteAll(
      Settings::kFileName,
      R"({"Music":1,"flag":true,"none":null,"list":[1],"big":99999999999,)"
      R"("huge":1e300,"over":3.5e38,"Sound":0,"CurrentLevel":2.0,)"
      R"("nextEnergyTime":"2026-12-23 12:00:00","edge":-2147483648})"));
  const Settings settings(storage);
  EXPECT_EQ(settings.GetInt("Music"), 1);
  EXPECT_EQ(settings.GetInt("Sound", -1), 0);
  EXPECT_EQ(settings.GetFloat("CurrentLevel"), 2.0f);
  EXPECT_EQ(settings.GetString("nextEnergyTime"), "2026-12-23 12:00:00");
  EXPECT_EQ(settings.GetInt("edge"), std::numeric_limits<int>::min());
  for (const char* dropped : {"flag", "none", "list", "big", "huge", "over"}) {
    SCOPED_TRACE(dropped);
    EXPECT_FALSE(settings.HasKey(dropped));
  }
  // One warning for each of the six dropped entries.
  EXPECT_EQ(log.Warnings().size(), 6u);
  // Single bad entries do not make the file unreadable, so it is not set aside.
  EXPECT_FALSE(storage.Exists("settings.json.corrupt"));
}

TEST_F(SettingsTest, NonFiniteFloatsAreRefused) {
  Settings settings(storage);
  settings.SetFloat("Volume", 0.5f);
  // JSON has no notation for NaN or infinity, so such a value could not be read back as a float.
  // Each refusal logs a warning and leaves the earlier 0.5 in memory and on disk.
  settings.SetFloat("Volume", std::nanf(""));
  settings.SetFloat("Volume", std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.Warnings().size(), 2u);
  EXPECT_EQ(settings.GetFloat("Volume"), 0.5f);
  EXPECT_EQ(Settings(storage).GetFloat("Volume"), 0.5f);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheValueForThisRunAndTheOldFile) {
  Settings settings(storage);
  settings.SetInt("totalEnergy", 5);
  // Returning false stops the write just before the new text would take the file's place. Memory
  // then says 4 while the file still says 5, which a new instance reads below.
  storage.SetBeforeReplaceHook([](const std::filesystem::path&) { return false; });
  settings.SetInt("totalEnergy", 4);
  EXPECT_EQ(settings.GetInt("totalEnergy"), 4);
  EXPECT_EQ(log.Warnings().size(), 1u);
  storage.SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(Settings(storage).GetInt("totalEnergy"), 5);
}
}  // namespace
