/*
 * Turns the parsed levels.json into a LevelsContent, going on after a problem so that one pass can
 * report several. Read takes the tuning and then each level; ReadLevel passes one LevelContent
 * through the methods for obstacles, waves, spawners, tutorial and rewards, each filling its own
 * part. A required number that fails to read is stored as 0 and a required string as empty, so the
 * result means something only if no problem was reported. The tutorial must come after the
 * spawners, because its names are looked up among them. Checks against the catalogue or the enemy
 * templates are skipped when that pointer is null.
 */
#include "content/levels_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "catalogue/merge_item_limited_generator_base.h"
#include "platform/core/log.h"
#include "platform/io/json_reader.h"

namespace {
using Json = JsonReader::Json;

// What counts is a component derived from the limited generator base, whatever the chain is
// called.
bool IsChest(const MergeItemBase& entry) {
  for (const auto& component : entry.components)
    if (dynamic_cast<const MergeItemLimitedGeneratorBase*>(component.get())) return true;
  return false;
}

// Owns nothing: it writes into the caller's content and reports through the caller's reader, so it
// must not outlive the ReadLevels call that makes it.
class LevelsReader {
 public:
  LevelsReader(JsonReader& reader, LevelsContent& content, const CatalogueIndex* catalogue,
               const EnemyContent* enemies)
      : reader_(reader), content_(content), catalogue_(catalogue), enemies_(enemies) {}

  void Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/", {"tuning", "levels"})) return;
    ReadTuning(root);
    const Json* list = reader_.Array(root, "/", "levels", true);
    if (!list) return;
    // Reported but not returned from, as the loop below simply has nothing to do for an empty
    // list.
    if (list->empty()) reader_.Report("/levels", "there must be at least one level");
    for (size_t i = 0; i < list->size(); ++i) ReadLevel((*list)[i], JsonReader::Child("/levels", i));
  }

 private:
  // Each field falls back to the value LevelTuning already holds, so a missing "tuning", or one
  // that names only some fields, leaves the other defaults in place.
  void ReadTuning(const Json& root) {
    const std::string path = "/tuning";
    const Json* json = reader_.Object(
        root, "/", "tuning", {"minEnemyCount", "maxEnemyCount", "minTimeSpawn", "maxTimeSpawn", "currentLevel"},
        false);
    if (!json) return;
    LevelTuning& t = content_.tuning;
    // A burst larger than the enemies that may be out at once could only be refused spawn by spawn.
    const NumberRange burst = NumberRange::Between(0, kMaxEnemiesOut);
    t.minEnemyCount = reader_.OptionalInt(*json, path, "minEnemyCount", t.minEnemyCount, burst);
    t.maxEnemyCount = reader_.OptionalInt(*json, path, "maxEnemyCount", t.maxEnemyCount, burst);
    t.minTimeSpawn = reader_.OptionalFloat(*json, path, "minTimeSpawn", t.minTimeSpawn, NumberRange::AtLeast(0));
    t.maxTimeSpawn = reader_.OptionalFloat(*json, path, "maxTimeSpawn", t.maxTimeSpawn, NumberRange::AtLeast(0));
    t.currentLevel = reader_.OptionalInt(*json, path, "currentLevel", t.currentLevel, NumberRange::AtLeast(0));
  }

  // An "x" and "z" on the ground, each optional.
  Vec3 ReadPoint(const Json& json, const std::string& path) {
    // The height stays 0 and a missing coordinate counts as 0, so {"x": 5} gives (5, 0, 0).
    return {reader_.OptionalFloat(json, path, "x", 0), 0, reader_.OptionalFloat(json, path, "z", 0)};
  }

