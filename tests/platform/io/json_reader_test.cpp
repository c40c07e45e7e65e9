/*
 * Drives the JSON reader through parsing, file reading and field checks, and compares the errors
 * it collects. A reader is built on a file name and a vector owned by the test; problems are
 * appended there with file and path, while the call itself returns an empty result, false or the
 * caller's fallback. Where a whole list is compared its order counts too, so moving a call within
 * a test changes the expected list.
 */
#include "platform/io/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "temp_dir.h"

namespace {
using Json = JsonReader::Json;

std::vector<std::string> Formatted(const std::vector<ContentError>& errors) {
  std::vector<std::string> out;
  for (const ContentError& error : errors) out.push_back(FormatContentError(error));
  return out;
}

// A repeated key is an error, yet the document is still returned. Array elements count from 0, so
// the second object of a is /a/1, and its x in the neighbouring object is no repeat. The key k/~
// is escaped as in JSON Pointer, / to ~1 and ~ to ~0, which gives k~1~0.
TEST(JsonReaderTest, KeyGivenTwiceIsReportedWithItsPath) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  std::optional<Json> json = reader.Parse(
      R"({"a": [{"x": 1}, {"x": 1, "x": 2}], "b": {"c": [[0, {"k": 1}], {"k/~": 1, "k/~": 2}]}})");

  ASSERT_TRUE(json);
  EXPECT_EQ(Formatted(errors),
            (std::vector<std::string>{"x.json: /a/1/x: field given twice in one object",
                                      "x.json: /b/c/1/k~1~0: field given twice in one object"}));
}

TEST(JsonReaderTest, SyntaxErrorSaysWhere) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  // The closing brace stands where a value is due after the comma; counted from 1 it is the tenth
  // character.
  EXPECT_FALSE(reader.Parse("{\"a\": [1,}"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "");
  EXPECT_EQ(errors[0].problem.rfind("not valid JSON: parse error at line 1, column 10", 0), 0u)
      << errors[0].problem;
}

// 1e400 is well-formed but beyond the largest double, about 1.8e308. The nlohmann parser signals
// that with a different exception type than a syntax error, so catching parse errors alone would
// let it escape from Parse.
TEST(JsonReaderTest, NumberBeyondADoubleIsReportedNotThrown) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  EXPECT_FALSE(reader.Parse(R"({"n": 1e400})"));
  EXPECT_EQ(Formatted(errors),
            std::vector<std::string>{"x.json: not valid JSON: number overflow parsing '1e400'"});
}

TEST(JsonReaderTest, NumbersAreCheckedForTypeFitAndRange) {
  struct Case {
    const char* json;
    bool whole;
    NumberRange range;
    const char* problem;
  };
  // The rows cover wrong types, values too large for the result type and values outside the range.
  // 3000000000 is past the 32-bit limit of 2147483647, and 1e39 is a good double but beyond the
  // largest float, about 3.4e38. Above excludes its own bound, so 0 fails Above(0).
  const Case cases[] = {
      {"1.5", true, {}, "expected a whole number, found 1.5"},
      {"\"7\"", true, {}, "expected a whole number, found a string"},
      {"null", true, {}, "expected a whole number, found null"},
      {"3000000000", true, {}, "must fit a 32-bit whole number, found 3000000000"},
      {"-3000000000", true, {}, "must fit a 32-bit whole number, found -3000000000"},
      {"-1", true, NumberRange::AtLeast(0), "must be at least 0, found -1"},
      {"101", true, NumberRange::Between(1, 100), "must be at most 100, found 101"},
      {"0", false, NumberRange::Above(0), "must be greater than 0, found 0"},
      {"-0.5", false, NumberRange::Above(0), "must be greater than 0, found -0.5"},
      {"[1]", false, {}, "expected a number, found an array"},
      {"1e39", false, {}, "must fit a float, found 1e+39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<ContentError> errors;
    JsonReader reader("x.json", errors);
    // The value is parsed from text, so it has the type that real content would give it.
    Json object = {{"n", Json::parse(c.json)}};
    bool read = c.whole ? reader.RequireInt(object, "/o", "n", c.range).has_value()
                        : reader.RequireFloat(object, "/o", "n", c.range).has_value();
    EXPECT_FALSE(read);
    EXPECT_EQ(Formatted(errors), std::vector<std::string>{std::string("x.json: /o/n: ") + c.problem});
  }
}

TEST(JsonReaderTest, ValidNumbersPassTheirRange) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  Json object = {{"i", 100}, {"f", 0.25}, {"w", 2}};
  // 100 is the upper bound itself, so Between includes its ends at the top. The floats here are
  // exact in binary, which makes plain equality fit.
  EXPECT_EQ(reader.RequireInt(object, "/", "i", NumberRange::Between(1, 100)), 100);
  EXPECT_EQ(reader.RequireFloat(object, "/", "f", NumberRange::Above(0)), 0.25f);
  EXPECT_EQ(reader.RequireFloat(object, "/", "w"), 2.0f);  // a whole number is a number too
  EXPECT_TRUE(errors.empty());
}

