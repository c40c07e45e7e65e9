/*
 * Checks which addresses UrlOpener passes on and how it starts a program. The fixture replaces the
 * launcher with one that records its arguments and returns a chosen result, so those tests start
 * no browser. The spawn test calls SpawnDetached itself and watches for the file that touch makes.
 */
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  UrlOpenerTest() {
    Log::SetEcho(false);
    opener.launcher = [this](const std::vector<std::string>& arguments) {
      launched.push_back(arguments);
      return launches;
    };
  }
  UrlOpener opener;
  std::vector<std::vector<std::string>> launched;
  // What the fake launcher returns; false plays a browser that fails to start.
  bool launches = true;
  LogCapture log;
};

TEST_F(UrlOpenerTest, AWebAddressGoesToXdgOpenAsOneArgument) {
  for (const std::string url :
       {"https://example.com/privacy", "http://example.com", "HTTPS://Example.com/a?b=1&c=$(x);d"}) {
    launched.clear();
    EXPECT_TRUE(opener.Open(url)) << url;
    // The address must arrive unchanged as one element, with its capitals and the characters a
    // shell would act on, such as & and $( ).
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", url}})) << url;
  }
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(UrlOpenerTest, AnythingButAWebAddressIsRefusedWithAWarning) {
  for (const std::string url :
       {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "example.com", "https://", "ftp://example.com",
        "https://example.com/a b", "https://example.com/\nrm", "httpx://example.com"}) {
    // A capture for each address, so that a warning from an earlier one cannot satisfy the check.
    LogCapture capture;
    EXPECT_FALSE(opener.Open(url)) << url;
    EXPECT_TRUE(capture.HasWarning("Refused to open \"" + url + "\": only http and https addresses are opened")) << url;
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(UrlOpenerTest, ABrowserThatCannotStartIsAWarning) {
  launches = false;
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_TRUE(log.HasWarning("Could not start the browser for \"https://example.com\""));
}

TEST(UrlOpenerSpawnTest, RunsAProgramFromThePathWithEachArgumentAsItStands) {
  TempDir folder;
  // Through a shell this would make other files, or none.
  const std::filesystem::path file = folder.path / "a;b $(echo c) 'd'";
  ASSERT_TRUE(UrlOpener::SpawnDetached({"touch", file.string()}));
  // The program runs on its own; give it a moment to finish.
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(file));
  // A default directory_iterator is the end, so this counts the entries; a name split at its
  // spaces or semicolon would give another count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);

  // A program that cannot be found is reported in the return value, as is an empty argument list.
  EXPECT_FALSE(UrlOpener::SpawnDetached({"merge-arena-no-such-program"}));
  EXPECT_FALSE(UrlOpener::SpawnDetached({}));
}

}  // namespace
