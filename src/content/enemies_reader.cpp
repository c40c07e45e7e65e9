/*
 * Turns the enemy template list of a JSON file into EnemyContent, collecting problems along the
 * way instead of stopping at the first. ReadEnemies opens the file and hands its root to
 * EnemiesReader, which walks the list and builds one template per entry. ReadTemplate fills the
 * plain fields first, then ReadKind settles the base kind and scaling, and ReadFirePoint relies on
 * that base, so this order matters. The JsonReader is shared by every step and carries the error
 * list, while JSON paths are passed down so that each report names its place.
 */
#include "content/enemies_reader.h"

#include <map>
#include <optional>
#include <string>

#include "platform/io/json_reader.h"

namespace {
using Json = JsonReader::Json;

constexpr float kDefaultDeadDelay = 0.4f;
constexpr float kBarAboveHead = 0.3f;

// Accepts exactly '#' and six hex digits of either case; anything else gives nullopt and leaves
// the reporting to the caller. Alpha is always 1.
std::optional<Color> ParseColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    // Channel i starts at character 1 + 2 * i, so at 1, 3 and 5. In "#F28C28" red is "F2": 15 * 16
    // + 2 = 242, and 242 / 255 is about 0.949.
    for (char c : text.substr(1 + 2 * i, 2)) {
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    channels[i] = value / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], 1};
}

class EnemiesReader {
 public:
  EnemiesReader(JsonReader& reader, EnemyContent& content) : reader_(reader), content_(content) {}

