// enemies.json and levels.json: what they give, and every way they can be wrong, each
// reported with the file, the JSON path and the problem.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue_reader.h"
#include "content/enemies_reader.h"
#include "content/levels_reader.h"
#include "platform/core/log.h"
#include "temp_dir.h"

namespace {
using Json = nlohmann::ordered_json;

// Holds what the levels refer to: Gem with levels 1 and 2, and Chest, whose entry has the chest
// behaviour a level's chests list asks for. The three tasks are there because the catalogue reader
// expects tasks 1, 2 and 3, and Load requires a catalogue with no errors.
constexpr const char* kCatalogue = R"({"chains": [
  {"name": "Gem", "entries": [{"level": 1, "icon": "🔹"}, {"level": 2, "icon": "🔷"}]},
  {"name": "Chest", "entries": [{"level": 1, "icon": "🎁", "chest": {}}]}],
  "tasks": [{"id": 1, "requirements": [{"chain": "Gem", "level": 2}], "reward": {"text": "A star", "icon": "⭐"}},
            {"id": 2, "requirements": [{"chain": "Gem", "level": 2}], "reward": {"text": "A star", "icon": "⭐"}},
            {"id": 3, "requirements": [{"chain": "Gem", "level": 2}], "reward": {"text": "A star", "icon": "⭐"}}]})";

// Each template shows a different shape. Slime leaves out deadDelay and healthBarHeight, so the
// reader's defaults show; Brute is of the plain kind MeleeEnemy, which must bring its own
// parameters; Archer is ranged, so it may have a fire point, here without x. The breakages address
// them by index, 0, 1 and 2, so the order matters.
constexpr const char* kEnemies = R"({"templates": [
  {"name": "Slime", "kind": "Slime1Orange", "emoji": "🦠", "color": "#F28C28",
   "radius": 0.5, "height": 1.6, "poolSize": 4},
  {"name": "Brute", "kind": "MeleeEnemy", "emoji": "👾", "color": "#8e5bd9",
   "radius": 0.6, "height": 2, "deadDelay": 0.3, "healthBarHeight": 2.5, "poolSize": 2,
   "crystalDropChance": 0.5,
   "parameters": {"damageLevelSquareParameter": 0.5, "damageLevelParameter": 2, "damageConstant": 4,
                  "hpLevelSquareParameter": 5, "hpLevelParameter": 20, "hpConstant": 40,
                  "attackSpeedConstant": 1.5, "movementSpeedConstant": 2}},
  {"name": "Archer", "kind": "PunkYellowRange", "emoji": "🧑‍🎤", "color": "#F2C81F",
   "radius": 0.5, "height": 1.9, "poolSize": 3, "firePoint": {"y": 1.1, "z": 0.7}}]})";

// The two waves hold 3 + 2 = 5 enemies, exactly the kill target maxEnemyCount, so raising the
// target to 6 is enough to break the level. The first spawner has no name, which lets the tutorial
// refer to it as Spawner_0. The second wave's Slime at level 0 is legal but draws two warnings,
// which the warning test relies on.
constexpr const char* kLevels = R"({"tuning": {"minEnemyCount": 1, "maxEnemyCount": 3},
  "levels": [{
    "arena": {"width": 20, "depth": 30},
    "obstacles": [{"x": 2, "z": 3, "width": 1, "depth": 2, "height": 2}],
    "charSpawnPoint": {"x": 0, "z": -10},
    "maxEnemyCount": 5,
    "enemyPools": [{"quantity": 3, "enemyUnits": [{"enemyType": "Slime", "probability": 1, "level": 1}]},
                   {"quantity": 2, "enemyUnits": [{"enemyType": "Brute", "probability": 0.5, "level": 2},
                                                  {"enemyType": "Slime", "probability": 0.5, "level": 0}]}],
    "spawners": [{"x": 0, "z": 10, "AreaX": 2, "AreaZ": 1},
                 {"name": "north", "x": 0, "z": 14, "AreaX": 1, "AreaZ": 1}],
    "rewardItems": [{"chain": "Gem", "level": 2}],
    "chests": [{"chain": "Chest", "level": 1, "items": [{"chain": "Gem", "level": 1}]}],
    "tutorial": {"meleeSpawner": "north", "rangedSpawner": "Spawner_0"}}]})";

