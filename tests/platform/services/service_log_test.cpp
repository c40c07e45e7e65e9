#include "platform/services/service_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

std::vector<Json> Lines(const Storage& storage) {
  std::vector<Json> lines;
  const std::string text = storage.ReadAll(ServiceLog::kFileName).value_or("");
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(Json::parse(text.substr(start, end - start)));
  EXPECT_EQ(start, text.size()) << "the file ends with a whole line";
  return lines;
}

struct ServiceLogTest : ::testing::Test {
  Harness h;
  ServiceLog log{h.storage};
};

TEST_F(ServiceLogTest, EveryCallIsOneLineAddedInOrder) {
  log.LogEvent("ProgressionEvent", {{"progression_1", "Merge"}, {"progression_3", 7}});
  log.TrackEvent("abc123");
  log.Initialize();
  log.ActivateApp();

  const std::vector<Json> lines = Lines(h.storage);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].dump(),
            R"({"service":"analytics","event":"ProgressionEvent","parameters":{"progression_1":"Merge","progression_3":7}})");
  EXPECT_EQ(lines[1].dump(), R"({"service":"attribution","token":"abc123"})");
  EXPECT_EQ(lines[2].dump(), R"({"service":"analytics","call":"Initialize"})");
  EXPECT_EQ(lines[3].dump(), R"({"service":"social","call":"ActivateApp"})");
}

TEST_F(ServiceLogTest, SocialInitialisationCompletesAtOnce) {
  EXPECT_FALSE(log.IsInitialized());
  bool called = false;
  log.Init([&] {
    called = true;
    EXPECT_TRUE(log.IsInitialized()) << "ready by the time the callback runs";
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(Lines(h.storage).at(0).dump(), R"({"service":"social","call":"Init"})");
}

TEST_F(ServiceLogTest, TextThatIsNotUtf8IsStillWrittenAsValidJson) {
  log.TrackEvent(std::string("ab\xff", 3));
  EXPECT_EQ(Lines(h.storage).at(0)["token"], "ab\xEF\xBF\xBD");
}

TEST_F(ServiceLogTest, AnUnreadableFileIsLeftAloneAndTheLineDropped) {
  // A folder where the file should be cannot be read by anyone, root included.
  const std::filesystem::path path = h.storage.PathOf(ServiceLog::kFileName);
  ASSERT_TRUE(std::filesystem::create_directory(path));
  std::ofstream(path / "keep.txt") << "kept";
  LogCapture capture;
  log.TrackEvent("second");
  ASSERT_FALSE(capture.Warnings().empty());
  EXPECT_EQ(capture.Warnings().front(), "Cannot read " + path.string()) << "Storage says it cannot read the file";
  EXPECT_TRUE(std::filesystem::exists(path / "keep.txt")) << "what was there is left alone";
}

}  // namespace