// There are two ways to the fallback: an absent field gives it silently, while a field of the
// wrong type gives it and adds an error. Hence four calls leave two errors.
TEST(JsonReaderTest, OptionalFieldsFallBackWhenAbsentOrWrong) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  Json object = {{"flag", "yes"}, {"count", 4}};
  EXPECT_EQ(reader.OptionalInt(object, "/", "count", 1), 4);
  EXPECT_EQ(reader.OptionalInt(object, "/", "other", 1), 1);
  EXPECT_TRUE(reader.OptionalBool(object, "/", "flag", true));
  EXPECT_EQ(reader.OptionalString(object, "/", "count", "none"), "none");
  EXPECT_EQ(Formatted(errors),
            (std::vector<std::string>{"x.json: /flag: expected true or false, found a string",
                                      "x.json: /count: expected a string, found 4"}));
}

TEST(JsonReaderTest, ObjectsReportWrongTypesAndUnknownFields) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  EXPECT_FALSE(reader.ExpectObject(Json::array(), "/list/0", {"a"}));
  // An unknown field is reported but does not make the object unusable, so the result is still
  // true. Under the root path the field is written /b, without a doubled slash.
  EXPECT_TRUE(reader.ExpectObject(Json{{"a", 1}, {"b", 2}}, "/", {"a"}));
  EXPECT_TRUE(reader.ExpectObject(Json{{"c", 1}}, "/box", {}));
  Json object = {{"name", ""}};
  EXPECT_FALSE(reader.RequireString(object, "/", "name"));
  EXPECT_FALSE(reader.RequireString(object, "/", "icon"));
  EXPECT_EQ(Formatted(errors), (std::vector<std::string>{
                                   "x.json: /list/0: expected an object, found an array",
                                   "x.json: /b: unknown field; expected one of a",
                                   "x.json: /box/c: unknown field; this object takes no fields",
                                   "x.json: /name: must not be empty",
                                   "x.json: /icon: missing required field",
                               }));
}
TEST(JsonReaderTest, OnlyARegularFileWithinTheCapIsRead) {
  TempDir folder;
  const std::filesystem::path& dir = folder.path;
  std::ofstream(dir / "plain.json") << R"({"a": 1})";
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.json");
  // The link is followed and the device behind it is refused, as the expected text speaks of a
  // file that is not regular and not of a link.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::ofstream(dir / "huge.json").close();
  std::filesystem::resize_file(dir / "huge.json", JsonReader::kMaxFileBytes + 1);  // sparse, all zeros

  struct Case {
    const char* file;
    const char* problem;  // empty when it reads
  };
  const Case cases[] = {
      {"plain.json", ""},
      {"absent.json", "not found in "},
      {"pipe.json", "cannot be read: is not a regular file"},
      {"folder.json", "cannot be read: is a folder"},
      {"zero.json", "cannot be read: is not a regular file"},
      {"huge.json", "cannot be read: is larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<ContentError> errors;
    JsonReader reader(c.file, errors);
    std::optional<Json> json = reader.ReadFile(dir);
    if (*c.problem == 0) {
      EXPECT_EQ(json, Json({{"a", 1}}));
      EXPECT_TRUE(errors.empty());
      continue;
    }
    EXPECT_FALSE(json);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, c.file);
    EXPECT_EQ(errors[0].path, "");
    // Compared as a prefix, because the table leaves open what follows "not found in ".
    EXPECT_EQ(errors[0].problem.rfind(c.problem, 0), 0u) << errors[0].problem;
  }
}

