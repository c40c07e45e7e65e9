/*
 * Fills the character, crystal and camera templates from one JSON object, section by section. The
 * sections are independent: a missing one is reported and the next is still read. A member that
 * fails its check leaves 0 or an empty string in its place, so the returned content can be relied
 * on only if no error was added.
 */
#include "content/character_reader.h"

#include <optional>
#include <string>

#include "platform/io/json_reader.h"

namespace {
using Json = JsonReader::Json;

class CharacterReader {
 public:
  // Values are written straight into `content`, which has to outlive the reader.
  CharacterReader(JsonReader& reader, CharacterContent& content) : reader_(reader), content_(content) {}

  void Read(const Json& root) {
    if (!reader_.ExpectObject(root, "/", {"character", "crystal", "camera"})) return;
    if (const Json* json = reader_.Object(root, "/", "character",
                                          {"emoji", "radius", "height", "deadDelay", "healthBarHeight",
                                           "saberHitPoint", "blasterFirePoint", "projectileRadius", "saberEmoji",
                                           "blasterEmoji", "indicatorEmoji"},
                                          true))
      ReadCharacter(*json, "/character");
    if (const Json* json =
            reader_.Object(root, "/", "crystal", {"emoji", "size", "speed", "acceleration"}, true))
      ReadCrystal(*json, "/crystal");
    if (const Json* json = reader_.Object(
            root, "/", "camera",
            {"offset", "fieldOfView", "modifiedOffsetCoeff", "modifierOffsetLerpCoeff", "lerpCoef"}, true))
      ReadCamera(*json, "/camera");
  }

 private:
  void ReadCharacter(const Json& json, const std::string& path) {
    CharacterTemplate& c = content_.character;
    c.emoji = reader_.RequireString(json, path, "emoji").value_or("");
    c.radius = Positive(json, path, "radius");
    c.height = Positive(json, path, "height");
    // Zero is a valid value here and for healthBarHeight, unlike for the sizes read through
    // Positive.
    c.deadDelay = reader_.RequireFloat(json, path, "deadDelay", NumberRange::AtLeast(0)).value_or(0);
    c.healthBarHeight = reader_.RequireFloat(json, path, "healthBarHeight", NumberRange::AtLeast(0)).value_or(0);
    c.saberHitPoint = Point(json, path, "saberHitPoint");
    c.blasterFirePoint = Point(json, path, "blasterFirePoint");
    c.projectileRadius = Positive(json, path, "projectileRadius");
    c.saberEmoji = reader_.RequireString(json, path, "saberEmoji").value_or("");
    c.blasterEmoji = reader_.RequireString(json, path, "blasterEmoji").value_or("");
    c.indicatorEmoji = reader_.RequireString(json, path, "indicatorEmoji").value_or("");
  }

  void ReadCrystal(const Json& json, const std::string& path) {
    CrystalTemplate& c = content_.crystal;
    c.emoji = reader_.RequireString(json, path, "emoji").value_or("");
    c.size = Point(json, path, "size");
    c.speed = Positive(json, path, "speed");
    c.acceleration = Positive(json, path, "acceleration");
  }

  void ReadCamera(const Json& json, const std::string& path) {
    CameraContent& c = content_.camera;
    c.offset = Point(json, path, "offset");
    // The 0 stored after a failed read lies outside 1 to 179, so it cannot be mistaken for an
    // accepted value.
    c.fieldOfView = reader_.RequireFloat(json, path, "fieldOfView", NumberRange::Between(1, 179)).value_or(0);
    c.modifiedOffsetCoeff =
        reader_.RequireFloat(json, path, "modifiedOffsetCoeff", NumberRange::AtLeast(0)).value_or(0);
    c.modifierOffsetLerpCoeff =
        reader_.RequireFloat(json, path, "modifierOffsetLerpCoeff", NumberRange::AtLeast(0)).value_or(0);
    c.lerpCoef = reader_.RequireFloat(json, path, "lerpCoef", NumberRange::AtLeast(0)).value_or(0);
  }

  // Zero itself is refused, so a 0 coming back marks a failed read.
  float Positive(const Json& json, const std::string& path, const char* key) {
    return reader_.RequireFloat(json, path, key, NumberRange::Above(0)).value_or(0);
  }

  // Coordinates carry no range, so negative ones such as a camera offset of z -8.5 pass. A missing
  // point gives a default Vec3, while a point with one bad coordinate keeps the other two and gets
  // 0 for that one.
  Vec3 Point(const Json& json, const std::string& path, const char* key) {
    const Json* point = reader_.Object(json, path, key, {"x", "y", "z"}, true);
    if (!point) return {};
    const std::string pointPath = JsonReader::Child(path, key);
    // A braced list is evaluated left to right, so problems are reported in x, y, z order.
    return {reader_.RequireFloat(*point, pointPath, "x").value_or(0),
            reader_.RequireFloat(*point, pointPath, "y").value_or(0),
            reader_.RequireFloat(*point, pointPath, "z").value_or(0)};
  }

  JsonReader& reader_;
  CharacterContent& content_;
};
}  // namespace

CharacterContent ReadCharacter(const std::filesystem::path& folder, std::vector<ContentError>& errors) {
  CharacterContent content;
  JsonReader reader(kCharacterFile, errors);
  // An unreadable file leaves `content` as constructed, so the caller has to look at `errors` to
  // tell the difference.
  if (std::optional<Json> root = reader.ReadFile(folder)) CharacterReader(reader, content).Read(*root);
  return content;
}
