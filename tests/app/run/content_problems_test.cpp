// Every content file broken once in each way a careless hand or a hostile tester breaks it:
// the game names the file, the JSON path and the problem on one line, and exits with status 2
// instead of running, blocking or reading for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/game_run.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;

// The shipped files, with sounds that cost nothing to make, so each run ends at once.
constexpr const char* kQuietAudio =
    R"({"effects": [{"name": "Ping", "synth": {"layers": [{"note": "C5", "duration": 0.05}]}}]})";
const char* const kFiles[] = {"catalogue.json", "board.json",   "audio.json",
                              "animations.json", "services.json", "enemies.json", "levels.json",
                              "character.json", "tutorial.json"};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The text of a JSON object with `member` written first: `"key": value, ` before the rest.
std::string WithFirstMember(const std::string& object, const std::string& member) {
  const size_t open = object.find('{');
  return object.substr(0, open + 1) + member + ", " + object.substr(open + 1);
}

// The key of the first member of a JSON object as written.
std::string FirstKey(const std::string& object) {
  const size_t start = object.find('"');
  return object.substr(start + 1, object.find('"', start + 1) - start - 1);
}

struct Breakage {
  const char* name;
  /// Breaks `file` in the content folder `dir`; `text` is what it held.
  std::function<void(const fs::path& file, const std::string& text)> apply;
  /// The problem reported for the file, or its start when `prefixOnly`.
  std::function<std::string(const std::string& text, const fs::path& dir)> problem;
  bool prefixOnly = false;
};

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

const Breakage kBreakages[] = {
    {"KeyGivenTwice",
     [](const fs::path& file, const std::string& text) {
       const std::string key = FirstKey(text);
       Write(file, WithFirstMember(text, "\"" + key + "\": null"));
     },
     [](const std::string& text, const fs::path&) {
       return "/" + FirstKey(text) + ": field given twice in one object";
     }},
    {"SyntaxError",
     [](const fs::path& file, const std::string& text) { Write(file, text.substr(0, text.rfind('}'))); },
     [](const std::string&, const fs::path&) { return "not valid JSON: parse error at line "; }, true},
    {"NumberBeyondADouble",
     [](const fs::path& file, const std::string& text) {
       Write(file, WithFirstMember(text, "\"n\": 1e400"));
     },
     [](const std::string&, const fs::path&) { return "not valid JSON: number overflow parsing '1e400'"; }},
    {"NotAnObject", [](const fs::path& file, const std::string&) { Write(file, "[]"); },
     [](const std::string&, const fs::path&) { return "/: expected an object, found an array"; }},
    {"UnknownField",
     [](const fs::path& file, const std::string& text) {
       Write(file, WithFirstMember(text, "\"colour\": 1"));
     },
     [](const std::string&, const fs::path&) { return "/colour: unknown field; expected one of "; }, true},
    {"Missing", [](const fs::path& file, const std::string&) { fs::remove(file); },
     [](const std::string&, const fs::path& dir) { return "not found in " + dir.string(); }},
    {"Folder",
     [](const fs::path& file, const std::string&) {
       fs::remove(file);
       fs::create_directory(file);
     },
     [](const std::string&, const fs::path&) { return "cannot be read: is a folder"; }},
    {"NamedPipe",
     [](const fs::path& file, const std::string&) {
       fs::remove(file);
       ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
     },
     [](const std::string&, const fs::path&) { return "cannot be read: is not a regular file"; }},
    {"EndlessDevice",
     [](const fs::path& file, const std::string&) {
       fs::remove(file);
       fs::create_symlink("/dev/zero", file);
     },
     [](const std::string&, const fs::path&) { return "cannot be read: is not a regular file"; }},
};

TEST(ContentProblemsTest, EachBrokenFileStopsTheGameWithFilePathAndProblem) {
  TempDir dir;
  const fs::path content = dir.path / "content";
  auto fresh = [&] {
    fs::remove_all(content);
    fs::copy(MERGE_ARENA_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    Write(content / "audio.json", kQuietAudio);
  };
  const std::string arguments = "--headless --frames 1 --content-dir " + content.string() + " --data-dir " +
                                (dir.path / "data").string();

  fresh();
  GameRunResult healthy = RunGame(arguments, dir);
  ASSERT_EQ(healthy.status, 0) << healthy.stderrText;

  for (const char* file : kFiles) {
    for (const Breakage& breakage : kBreakages) {
      SCOPED_TRACE(std::string(file) + " " + breakage.name);
      fresh();
      const std::string text = ReadText(content / file);
      breakage.apply(content / file, text);
      GameRunResult r = RunGame(arguments, dir);
      EXPECT_EQ(r.status, 2);
      const std::string expected =
          "merge-arena: " + std::string(file) + ": " + breakage.problem(text, content);
      if (breakage.prefixOnly) {
        EXPECT_EQ(r.stderrText.rfind(expected, 0), 0u) << r.stderrText;
        EXPECT_EQ(r.stderrText.find('\n'), r.stderrText.size() - 1) << "one line: " << r.stderrText;
      } else {
        EXPECT_EQ(r.stderrText, expected + "\n");
      }
    }
  }
}

}  // namespace