// Writes the three files to its own folder and keeps what the readers return. Errors are appended
// and never cleared, so use a fresh object for each Load.
struct BattleFiles {
  TempDir folder;
  std::vector<ContentError> errors;
  std::optional<EnemyContent> enemies;
  LevelsContent levels;

  // Reads in order of dependence: levels name chains of the catalogue and templates of the
  // enemies, so both must be read first. The enemy and level readers share one error list, which
  // puts enemy problems before level problems.
  void Load(const std::string& enemiesText, const std::string& levelsText) {
    std::ofstream(folder.path / kCatalogueFile) << kCatalogue;
    std::ofstream(folder.path / kEnemiesFile) << enemiesText;
    std::ofstream(folder.path / kLevelsFile) << levelsText;
    // Kept apart from errors, so that a fault in the fixed catalogue fails here and does not mix
    // with the problems a test expects.
    std::vector<ContentError> catalogueErrors;
    CatalogueContent catalogue = ReadCatalogue(folder.path, catalogueErrors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(catalogueErrors.empty()) << FormatContentError(catalogueErrors.front());
    enemies = ReadEnemies(folder.path, errors);
    // A null enemy pointer tells the levels reader that there are no templates to check names
    // against.
    levels = ReadLevels(folder.path, &*catalogue.index, enemies ? &*enemies : nullptr, errors);
  }
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const ContentError& e : errors) out.push_back(FormatContentError(e));
    return out;
  }
};

TEST(BattleReadersTest, ReadsEveryFieldOfTheSmallContent) {
  BattleFiles f;
  f.Load(kEnemies, kLevels);
  ASSERT_TRUE(f.errors.empty()) << ::testing::PrintToString(f.Problems());
  ASSERT_EQ(f.enemies->templates.size(), 3u);
  const EnemyTemplate& slime = f.enemies->templates[0];
  EXPECT_EQ(slime.kind, "Slime1Orange");
  // The file gives only the kind; the reader works out the base from it.
  EXPECT_EQ(slime.base, EnemyBaseKind::Melee);
  // The first hex pair of #F28C28 is F2, 242 of 255, so red is about 0.949.
  EXPECT_FLOAT_EQ(slime.color.r, 0xF2 / 255.0f);
  // Neither this delay nor the bar height on the next line is in Slime's entry; both are what the
  // reader fills in.
  EXPECT_FLOAT_EQ(slime.deadDelay, 0.4f);
  EXPECT_FLOAT_EQ(slime.healthBarHeight, 1.9f);
  EXPECT_FALSE(slime.parameters);
  const EnemyTemplate& brute = *f.enemies->Find("Brute");
  ASSERT_TRUE(brute.parameters);
  EXPECT_EQ(brute.parameters->hpLevelParameter, 20);
  EXPECT_EQ(brute.poolSize, 2);
  EXPECT_EQ(f.enemies->Find("Archer")->firePoint, (Vec3{0, 1.1f, 0.7f})) << "x defaults to 0";

  EXPECT_EQ(f.levels.tuning.maxEnemyCount, 3);
  EXPECT_EQ(f.levels.tuning.minTimeSpawn, 1) << "a default";
  ASSERT_EQ(f.levels.levels.size(), 1u);
  const LevelContent& level = f.levels.levels[0];
  EXPECT_EQ(level.arenaSize, (Vec2{20, 30}));
  // The width 1 becomes x; the height and the depth, both 2, fill y and z.
  EXPECT_EQ(level.obstacles[0].size, (Vec3{1, 2, 2}));
  // The file gives x and z on the ground, and y is set to 0.
  EXPECT_EQ(level.charSpawnPoint, (Vec3{0, 0, -10}));
  EXPECT_EQ(level.enemyPools[1].enemyUnits[0].enemyType, "Brute");
  EXPECT_EQ(level.enemyPools[1].enemyUnits[1].level, 0);
  EXPECT_EQ(level.spawners[0].charCheckRange, 12) << "a default";
  EXPECT_EQ(level.spawners[0].name, "Spawner_0") << "named by its place";
  EXPECT_EQ(level.spawners[1].name, "north");
  EXPECT_EQ(level.rewardItems[0]->mergeItemName, "Gem");
  EXPECT_EQ(level.chests[0].itemBase->mergeItemName, "Chest");
  EXPECT_EQ(level.chests[0].items, (std::vector<LimitedGeneratorItem>{{"Gem", 1}}));
  ASSERT_TRUE(level.tutorial);
  EXPECT_EQ(level.tutorial->meleeSpawner, "north");
  EXPECT_EQ(level.tutorial->rangedSpawner, "Spawner_0") << "a spawner named by its place";
}