  /// False when there was no list of templates.
  bool Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/", {"templates"})) return false;
    const Json* list = reader_.Array(root, "/", "templates", true);
    if (!list) return false;
    // Maps each accepted name to the path of the template that took it first, so that a
    // duplicate's report can point back to it.
    std::map<std::string, std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string path = JsonReader::Child("/templates", i);
      std::optional<EnemyTemplate> read = ReadTemplate((*list)[i], path);
      if (!read) continue;
      // Checked before the name is recorded, so a refused template never counts as the first user
      // of a name.
      if (read->name == EnemyTemplate::kProjectilePoolTag) {
        reader_.Report(JsonReader::Child(path, "name"),
                       "template name \"" + read->name + "\" is the enemy shots' pool tag; choose another");
        continue;
      }
      // try_emplace leaves an existing entry untouched, so for a duplicate first->second is still
      // the earlier template's path. The earlier template stays and the later one is dropped.
      auto [first, added] = seen.try_emplace(read->name, path);
      if (!added) {
        reader_.Report(JsonReader::Child(path, "name"),
                       "template name \"" + read->name + "\" is already used at " + first->second +
                           "; names are pool tags and must differ");
        continue;
      }
      content_.templates.push_back(std::move(*read));
    }
    return true;
  }

 private:
  std::optional<EnemyTemplate> ReadTemplate(const Json& json, const std::string& path) {
    if (!reader_.ExpectObject(json, path,
                              {"name", "kind", "emoji", "color", "radius", "height", "deadDelay", "healthBarHeight",
                               "poolSize", "crystalDropChance", "firePoint", "parameters"}))
      return std::nullopt;
    EnemyTemplate t;
    // A field that can't be read falls back to an empty or zero value and reading goes on, so one
    // pass can report several problems in the same template.
    t.name = reader_.RequireString(json, path, "name").value_or("");
    t.kind = reader_.RequireString(json, path, "kind").value_or("");
    t.emoji = reader_.RequireString(json, path, "emoji").value_or("");
    if (std::optional<std::string> color = reader_.RequireString(json, path, "color")) {
      if (std::optional<Color> parsed = ParseColor(*color))
        t.color = *parsed;
      else
        reader_.Report(JsonReader::Child(path, "color"), "expected a colour like \"#F28C28\", found \"" + *color + "\"");
    }
    t.radius = reader_.RequireFloat(json, path, "radius", NumberRange::Above(0)).value_or(0);
    t.height = reader_.RequireFloat(json, path, "height", NumberRange::Above(0)).value_or(0);
    t.deadDelay = reader_.OptionalFloat(json, path, "deadDelay", kDefaultDeadDelay, NumberRange::AtLeast(0));
    // The default builds on t.height, so height must be read before this. A height of 1.6 with no
    // bar height given puts the bar at 1.9.
    t.healthBarHeight =
        reader_.OptionalFloat(json, path, "healthBarHeight", t.height + kBarAboveHead, NumberRange::AtLeast(0));
    t.poolSize = reader_.RequireInt(json, path, "poolSize", NumberRange::Between(1, kMaxPoolSize)).value_or(0);
    t.crystalDropChance =
        reader_.OptionalFloat(json, path, "crystalDropChance", 0, NumberRange::Between(0, 1));
    ReadKind(json, path, t);
    ReadFirePoint(json, path, t);
    // Kept with its problems, so that levels naming it are not reported as well.
    if (t.name.empty()) return std::nullopt;
    return t;
  }

  void ReadKind(const Json& json, const std::string& path, EnemyTemplate& t) {
    if (t.kind.empty()) return;
    const bool plainMelee = t.kind == EnemyTemplate::kPlainMelee;
    const bool plainRange = t.kind == EnemyTemplate::kPlainRange;
    const EnemyKind* kind = FindEnemyKind(t.kind);
    if (!kind && !plainMelee && !plainRange) {
      reader_.Report(JsonReader::Child(path, "kind"), "unknown enemy kind \"" + t.kind + "\"");
      return;
    }
    // A kind found by FindEnemyKind brings its own base. Otherwise the check above has left only
    // the two plain kinds, so not being plainRange means melee.
    t.base = kind ? kind->base : plainRange ? EnemyBaseKind::Range : EnemyBaseKind::Melee;
    const Json* parameters = JsonReader::Member(json, "parameters");
    if (kind) {
      if (parameters)
        reader_.Report(JsonReader::Child(path, "parameters"),
                       "the kind \"" + t.kind + "\" has fixed formulas and takes no parameters");
      return;
    }
    const std::string parametersPath = JsonReader::Child(path, "parameters");
    const Json* row = reader_.Object(json, path, "parameters",
                                     {"damageLevelSquareParameter", "damageLevelParameter", "damageConstant",
                                      "hpLevelSquareParameter", "hpLevelParameter", "hpConstant",
                                      "attackSpeedConstant", "movementSpeedConstant"},
                                     true);
    if (!row) return;
    auto field = [&](const char* key) { return reader_.RequireFloat(*row, parametersPath, key).value_or(0); };
    // The values are positional, so their order must match the member order of EnemyParameter. No
    // range is passed for them, unlike radius or height.
    t.parameters = EnemyParameter{field("damageLevelSquareParameter"), field("damageLevelParameter"),
                                  field("damageConstant"),             field("hpLevelSquareParameter"),
                                  field("hpLevelParameter"),           field("hpConstant"),
                                  field("attackSpeedConstant"),        field("movementSpeedConstant")};
  }

  // Only a ranged enemy shoots, so only its template may say from where.
  void ReadFirePoint(const Json& json, const std::string& path, EnemyTemplate& t) {
    if (!JsonReader::Member(json, "firePoint")) return;
    const std::string pointPath = JsonReader::Child(path, "firePoint");
    if (t.base != EnemyBaseKind::Range) {
      reader_.Report(pointPath, "only a ranged enemy has a fire point");
      return;
    }
    const Json* point = reader_.Object(json, path, "firePoint", {"x", "y", "z"}, true);
    if (!point) return;
    t.firePoint = {reader_.OptionalFloat(*point, pointPath, "x", 0),
                   reader_.RequireFloat(*point, pointPath, "y", NumberRange::AtLeast(0)).value_or(0),
                   reader_.OptionalFloat(*point, pointPath, "z", 0)};
  }

  // Both are references, so the reader and the content must outlive this object.
  JsonReader& reader_;
  EnemyContent& content_;
};
}  // namespace

std::optional<EnemyContent> ReadEnemies(const std::filesystem::path& folder, std::vector<ContentError>& errors) {
  EnemyContent content;
  JsonReader reader(kEnemiesFile, errors);
  std::optional<Json> root = reader.ReadFile(folder);
  // The || skips the template pass when there is no root. An empty list still returns a value,
  // with no templates in it, and a returned value can come with reported problems, so callers must
  // look at errors too.
  if (!root || !EnemiesReader(reader, content).Read(*root)) return std::nullopt;
  return content;
}