  // A level that ExpectObject turns down is not appended. One with bad fields still is, so that
  // the rest of it is checked in the same pass.
  void ReadLevel(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path,
                              {"arena", "obstacles", "charSpawnPoint", "maxEnemyCount", "enemyPools", "spawners",
                               "rewardItems", "chests", "tutorial"}))
      return;
    LevelContent level;
    // Without "arena" the level keeps its default size; once the object is there, both sides are
    // required and must be above 0.
    if (const Json* arena = reader_.Object(json, path, "arena", {"width", "depth"}, false)) {
      const std::string arenaPath = JsonReader::Child(path, "arena");
      level.arenaSize = {reader_.RequireFloat(*arena, arenaPath, "width", NumberRange::Above(0)).value_or(0),
                         reader_.RequireFloat(*arena, arenaPath, "depth", NumberRange::Above(0)).value_or(0)};
    }
    ReadObstacles(json, path, level);
    if (const Json* spawn = reader_.Object(json, path, "charSpawnPoint", {"x", "z"}, false))
      level.charSpawnPoint = ReadPoint(*spawn, JsonReader::Child(path, "charSpawnPoint"));
    // The optional itself goes on to ReadWaves, which compares the waves only with a target that
    // read well; the level stores 0 after a problem.
    std::optional<int> target = reader_.RequireInt(json, path, "maxEnemyCount", NumberRange::AtLeast(1));
    level.maxEnemyCount = target.value_or(0);
    ReadWaves(json, path, level, target);
    // Comparing the count before and after ReadSpawners tells whether that call reported anything,
    // whatever earlier parts of the level had already reported.
    const std::size_t problemsBefore = reader_.ErrorCount();
    ReadSpawners(json, path, level);
    // Names are looked up only among spawners that all read well, so one broken spawner is
    // not reported again by the tutorial.
    ReadTutorial(json, path, level, reader_.ErrorCount() == problemsBefore);
    ReadRewards(json, path, level);
    content_.levels.push_back(std::move(level));
  }

  // An entry that is not a proper object is skipped, while one with a bad size is kept with 0 in
  // that place; either way the problem has been reported.
  void ReadObstacles(const Json& json, const std::string& path, LevelContent& level) {
    const Json* list = reader_.Array(json, path, "obstacles", false);
    if (!list) return;
    const std::string listPath = JsonReader::Child(path, "obstacles");
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string itemPath = JsonReader::Child(listPath, i);
      const Json& item = (*list)[i];
      if (!reader_.ExpectObject(item, itemPath, {"x", "z", "width", "depth", "height"})) continue;
      ObstacleContent obstacle;
      obstacle.position = ReadPoint(item, itemPath);
      // The order is width, height, depth, so that the height stands in the middle as it does in
      // the position.
      obstacle.size = {reader_.RequireFloat(item, itemPath, "width", NumberRange::Above(0)).value_or(0),
                       reader_.RequireFloat(item, itemPath, "height", NumberRange::Above(0)).value_or(0),
                       reader_.RequireFloat(item, itemPath, "depth", NumberRange::Above(0)).value_or(0)};
      level.obstacles.push_back(obstacle);
    }
  }

  // Adds up the waves' quantities and holds them against the kill target. With a target of 8,
  // waves of 3 and 4 make 7 and are reported, while 3 and 5 pass. An empty list adds up to 0,
  // which is below any target that read well, so it needs no check of its own.
  void ReadWaves(const Json& json, const std::string& path, LevelContent& level, std::optional<int> target) {
    const Json* list = reader_.Array(json, path, "enemyPools", true);
    if (!list) return;
    const std::string listPath = JsonReader::Child(path, "enemyPools");
    long total = 0;
    // Turns false once a wave or its quantity fails to read. The total then lacks an unknown
    // amount, and calling it too small could be a false report.
    bool countsKnown = true;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string wavePath = JsonReader::Child(listPath, i);
      const Json& item = (*list)[i];
      if (!reader_.ExpectObject(item, wavePath, {"quantity", "enemyUnits"})) {
        countsKnown = false;
        continue;
      }
      EnemyWaveContent wave;
      std::optional<int> quantity = reader_.RequireInt(item, wavePath, "quantity", NumberRange::AtLeast(1));
      // Joined with the earlier value, so a good wave after a bad one does not make the total
      // count as known again.
      countsKnown = countsKnown && quantity.has_value();
      wave.quantity = quantity.value_or(0);
      total += wave.quantity;
      ReadUnits(item, wavePath, wave);
      level.enemyPools.push_back(std::move(wave));
    }
    if (target && countsKnown && total < *target)
      reader_.Report(JsonReader::Child(path, "enemyPools"),
                     "the waves hold " + std::to_string(total) + " enemies, fewer than the kill target " +
                         std::to_string(*target) + ", so the level could not be won");
  }

  // Units with an unknown type or a bad number are still added to the wave; the reports, not their
  // absence from the list, are what mark them as wrong.
  void ReadUnits(const Json& json, const std::string& path, EnemyWaveContent& wave) {
    const Json* list = reader_.Array(json, path, "enemyUnits", true);
    if (!list) return;
    const std::string listPath = JsonReader::Child(path, "enemyUnits");
    if (list->empty()) reader_.Report(listPath, "a wave needs at least one unit");
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string unitPath = JsonReader::Child(listPath, i);
      const Json& item = (*list)[i];
      if (!reader_.ExpectObject(item, unitPath, {"enemyType", "probability", "level"})) continue;
      EnemyUnitContent unit;
      unit.enemyType = reader_.RequireString(item, unitPath, "enemyType").value_or("");
      // An empty type is what a failed RequireString leaves behind, so it is passed over here
      // rather than reported a second time.
      if (!unit.enemyType.empty() && enemies_ && !enemies_->Find(unit.enemyType))
        reader_.Report(JsonReader::Child(unitPath, "enemyType"),
                       "no enemy template is named \"" + unit.enemyType + "\" in enemies.json");
      unit.probability = reader_.RequireFloat(item, unitPath, "probability", NumberRange::Between(0, 1)).value_or(0);
      unit.level = reader_.RequireInt(item, unitPath, "level", NumberRange::Between(0, kMaxEnemyLevel)).value_or(0);
      // Comes after the type and the level are set, because the stat formulas depend on both.
      CheckStats(unit, unitPath);
      wave.enemyUnits.push_back(std::move(unit));
    }
  }

  // Stats that are not finite numbers make an enemy no hit can kill; they are refused. Stats
  // of 0 are legal but make an enemy that stands still, strikes every frame or never fires;
  // worth a word to whoever wrote the level.
  void CheckStats(const EnemyUnitContent& unit, const std::string& path) {
    // An unknown type ends the check quietly, since ReadUnits has reported it already.
    const EnemyTemplate* t = enemies_ ? enemies_->Find(unit.enemyType) : nullptr;
    if (!t) return;
    const EnemyKind* kind = FindEnemyKind(t->kind);
    // A kind that is found brings its own stat formula, which takes precedence. Otherwise the
    // plain formula works from the template's parameters, and with neither there are no stats to
    // check.
    if (!kind && !t->parameters) return;
    const EnemyStats stats = kind ? kind->stats(unit.level) : PlainEnemyStats(*t->parameters, unit.level);
    const std::string what = unit.enemyType + " at level " + std::to_string(unit.level);
    // Both infinity and NaN fail this test. The report points at the level because the formulas
    // take it as input, and the return leaves out the speed warnings for a unit that is refused
    // anyway.
    if (!std::isfinite(stats.maxHealth) || !std::isfinite(stats.damage)) {
      reader_.Report(JsonReader::Child(path, "level"), what + " has a health or damage that is not a finite number");
      return;
    }
    // The warnings go to the log and not to the error list, so they do not stop the content from
    // loading. They therefore have to spell out the file and path themselves.
    const std::string where = reader_.File() + ": " + path + ": " + what;
    if (stats.movementSpeed <= 0) Log::Warning(where + " never moves");
    // Only the melee base is described as striking; any other base kind is described as firing.
    if (stats.attackSpeed <= 0)
      Log::Warning(where + (t->base == EnemyBaseKind::Melee ? " strikes every frame" : " never fires"));
  }

  void ReadSpawners(const Json& json, const std::string& path, LevelContent& level) {
    const Json* list = reader_.Array(json, path, "spawners", true);
    if (!list) return;
    const std::string listPath = JsonReader::Child(path, "spawners");
    if (list->empty()) reader_.Report(listPath, "a level needs at least one spawner");
    // Made afresh for each level, so spawners of different levels may share a name.
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string spawnerPath = JsonReader::Child(listPath, i);
      const Json& item = (*list)[i];
      if (!reader_.ExpectObject(item, spawnerPath, {"name", "x", "z", "AreaX", "AreaZ", "charCheckRange"})) continue;
      SpawnerContent spawner;
      // Others find a spawner by its name, so two of one level may not share it.
      spawner.name = reader_.OptionalString(item, spawnerPath, "name", "Spawner_" + std::to_string(i));
      // An empty name never enters the set, so two of them are each reported as empty and not as
      // duplicates.
      if (spawner.name.empty())
        reader_.Report(JsonReader::Child(spawnerPath, "name"), "a spawner's name may not be empty");
      else if (!names.insert(spawner.name).second)
        reader_.Report(JsonReader::Child(spawnerPath, "name"),
                       "another spawner of this level is named \"" + spawner.name + "\"");
      spawner.position = ReadPoint(item, spawnerPath);
      spawner.areaX = reader_.RequireFloat(item, spawnerPath, "AreaX", NumberRange::AtLeast(0)).value_or(0);
      spawner.areaZ = reader_.RequireFloat(item, spawnerPath, "AreaZ", NumberRange::AtLeast(0)).value_or(0);
      spawner.charCheckRange = reader_.OptionalFloat(item, spawnerPath, "charCheckRange", spawner.charCheckRange,
                                                     NumberRange::AtLeast(0));
      // Added even when its name was reported; ReadLevel then sees the raised error count and
      // tells ReadTutorial not to rely on the list.
      level.spawners.push_back(spawner);
    }
  }

  // The tutorial names two spawners of its own level.
  void ReadTutorial(const Json& json, const std::string& path, LevelContent& level, bool spawnersKnown) {
    const Json* tutorial = reader_.Object(json, path, "tutorial", {"meleeSpawner", "rangedSpawner"}, false);
    if (!tutorial) return;
    const std::string tutorialPath = JsonReader::Child(path, "tutorial");
    // Returns the name as read, known or not. An unknown one is reported only when the spawners
    // all read well, and an empty one is left to RequireString. Both keys may name the same
    // spawner.
    auto spawnerName = [&](const char* key) {
      std::string name = reader_.RequireString(*tutorial, tutorialPath, key).value_or("");
      const bool known = std::any_of(level.spawners.begin(), level.spawners.end(),
                                     [&name](const SpawnerContent& spawner) { return spawner.name == name; });
      if (spawnersKnown && !name.empty() && !known)
        reader_.Report(JsonReader::Child(tutorialPath, key), "no spawner of this level is named \"" + name + "\"");
      return name;
    };
    // Braced initialisers are evaluated left to right, so problems with "meleeSpawner" are
    // reported before those with "rangedSpawner".
    level.tutorial = TutorialContent{spawnerName("meleeSpawner"), spawnerName("rangedSpawner")};
  }

  // Reads two independent lists. The first is wrapped in an if and does not return early, because
  // a level without "rewardItems" may still have "chests".
  void ReadRewards(const Json& json, const std::string& path, LevelContent& level) {
    if (const Json* list = reader_.Array(json, path, "rewardItems", false)) {
      const std::string listPath = JsonReader::Child(path, "rewardItems");
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string itemPath = JsonReader::Child(listPath, i);
        if (!reader_.ExpectObject((*list)[i], itemPath, {"chain", "level"})) continue;
        // Only resolved entries are stored, so the list holds no nulls; without a catalogue it
        // stays as it was.
        if (auto entry = ReadItem((*list)[i], itemPath)) level.rewardItems.push_back(entry);
      }
    }
    const Json* chests = reader_.Array(json, path, "chests", false);
    if (!chests) return;
    const std::string chestsPath = JsonReader::Child(path, "chests");
    for (size_t i = 0; i < chests->size(); ++i) {
      const std::string chestPath = JsonReader::Child(chestsPath, i);
      const Json& item = (*chests)[i];
      if (!reader_.ExpectObject(item, chestPath, {"chain", "level", "items"})) continue;
      ChestContent chest;
      // May be null, after a problem or without a catalogue. The chest test is then skipped, but
      // the items are still read so that their problems show up in the same pass.
      chest.itemBase = ReadItem(item, chestPath);
      if (chest.itemBase && !IsChest(*chest.itemBase))
        reader_.Report(JsonReader::Child(chestPath, "chain"),
                       "\"" + chest.itemBase->mergeItemName + "\" level " + std::to_string(chest.itemBase->level) +
                           " is not a chest of the catalogue");
      if (const Json* rows = reader_.Array(item, chestPath, "items", true)) {
        const std::string rowsPath = JsonReader::Child(chestPath, "items");
        if (rows->empty()) reader_.Report(rowsPath, "a chest needs at least one item");
        for (size_t r = 0; r < rows->size(); ++r) {
          const std::string rowPath = JsonReader::Child(rowsPath, r);
          if (!reader_.ExpectObject((*rows)[r], rowPath, {"chain", "level"})) continue;
          // Keeps just the chain name and level of the entry, unlike the reward items and the
          // chest itself, which hold the catalogue entry.
          if (auto entry = ReadItem((*rows)[r], rowPath)) chest.items.push_back({entry->mergeItemName, entry->level});
        }
      }
      level.chests.push_back(std::move(chest));
    }
  }

  // The catalogue entry the chain and level name; null after a problem, and always null
  // without a catalogue to check against.
  std::shared_ptr<const MergeItemBase> ReadItem(const Json& json, const std::string& path) {
    // Read before the catalogue is tested, so the form of the reference is checked even when there
    // is nothing to resolve it against.
    std::optional<ItemReference> reference = CatalogueIndex::ReadReference(reader_, json, path);
    if (!reference || !catalogue_) return nullptr;
    return catalogue_->Resolve(reader_, *reference);
  }

  JsonReader& reader_;
  LevelsContent& content_;
  // Null switches off the lookup of items, just as a null `enemies_` switches off the type and
  // stat checks.
  const CatalogueIndex* catalogue_;
  const EnemyContent* enemies_;
};
}  // namespace

// When ReadFile yields no root, the content is returned just as it was constructed, so callers
// have to look at `errors` to tell the difference.
LevelsContent ReadLevels(const std::filesystem::path& folder, const CatalogueIndex* catalogue,
                         const EnemyContent* enemies, std::vector<ContentError>& errors) {
  LevelsContent content;
  JsonReader reader(kLevelsFile, errors);
  if (std::optional<Json> root = reader.ReadFile(folder)) LevelsReader(reader, content, catalogue, enemies).Read(*root);
  return content;
}