// One change to a valid file and the full list of problems it must cause, in order, file name
// included.
struct Breakage {
  const char* name;
  bool inLevels;
  // JSON pointer into the file chosen by inLevels. It may name a member that does not exist yet,
  // which adds it.
  const char* pointer;
  const char* value;  // null removes the member
  std::vector<std::string> problems;
};

// GoogleTest finds this overload through the argument's type and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }

class BrokenBattleFileTest : public ::testing::TestWithParam<Breakage> {};

// Parses the good text, applies the change, writes it back and loads it beside the other file
// untouched, so each problem stems from that one change.
TEST_P(BrokenBattleFileTest, ReportsFilePathAndProblem) {
  const Breakage& b = GetParam();
  Json json = Json::parse(b.inLevels ? kLevels : kEnemies);
  Json::json_pointer pointer(b.pointer);
  // Assigning through a pointer replaces a member or adds a missing one, which is how the
  // parameters of Slime and the boss field get in. A null value goes to the parent object and
  // erases the last part of the pointer.
  if (b.value)
    json[pointer] = Json::parse(b.value);
  else
    json[pointer.parent_pointer()].erase(pointer.back());
  BattleFiles f;
  f.Load(b.inLevels ? kEnemies : json.dump(), b.inLevels ? json.dump() : kLevels);
  EXPECT_EQ(f.Problems(), b.problems);
}

// The second wave's first unit, a Brute at level 2.
const char* kUnit = "/levels/0/enemyPools/1/enemyUnits/0";

