/*
 * Reads a JSON content file and checks its values, adding each problem to errors_ with the file
 * and the JSON pointer where it was found. ReadFile loads the text and Parse turns it into a tree;
 * the other methods then pick members out of that tree while the caller passes along the path of
 * the object it is in. Required members report their absence, optional ones do not, but both
 * report a value of the wrong type or out of range. Reading goes on after a problem, so a returned
 * value does not mean that nothing was reported.
 */
#include "platform/io/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/io/file_reader.h"

namespace {
using Json = JsonReader::Json;

// JSON pointer escaping: "~" and "/" inside a key.
std::string EscapeKey(std::string_view key) {
  // One pass over the original characters, so the "~" of an escape is not escaped again: "a/b~c"
  // becomes "a~1b~0c".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JoinNames(const JsonReader::Fields& names) {
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}
}  // namespace

JsonReader::JsonReader(std::string file, std::vector<ContentError>& errors)
    : file_(std::move(file)), errors_(errors) {}

void JsonReader::Report(const std::string& path, std::string problem) {
  errors_.push_back({file_, path, std::move(problem)});
}

std::optional<Json> JsonReader::ReadFile(const std::filesystem::path& folder) {
  const FileReadResult file = ReadRegularFile(folder / file_, {.maxBytes = kMaxFileBytes});
  if (!file.text) {
    // The empty path marks a problem with the whole file.
    Report("", file.missing ? "not found in " + folder.string() : "cannot be read: " + file.error);
    return std::nullopt;
  }
  return Parse(*file.text);
}

// Builds the tree and watches for repeated keys on the way. A repeated key is reported but does
// not stop the parse, so a tree can come back along with new errors; only text that cannot be
// parsed gives nothing.
std::optional<Json> JsonReader::Parse(const std::string& text) {
  // The parser reports each key and element as it goes; this keeps the path to the
  // current value and the keys each open object has seen.
  struct Frame {
    bool isArray = false;
    // Position of the current element, used for arrays only. It starts at -1 because each element
    // raises it before it is used, which makes the first one 0.
    long index = -1;
    // The key read last in this object, which names the value being parsed now.
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Frame> frames;
  // Joins the steps of the enclosing frames and puts `lastKey` in place of the innermost one,
  // whose stored key is still the previous field. In {"a":[{"b":1,"b":2}]} the frames give "/a",
  // then "/a/0", and the second "b" is reported at "/a/0/b".
  auto pathTo = [&frames](std::string_view lastKey) {
    std::string path = "/";
    for (size_t i = 0; i + 1 < frames.size(); ++i)
      path =
          frames[i].isArray ? Child(path, static_cast<size_t>(frames[i].index)) : Child(path, frames[i].key);
    return Child(path, lastKey);
  };
  Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::key: {
        Frame& object = frames.back();
        std::string key = parsed.get<std::string>();
        // Repeats have to be caught here, because the finished object holds one value per key and
        // no longer shows them.
        if (!object.keys.insert(key).second) Report(pathTo(key), "field given twice in one object");
        object.key = std::move(key);
        break;
      }
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
      case Json::parse_event_t::value:
        // Counts the element in its parent array before a new frame is pushed; afterwards back()
        // would be the element's own frame. The outermost value has no parent, hence the test for
        // empty.
        if (!frames.empty() && frames.back().isArray) ++frames.back().index;
        if (event != Json::parse_event_t::value) {
          frames.emplace_back();
          frames.back().isArray = event == Json::parse_event_t::array_start;
        }
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end: frames.pop_back(); break;
    }
    // True tells the parser to keep what it has just read.
    return true;
  };
  try {
    return Json::parse(text, watch);
  } catch (const Json::exception& error) {
    // A syntax error, or a number too large for a double. Drop the library's
    // "[json.exception.parse_error.101] " tag; the rest says what and where.
    std::string what = error.what();
    size_t tagEnd = what.find("] ");
    Report("", "not valid JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
    return std::nullopt;
  }
}