// The last argument of Object says whether the field must be there: the absent "other" passes
// without an error, the absent "needed" adds one. A wrong type is reported even for an optional
// field, as "list" shows.
TEST(JsonReaderTest, ObjectMembersAreCheckedForTypeAndFields) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  Json root = {{"box", {{"a", 1}, {"z", 2}}}, {"list", Json::array()}};
  EXPECT_TRUE(reader.Object(root, "/", "box", {"a"}, true));
  EXPECT_FALSE(reader.Object(root, "/", "list", {}, false));
  EXPECT_FALSE(reader.Object(root, "/", "other", {}, false));
  EXPECT_FALSE(reader.Object(root, "/", "needed", {}, true));
  EXPECT_EQ(reader.OptionalFloat(root.at("box"), "/box", "a", 0.5f, NumberRange::Between(0, 1)), 1.0f);
  // z leaves two errors: Object already reported it as an unknown field, and here its value 2 is
  // above the bound 1, so the fallback 0.5 comes back.
  EXPECT_EQ(reader.OptionalFloat(root.at("box"), "/box", "z", 0.5f, NumberRange::Between(0, 1)), 0.5f);
  EXPECT_EQ(reader.OptionalFloat(root.at("box"), "/box", "y", 0.5f), 0.5f);
  EXPECT_EQ(Formatted(errors), (std::vector<std::string>{
                                   "x.json: /box/z: unknown field; expected one of a",
                                   "x.json: /list: expected an object, found an array",
                                   "x.json: /needed: missing required field",
                                   "x.json: /box/z: must be at most 1, found 2",
                               }));
}

TEST(JsonReaderTest, AChoiceIsOneOfItsNames) {
  std::vector<ContentError> errors;
  JsonReader reader("x.json", errors);
  const JsonReader::Fields waves = {"sine", "saw"};
  Json object = {{"good", "saw"}, {"unknown", "gong"}, {"number", 3}};
  // The result is the position in the list of names, so saw gives 1. Of the three calls without a
  // result, the one for the absent field adds no error.
  EXPECT_EQ(reader.OptionalChoice(object, "/o", "good", waves), 1u);
  EXPECT_EQ(reader.OptionalChoice(object, "/o", "absent", waves), std::nullopt);
  EXPECT_EQ(reader.OptionalChoice(object, "/o", "unknown", waves), std::nullopt);
  EXPECT_EQ(reader.OptionalChoice(object, "/o", "number", waves), std::nullopt);
  // ExpectTable is given no list of fields, so it accepts these names and looks at the type only.
  EXPECT_TRUE(reader.ExpectTable(object, "/o"));
  EXPECT_FALSE(reader.ExpectTable(Json::array(), "/list"));
  EXPECT_EQ(Formatted(errors), (std::vector<std::string>{
                                   "x.json: /o/unknown: expected one of sine, saw, found \"gong\"",
                                   "x.json: /o/number: expected one of sine, saw, found 3",
                                   "x.json: /list: expected an object, found an array",
                               }));
}
}  // namespace
