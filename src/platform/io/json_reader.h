#pragma once
// JsonReader: checked reading of one JSON file written by hand. Each problem is kept as a
// ContentError with the file, the JSON path and what is wrong, and reading goes on, so one
// start lists every problem of the file. Paths are JSON pointers ("/chains/2/entries/0/level");
// the whole document is "/", and a problem with the file itself (unreadable, not JSON) has
// an empty path. A key given twice in one object is always a problem: the parser would
// silently keep only the last.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/content_error.h"

/// The values a number field allows; both ends are included unless `aboveMin`.
struct NumberRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool aboveMin = false;

  static NumberRange AtLeast(double min) { return {min}; }
  static NumberRange Above(double min) { return {min, std::numeric_limits<double>::infinity(), true}; }
  static NumberRange Between(double min, double max) { return {min, max}; }
};

class JsonReader {
 public:
  using Json = nlohmann::ordered_json;
  /// The members an object may have.
  using Fields = std::vector<std::string_view>;

  /// Hand-written files are small; anything larger is refused before it is parsed.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  /// Problems are appended to `errors`, each naming `file`.
  JsonReader(std::string file, std::vector<ContentError>& errors);

  const std::string& File() const { return file_; }
  void Report(const std::string& path, std::string problem);
  /// How many problems have been reported so far, by this reader or others on the same list.
  std::size_t ErrorCount() const { return errors_.size(); }

  /// Reads and parses `folder`/file; empty (reported) when it is missing, is not a regular
  /// file, is larger than kMaxFileBytes or is not valid JSON.
  std::optional<Json> ReadFile(const std::filesystem::path& folder);
  /// Parses `text`; reports a syntax error, and every key given twice in one object.
  std::optional<Json> Parse(const std::string& text);

  /// True when `value` is an object; reports a wrong type, and each member not in `fields`.
  bool ExpectObject(const Json& value, const std::string& path, const Fields& fields);
  /// True when `value` is an object whose members may have any name (a table of named
  /// entries); reports a wrong type.
  bool ExpectTable(const Json& value, const std::string& path);
  /// The member `key` of `object`, or null when absent; reports nothing.
  static const Json* Member(const Json& object, std::string_view key);
  /// The member `key` of `object`, or null after reporting it missing.
  const Json* RequireMember(const Json& object, const std::string& path, std::string_view key);
  /// The array member `key`, or null: reports a wrong type, and absence when `required`.
  const Json* Array(const Json& object, const std::string& path, std::string_view key, bool required);
  /// The object member `key` with only `fields`, or null: reports a wrong type, unknown
  /// members, and absence when `required`.
  const Json* Object(const Json& object, const std::string& path, std::string_view key, const Fields& fields,
                     bool required);

  /// Required members: empty after reporting absence, a wrong type or a value outside
  /// `range`. Strings must not be empty.
  std::optional<int> RequireInt(const Json& object, const std::string& path, std::string_view key,
                                NumberRange range = {});
  std::optional<float> RequireFloat(const Json& object, const std::string& path, std::string_view key,
                                    NumberRange range = {});
  std::optional<std::string> RequireString(const Json& object, const std::string& path, std::string_view key);

  /// Optional members: `fallback` when absent, and when the value is wrong (reported).
  int OptionalInt(const Json& object, const std::string& path, std::string_view key, int fallback,
                  NumberRange range = {});
  float OptionalFloat(const Json& object, const std::string& path, std::string_view key, float fallback,
                      NumberRange range = {});
  /// The place in `choices` of the string member `key`; empty when absent, and when it is
  /// not one of them (reported).
  std::optional<std::size_t> OptionalChoice(const Json& object, const std::string& path, std::string_view key,
                                            const Fields& choices);
  bool OptionalBool(const Json& object, const std::string& path, std::string_view key, bool fallback);
  std::string OptionalString(const Json& object, const std::string& path, std::string_view key,
                             const std::string& fallback);

  /// The JSON pointer of member `key` or element `index` of the value at `path`.
  static std::string Child(const std::string& path, std::string_view key);
  static std::string Child(const std::string& path, std::size_t index);
  /// A number the way problems quote it: 0.9, not 0.8999999999999999.
  static std::string FormatNumber(double value);
  /// A value the way problems name what was found: "a string", "an array", 1.5, null.
  static std::string Describe(const Json& value);

 private:
  std::optional<int> ToInt(const Json& value, const std::string& path, NumberRange range);
  std::optional<float> ToFloat(const Json& value, const std::string& path, NumberRange range);
  bool CheckRange(double value, const Json& json, const std::string& path, NumberRange range);

  std::string file_;
  std::vector<ContentError>& errors_;
};