// False only when the value is no object at all. Unknown fields are reported but still give true,
// so the caller goes on to check the known ones and their problems show up in the same run.
bool JsonReader::ExpectObject(const Json& value, const std::string& path, const Fields& fields) {
  if (!ExpectTable(value, path)) return false;
  for (const auto& member : value.items()) {
    bool known = false;
    for (std::string_view field : fields) known = known || field == member.key();
    if (!known)
      Report(Child(path, member.key()), fields.size() == 0
                                            ? "unknown field; this object takes no fields"
                                            : "unknown field; expected one of " + JoinNames(fields));
  }
  return true;
}

bool JsonReader::ExpectTable(const Json& value, const std::string& path) {
  if (value.is_object()) return true;
  Report(path, "expected an object, found " + Describe(value));
  return false;
}

// Null means the key is absent. A member written as null is present and comes back as a value, so
// the type checks report it instead of using a fallback. The pointer leads into `object` and is
// good only while that stays alive and unchanged.
const Json* JsonReader::Member(const Json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

const Json* JsonReader::RequireMember(const Json& object, const std::string& path, std::string_view key) {
  const Json* value = Member(object, key);
  if (!value) Report(Child(path, key), "missing required field");
  return value;
}

// Null stands for both an absent array and a member of another type; only an absent optional one
// goes unreported. The elements are left for the caller to check.
const Json* JsonReader::Array(const Json& object, const std::string& path, std::string_view key,
                              bool required) {
  const Json* value = required ? RequireMember(object, path, key) : Member(object, key);
  if (!value) return nullptr;
  if (!value->is_array()) {
    Report(Child(path, key), "expected an array, found " + Describe(*value));
    return nullptr;
  }
  return value;
}

const Json* JsonReader::Object(const Json& object, const std::string& path, std::string_view key,
                               const Fields& fields, bool required) {
  const Json* value = required ? RequireMember(object, path, key) : Member(object, key);
  // The fields are checked against the member's own path, so an unknown one is reported below
  // `key`.
  if (!value || !ExpectObject(*value, Child(path, key), fields)) return nullptr;
  return value;
}

std::optional<int> JsonReader::RequireInt(const Json& object, const std::string& path, std::string_view key,
                                          NumberRange range) {
  const Json* value = RequireMember(object, path, key);
  return value ? ToInt(*value, Child(path, key), range) : std::nullopt;
}

std::optional<float> JsonReader::RequireFloat(const Json& object, const std::string& path,
                                              std::string_view key, NumberRange range) {
  const Json* value = RequireMember(object, path, key);
  return value ? ToFloat(*value, Child(path, key), range) : std::nullopt;
}

// An empty string counts as a problem here, while OptionalString accepts one.
std::optional<std::string> JsonReader::RequireString(const Json& object, const std::string& path,
                                                     std::string_view key) {
  const Json* value = RequireMember(object, path, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    Report(Child(path, key), "expected a string, found " + Describe(*value));
    return std::nullopt;
  }
  // get_ref looks at the text without copying it, but throws on another type, so the string check
  // has to come before it.
  if (value->get_ref<const std::string&>().empty()) {
    Report(Child(path, key), "must not be empty");
    return std::nullopt;
  }
  return value->get<std::string>();
}

// An invalid value is reported and then replaced by `fallback`, so the caller always has a number
// to go on with. The fallback itself is not checked against `range`.
int JsonReader::OptionalInt(const Json& object, const std::string& path, std::string_view key, int fallback,
                            NumberRange range) {
  const Json* value = Member(object, key);
  return value ? ToInt(*value, Child(path, key), range).value_or(fallback) : fallback;
}

float JsonReader::OptionalFloat(const Json& object, const std::string& path, std::string_view key,
                                float fallback, NumberRange range) {
  const Json* value = Member(object, key);
  return value ? ToFloat(*value, Child(path, key), range).value_or(fallback) : fallback;
}

// Gives the position in `choices`, so their order is part of the caller's contract: with "low",
// "mid", "high", the text "mid" gives 1. Nothing comes back for an absent member or for a bad one,
// and only the bad one is reported.
std::optional<size_t> JsonReader::OptionalChoice(const Json& object, const std::string& path,
                                                 std::string_view key, const Fields& choices) {
  const Json* value = Member(object, key);
  if (!value) return std::nullopt;
  if (value->is_string()) {
    auto match = std::find(choices.begin(), choices.end(), value->get_ref<const std::string&>());
    if (match != choices.end()) return static_cast<size_t>(match - choices.begin());
  }
  // A wrong string is quoted in full, since Describe would say only "a string" and hide the
  // misspelling.
  Report(Child(path, key), "expected one of " + JoinNames(choices) + ", found " +
                               (value->is_string() ? value->dump() : Describe(*value)));
  return std::nullopt;
}

bool JsonReader::OptionalBool(const Json& object, const std::string& path, std::string_view key,
                              bool fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_boolean()) {
    Report(Child(path, key), "expected true or false, found " + Describe(*value));
    return fallback;
  }
  return value->get<bool>();
}

