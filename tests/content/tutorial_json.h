#pragma once
// A small tutorial.json for content folders that tests write over their own small
// catalogues, and the three chains such a catalogue needs for it: the tutorial's steps
// look for a "CrystalGenerator", a "Saber" and "Crystal" levels 1 to 3 by name.

#include <nlohmann/json.hpp>

namespace tutorial_test {

/// The chains the small tutorial names, for a catalogue's "chains" list.
inline nlohmann::ordered_json TutorialChains() {
  return nlohmann::ordered_json::parse(R"([
    {"name": "CrystalGenerator", "entries": [{"level": 1, "icon": "🪨", "generator": {
      "table": [{"chain": "Crystal", "level": 1, "weight": 1}], "maxGenerated": 5, "cooldownTime": 10}}]},
    {"name": "Saber", "entries": [{"level": 1, "icon": "🔪"}]},
    {"name": "Crystal", "entries": [{"level": 1, "icon": "🔹"}, {"level": 2, "icon": "🔷"}, {"level": 3, "icon": "💠"}]}
  ])");
}

/// Adds TutorialChains to a catalogue's chains.
inline void AddTutorialChains(nlohmann::ordered_json& catalogue) {
  for (const auto& chain : TutorialChains()) catalogue["chains"].push_back(chain);
}

/// Two rows of five: the generator in the stack, the saber and two crystals on the open
/// row, a level-2 crystal on the half-locked (0, 4).
inline constexpr const char* kTestTutorial = R"({
  "board": {"rowSize": 2, "colSize": 5,
            "unlockedTiles": [{"row": 1, "col": 0}, {"row": 1, "col": 1}, {"row": 1, "col": 2},
                              {"row": 1, "col": 3}, {"row": 1, "col": 4}],
            "halfLockedTiles": [{"row": 0, "col": 4}],
            "boardItems": [{"row": 1, "col": 1, "chain": "Saber", "level": 1},
                           {"row": 1, "col": 3, "chain": "Crystal", "level": 1},
                           {"row": 1, "col": 4, "chain": "Crystal", "level": 1},
                           {"row": 0, "col": 4, "chain": "Crystal", "level": 2}],
            "stackItems": [{"chain": "CrystalGenerator", "level": 1}]},
  "task": {"requirements": [{"chain": "Crystal", "level": 3}], "reward": {"text": "+5 Health", "icon": "❤️"}},
  "phases": {
    "Phase0": {"text": "Tap the stack", "pointAt": "ItemStack"},
    "Phase1": {"text": "Tap the generator twice", "pointAt": "Tile_1_0"},
    "Phase1_0": {"text": "Tap the saber"},
    "Phase1_1": {"text": "Recycle it", "pointAt": "RecycleButton"},
    "Phase1_2": {"text": "Tap the generator"},
    "Phase2": {"text": "Merge the crystals", "pointAt": "Tile_1_3"},
    "Phase3": {"text": "Merge onto the frost", "pointAt": "Tile_0_4"},
    "Phase4": {"text": "Hand the task in", "pointAt": "TaskCard_0/Complete"},
    "Phase5": {"text": "Head home", "pointAt": "HomeButton"}
  }
})";

}  // namespace tutorial_test
