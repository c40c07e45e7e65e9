// The source folders stand on floors, and a folder may include only from the floors below
// it and from itself. This walks every file under src/ and names each include that reaches
// up or sideways, so a tangle is caught the day it is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// platform < catalogue < content, widgets, analytics < merge < tasks < battle < character
// < tutorial < ui < app
const std::map<std::string, int>& Floors() {
  static const std::map<std::string, int> floors = {
      {"platform", 0}, {"catalogue", 1}, {"content", 2}, {"widgets", 2},  {"analytics", 2},
      {"merge", 3},    {"tasks", 4},     {"battle", 5},  {"character", 6}, {"tutorial", 7},
      {"ui", 8},       {"app", 9}};
  return floors;
}

std::string TopFolder(const std::string& relative) { return relative.substr(0, relative.find('/')); }

// What may `from` (a path under src/) include as `target` (as written in the include)?
// Empty when allowed, else why not.
std::string Violation(const std::string& from, const std::string& target) {
  const std::string fromFolder = TopFolder(from);
  const std::string targetFolder = TopFolder(target);
  if (target.find('/') == std::string::npos) return "includes \"" + target + "\" without its folder";
  const bool fromFrontEnd = from.starts_with("platform/sdl/") || from == "app/main.cpp";
  if (target.starts_with("platform/sdl/") && !fromFrontEnd) return "reaches into the SDL front end";
  if (fromFolder == targetFolder) return "";
  const auto floorFrom = Floors().find(fromFolder);
  const auto floorTarget = Floors().find(targetFolder);
  if (floorFrom == Floors().end()) return "lives in a folder with no floor";
  if (floorTarget == Floors().end()) return "includes from a folder with no floor";
  if (floorTarget->second < floorFrom->second) return "";
  return floorTarget->second == floorFrom->second ? "includes from a folder on its own floor"
                                                   : "includes from a higher floor";
}

TEST(LayeringTest, RuleItself) {
  struct Case {
    const char* from;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"merge/tile.cpp", "platform/core/log.h", true},
      {"merge/tile.cpp", "merge/tile.h", true},
      {"merge/tile.cpp", "widgets/sound.h", true},
      {"merge/tile.cpp", "tasks/active_task.h", false},
      {"content/audio_reader.cpp", "analytics/analytics_event.h", false},
      {"platform/core/scene.cpp", "catalogue/stat_modifier.h", false},
      {"platform/core/engine.cpp", "platform/sdl/sdl_front_end.h", false},
      {"app/main.cpp", "platform/sdl/sdl_front_end.h", true},
      {"app/run/game_app.cpp", "ui/view.h", true},
      {"character/main_char.cpp", "battle/health_system.h", true},
      {"battle/level_manager.cpp", "character/main_char.h", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Violation(c.from, c.target).empty(), c.allowed) << c.from << " -> " << c.target;
}

TEST(LayeringTest, NoIncludeReachesUpOrSideways) {
  const fs::path source = MERGE_ARENA_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> problems;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const std::string from = fs::relative(entry.path(), source).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string why = Violation(from, match[1]);
      if (!why.empty()) problems.push_back(from + ":" + std::to_string(number) + " " + why + ": " + match[1].str());
    }
  }
  std::string report;
  for (const std::string& problem : problems) report += problem + "\n";
  EXPECT_TRUE(problems.empty()) << report;
}

}  // namespace