std::string JsonReader::OptionalString(const Json& object, const std::string& path, std::string_view key,
                                       const std::string& fallback) {
  const Json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_string()) {
    Report(Child(path, key), "expected a string, found " + Describe(*value));
    return fallback;
  }
  return value->get<std::string>();
}

// The root may be given as "/" or as an empty path; either way "a" gives "/a" with no doubled
// slash. Below "/a", the key "b/c" gives "/a/b~1c".
std::string JsonReader::Child(const std::string& path, std::string_view key) {
  return (path == "/" ? "" : path) + "/" + EscapeKey(key);
}

std::string JsonReader::Child(const std::string& path, size_t index) {
  return Child(path, std::to_string(index));
}

// Strings, arrays and objects are named by kind alone, which keeps a message short however large
// the value is.
std::string JsonReader::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return value.dump();  // null, true, false and numbers quote themselves
  }
}

// %g keeps six significant digits and drops trailing zeros: 0.5 stays "0.5" and 1000000 becomes
// "1e+06".
std::string JsonReader::FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::optional<int> JsonReader::ToInt(const Json& value, const std::string& path, NumberRange range) {
  // The parser stores 3.0 as a floating-point number, so it is refused here although its value is
  // whole.
  if (!value.is_number_integer()) {
    Report(path, "expected a whole number, found " + Describe(value));
    return std::nullopt;
  }
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Unsigned values are compared as unsigned, because one above the signed 64-bit maximum would
  // turn negative if read as int64_t. The test comes before get<int>(), which would narrow
  // 4294967297 to 1.
  bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                         : value.get<int64_t>() >= kMin && value.get<int64_t>() <= kMax;
  if (!fits) {
    Report(path, "must fit a 32-bit whole number, found " + value.dump());
    return std::nullopt;
  }
  int number = value.get<int>();
  if (!CheckRange(number, value, path, range)) return std::nullopt;
  return number;
}

std::optional<float> JsonReader::ToFloat(const Json& value, const std::string& path, NumberRange range) {
  if (!value.is_number()) {
    Report(path, "expected a number, found " + Describe(value));
    return std::nullopt;
  }
  double number = value.get<double>();
  // Tested while still a double, because converting a number beyond float's range is undefined.
  // Whole numbers are accepted too.
  if (std::fabs(number) > std::numeric_limits<float>::max()) {
    Report(path, "must fit a float, found " + FormatNumber(number));
    return std::nullopt;
  }
  if (!CheckRange(number, value, path, range)) return std::nullopt;
  return static_cast<float>(number);
}

// Both limits are inclusive unless aboveMin is set: with a minimum of 0, the value 0 passes, but
// with aboveMin it gives "must be greater than 0, found 0". `json` is passed along so that the
// message shows the value from the file.
bool JsonReader::CheckRange(double value, const Json& json, const std::string& path, NumberRange range) {
  std::string limit;
  if (range.aboveMin && !(value > range.min))
    limit = "greater than " + FormatNumber(range.min);
  else if (value < range.min)
    limit = "at least " + FormatNumber(range.min);
  else if (value > range.max)
    limit = "at most " + FormatNumber(range.max);
  if (limit.empty()) return true;
  Report(path, "must be " + limit + ", found " + json.dump());
  return false;
}