// Some rows need more than a look at the value. Renaming Brute also breaks the wave that names it,
// so two files complain. 3000000000 is a whole number but above 2147483647, while 1e12 is written
// as a floating-point number and is refused as not whole. 1e38 is below the float limit of about
// 3.4e38, so enemies.json accepts it; the overflow is found only in levels.json, where the Brute's
// level is known. Expected texts are compared whole, so rewording a message in a reader means
// changing it here.
INSTANTIATE_TEST_SUITE_P(
    All, BrokenBattleFileTest,
    ::testing::Values(
        Breakage{"DuplicateTemplateName", false, "/templates/1/name", R"("Slime")",
                 {"enemies.json: /templates/1/name: template name \"Slime\" is already used at /templates/0; names "
                  "are pool tags and must differ",
                  "levels.json: /levels/0/enemyPools/1/enemyUnits/0/enemyType: no enemy template is named \"Brute\" "
                  "in enemies.json"}},
        Breakage{"ShotsPoolTagTaken", false, "/templates/1/name", R"("Projectile")",
                 {"enemies.json: /templates/1/name: template name \"Projectile\" is the enemy shots' pool tag; "
                  "choose another",
                  "levels.json: /levels/0/enemyPools/1/enemyUnits/0/enemyType: no enemy template is named \"Brute\" "
                  "in enemies.json"}},
        Breakage{"UnknownKind", false, "/templates/0/kind", R"("Slime9")",
                 {"enemies.json: /templates/0/kind: unknown enemy kind \"Slime9\""}},
        Breakage{"PoolOfNone", false, "/templates/0/poolSize", "0",
                 {"enemies.json: /templates/0/poolSize: must be at least 1, found 0"}},
        Breakage{"BadColour", false, "/templates/0/color", R"("orange")",
                 {"enemies.json: /templates/0/color: expected a colour like \"#F28C28\", found \"orange\""}},
        Breakage{"PlainWithoutParameters", false, "/templates/1/parameters", nullptr,
                 {"enemies.json: /templates/1/parameters: missing required field"}},
        Breakage{"KindWithParameters", false, "/templates/0/parameters", "{}",
                 {"enemies.json: /templates/0/parameters: the kind \"Slime1Orange\" has fixed formulas and takes no "
                  "parameters"}},
        Breakage{"DropChanceAboveOne", false, "/templates/1/crystalDropChance", "1.5",
                 {"enemies.json: /templates/1/crystalDropChance: must be at most 1, found 1.5"}},
        Breakage{"FirePointOfAMeleeEnemy", false, "/templates/0/firePoint", R"({"y": 1})",
                 {"enemies.json: /templates/0/firePoint: only a ranged enemy has a fire point"}},
        Breakage{"FirePointUnderground", false, "/templates/2/firePoint/y", "-0.5",
                 {"enemies.json: /templates/2/firePoint/y: must be at least 0, found -0.5"}},
        Breakage{"FirePointWithoutHeight", false, "/templates/2/firePoint/y", nullptr,
                 {"enemies.json: /templates/2/firePoint/y: missing required field"}},
        Breakage{"NoLevels", true, "/levels", "[]", {"levels.json: /levels: there must be at least one level"}},
        Breakage{"KillTargetZero", true, "/levels/0/maxEnemyCount", "0",
                 {"levels.json: /levels/0/maxEnemyCount: must be at least 1, found 0"}},
        Breakage{"WaveOfNone", true, "/levels/0/enemyPools/0/quantity", "0",
                 {"levels.json: /levels/0/enemyPools/0/quantity: must be at least 1, found 0"}},
        Breakage{"WavesShortOfTheTarget", true, "/levels/0/maxEnemyCount", "6",
                 {"levels.json: /levels/0/enemyPools: the waves hold 5 enemies, fewer than the kill target 6, so the "
                  "level could not be won"}},
        Breakage{"UnknownTemplate", true, "/levels/0/enemyPools/1/enemyUnits/0/enemyType", R"("Ghost")",
                 {std::string("levels.json: ") + kUnit +
                  "/enemyType: no enemy template is named \"Ghost\" in enemies.json"}},
        Breakage{"ProbabilityAboveOne", true, "/levels/0/enemyPools/1/enemyUnits/0/probability", "1.2",
                 {std::string("levels.json: ") + kUnit + "/probability: must be at most 1, found 1.2"}},
        Breakage{"NegativeEnemyLevel", true, "/levels/0/enemyPools/1/enemyUnits/0/level", "-1",
                 {std::string("levels.json: ") + kUnit + "/level: must be at least 0, found -1"}},
        Breakage{"WaveWithoutUnits", true, "/levels/0/enemyPools/0/enemyUnits", "[]",
                 {"levels.json: /levels/0/enemyPools/0/enemyUnits: a wave needs at least one unit"}},
        Breakage{"NoSpawner", true, "/levels/0/spawners", "[]",
                 {"levels.json: /levels/0/spawners: a level needs at least one spawner"}},
        Breakage{"SpawnerNameTakenByAnother", true, "/levels/0/spawners/1/name", R"("Spawner_0")",
                 {"levels.json: /levels/0/spawners/1/name: another spawner of this level is named \"Spawner_0\""}},
        Breakage{"EmptySpawnerName", true, "/levels/0/spawners/1/name", R"("")",
                 {"levels.json: /levels/0/spawners/1/name: a spawner's name may not be empty"}},
        Breakage{"NegativeArea", true, "/levels/0/spawners/0/AreaX", "-1",
                 {"levels.json: /levels/0/spawners/0/AreaX: must be at least 0, found -1"}},
        Breakage{"ChestThatIsNotAChest", true, "/levels/0/chests/0/chain", R"("Gem")",
                 {"levels.json: /levels/0/chests/0/chain: \"Gem\" level 1 is not a chest of the catalogue"}},
        Breakage{"UnknownRewardItem", true, "/levels/0/rewardItems/0/level", "7",
                 {"levels.json: /levels/0/rewardItems/0/level: chain \"Gem\" has no level 7"}},
        Breakage{"UnknownChestItem", true, "/levels/0/chests/0/items/0/chain", R"("Rock")",
                 {"levels.json: /levels/0/chests/0/items/0/chain: unknown chain \"Rock\""}},
        Breakage{"TutorialOfAnotherSpawner", true, "/levels/0/tutorial/meleeSpawner", R"("south")",
                 {"levels.json: /levels/0/tutorial/meleeSpawner: no spawner of this level is named \"south\""}},
        Breakage{"TutorialWithoutItsRangedSpawner", true, "/levels/0/tutorial/rangedSpawner", nullptr,
                 {"levels.json: /levels/0/tutorial/rangedSpawner: missing required field"}},
        Breakage{"BurstLargerThanTheBattleHolds", true, "/tuning/maxEnemyCount", "2001",
                 {"levels.json: /tuning/maxEnemyCount: must be at most 2000, found 2001"}},
        Breakage{"KillTargetBeyondAWholeNumber", true, "/levels/0/maxEnemyCount", "3000000000",
                 {"levels.json: /levels/0/maxEnemyCount: must fit a 32-bit whole number, found 3000000000"}},
        Breakage{"WaveBeyondAWholeNumber", true, "/levels/0/enemyPools/0/quantity", "1e12",
                 {"levels.json: /levels/0/enemyPools/0/quantity: expected a whole number, found 1000000000000.0"}},
        Breakage{"EnemyLevelAboveTheHighest", true, "/levels/0/enemyPools/1/enemyUnits/0/level", "10001",
                 {"levels.json: /levels/0/enemyPools/1/enemyUnits/0/level: must be at most 10000, found 10001"}},
        Breakage{"HealthThatIsNotAFiniteNumber", false, "/templates/1/parameters/hpLevelSquareParameter", "1e38",
                 {"levels.json: /levels/0/enemyPools/1/enemyUnits/0/level: Brute at level 2 has a health or damage "
                  "that is not a finite number"}},
        Breakage{"UnknownField", true, "/levels/0/boss", "1",
                 {"levels.json: /levels/0/boss: unknown field; expected one of arena, obstacles, charSpawnPoint, "
                  "maxEnemyCount, enemyPools, spawners, rewardItems, chests, tutorial"}}));

