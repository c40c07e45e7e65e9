/*
 * Drives ServiceLog through its analytics, attribution and social calls and reads back the file it
 * writes through Storage. A call should add one JSON object on a line of its own, which Lines
 * parses for exact comparison. The last two tests first put something at the log's path, an
 * ordinary file, a folder or a named pipe, to check that the file is extended in place and the
 * other two are left as they were, with a warning.
 */
#include "platform/services/service_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

// When ReadAll gives nothing, the text is empty and so is the result; at() in the callers then
// throws instead of reading past the end.
std::vector<Json> Lines(const Storage& storage) {
  std::vector<Json> lines;
  const std::string text = storage.ReadAll(ServiceLog::kFileName).value_or("");
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(Json::parse(text.substr(start, end - start)));
  // start is one past the last newline, so an unfinished tail leaves it short of the size: for
  // "{}\n{" it is 3 against 4.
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
  // The byte 0xFF cannot occur in UTF-8, so it comes back as U+FFFD, whose three bytes are EF BF
  // BD.
  EXPECT_EQ(Lines(h.storage).at(0)["token"], "ab\xEF\xBF\xBD");
}

TEST_F(ServiceLogTest, LinesAreAddedToWhatIsThereWithoutRewritingIt) {
  const std::filesystem::path path = h.storage.PathOf(ServiceLog::kFileName);
  std::ofstream(path) << R"({"service":"social","call":"Init"})" << '\n';
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  log.TrackEvent("abc123");
  h.storage.Flush();
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // Writing a new file and renaming it over the old one would give the path another inode number.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
  const std::vector<Json> lines = Lines(h.storage);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].dump(), R"({"service":"attribution","token":"abc123"})");
}

TEST_F(ServiceLogTest, WhatCannotBeAddedToIsLeftAloneAndTheLineDropped) {
  // Neither a folder nor a named pipe is written into; opening a pipe would block.
  struct Case {
    const char* name;
    // Returns void because a fatal ASSERT inside it expands to a plain return; that leaves the
    // lambda only, and the loop goes on.
    std::function<void(const std::filesystem::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"folder",
       [](const std::filesystem::path& path) {
         std::filesystem::create_directory(path);
         std::ofstream(path / "keep.txt") << "kept";
       },
       "is a folder"},
      {"named pipe", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness fresh;
    ServiceLog service{fresh.storage};
    const std::filesystem::path path = fresh.storage.PathOf(ServiceLog::kFileName);
    c.make(path);
    // Reads the type without opening the path, so it does not block on the pipe.
    const auto kind = std::filesystem::symlink_status(path).type();
    LogCapture capture;
    service.TrackEvent("second");
    ASSERT_FALSE(capture.Warnings().empty());
    EXPECT_EQ(capture.Warnings().front(), "Cannot append to " + path.string() + ": " + c.problem)
        << "Storage says it cannot add to the file";
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << "what was there is left alone";
  }
}

}  // namespace