TEST(BattleReadersTest, UnitsThatCouldNotMoveOrAttackAreAllowedWithAWarning) {
  BattleFiles f;
  // Has to exist before Load, since the warnings are logged while the files are read.
  LogCapture log;
  f.Load(kEnemies, kLevels);
  // The second unit of the second wave is a slime at level 0: attack delay and speed 0.
  EXPECT_TRUE(f.errors.empty());
  // One unit gives two warnings, movement first. The Brute at level 2 and the slimes at level 1
  // give none.
  EXPECT_EQ(log.Warnings(),
            (std::vector<std::string>{"levels.json: /levels/0/enemyPools/1/enemyUnits/1: Slime at level 0 never moves",
                                      "levels.json: /levels/0/enemyPools/1/enemyUnits/1: Slime at level 0 strikes "
                                      "every frame"}));
}

TEST(BattleReadersTest, LevelsAreNotCheckedAgainstEnemiesThatCouldNotBeRead) {
  BattleFiles f;
  // An array in place of the root object leaves enemies empty, so Load passes null. The levels
  // still name Slime and Brute, yet no unknown-template problem follows the one real cause.
  f.Load("[]", kLevels);
  EXPECT_EQ(f.Problems(), std::vector<std::string>{"enemies.json: /: expected an object, found an array"});
}

}  // namespace
