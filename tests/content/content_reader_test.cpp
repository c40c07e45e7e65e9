/*
 * Tests the reader that turns JSON text into checked values. Each test gives a ContentReader a
 * file name and an error list, calls it, and compares the return value and the list. A problem is
 * not thrown: it is appended as file, path and text, and the call returns normally, so one pass
 * can gather many problems. The path passed in is that of the containing object, and the reader
 * adds the field name to it.
 */
#include "content/content_reader.h"

#include <gtest/gtest.h>

namespace {
using Json = ContentReader::Json;

std::vector<std::string> Formatted(const std::vector<ContentError>& errors) {
  std::vector<std::string> out;
  for (const ContentError& error : errors) out.push_back(FormatContentError(error));
  return out;
}

TEST(ContentReaderTest, KeyGivenTwiceIsReportedWithItsPath) {
  std::vector<ContentError> errors;
  ContentReader reader("x.json", errors);
  // The key x appears in both objects of the list but is repeated only within the second, at index
  // 1, so only /a/1/x is reported. In a path ~ is written ~0 and / is written ~1, which turns k/~
  // into k~1~0. The text still parses.
  std::optional<Json> json = reader.Parse(
      R"({"a": [{"x": 1}, {"x": 1, "x": 2}], "b": {"c": [[0, {"k": 1}], {"k/~": 1, "k/~": 2}]}})");

  ASSERT_TRUE(json);
  EXPECT_EQ(Formatted(errors),
            (std::vector<std::string>{"x.json: /a/1/x: field given twice in one object",
                                      "x.json: /b/c/1/k~1~0: field given twice in one object"}));
}

TEST(ContentReaderTest, SyntaxErrorSaysWhere) {
  std::vector<ContentError> errors;
  ContentReader reader("x.json", errors);
  EXPECT_FALSE(reader.Parse("{\"a\": [1,}"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "/");
  // The closing brace is the tenth character, where a value should follow the comma. Only the
  // start of the message is compared; the rest is the JSON library's wording.
  EXPECT_EQ(errors[0].problem.rfind("not valid JSON: parse error at line 1, column 10", 0), 0u)
      << errors[0].problem;
}

TEST(ContentReaderTest, NumberBeyondADoubleIsReportedNotThrown) {
  std::vector<ContentError> errors;
  ContentReader reader("x.json", errors);
  // A double ends near 1.8e308. The library's overflow error has to come back as an entry in the
  // list and an empty result.
  EXPECT_FALSE(reader.Parse(R"({"n": 1e400})"));
  EXPECT_EQ(Formatted(errors), std::vector<std::string>{"x.json: /: not valid JSON: number overflow parsing '1e400'"});
}

TEST(ContentReaderTest, NumbersAreCheckedForTypeFitAndRange) {
  struct Case {
    const char* json;
    bool whole;
    NumberRange range;
    const char* problem;
  };
  // Above(0) turns down 0 itself. 1e39 is a valid double but too large for a float, whose limit is
  // about 3.4e38.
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
    ContentReader reader("x.json", errors);
    Json object = {{"n", Json::parse(c.json)}};
    bool read = c.whole ? reader.RequireInt(object, "/o", "n", c.range).has_value()
                        : reader.RequireFloat(object, "/o", "n", c.range).has_value();
    EXPECT_FALSE(read);
    EXPECT_EQ(Formatted(errors), std::vector<std::string>{std::string("x.json: /o/n: ") + c.problem});
  }
}

TEST(ContentReaderTest, ValidNumbersPassTheirRange) {
  std::vector<ContentError> errors;
  ContentReader reader("x.json", errors);
  Json object = {{"i", 100}, {"f", 0.25}, {"w", 2}};
  // The upper bound belongs to the range: 100 passes here, and 101 fails in the test above.
  EXPECT_EQ(reader.RequireInt(object, "/", "i", NumberRange::Between(1, 100)), 100);
  EXPECT_EQ(reader.RequireFloat(object, "/", "f", NumberRange::Above(0)), 0.25f);
  EXPECT_EQ(reader.RequireFloat(object, "/", "w"), 2.0f);  // a whole number is a number too
  EXPECT_TRUE(errors.empty());
}

TEST(ContentReaderTest, OptionalFieldsFallBackWhenAbsentOrWrong) {
  std::vector<ContentError> errors;
  ContentReader reader("x.json", errors);
  Json object = {{"flag", "yes"}, {"count", 4}};
  EXPECT_EQ(reader.OptionalInt(object, "/", "count", 1), 4);
  EXPECT_EQ(reader.OptionalInt(object, "/", "other", 1), 1);
  // A value of the wrong type gives the fallback and an error, while the absent field named other
  // gives its fallback silently.
  EXPECT_TRUE(reader.OptionalBool(object, "/", "flag", true));
  EXPECT_EQ(reader.OptionalString(object, "/", "count", "none"), "none");
  EXPECT_EQ(Formatted(errors),
            (std::vector<std::string>{"x.json: /flag: expected true or false, found a string",
                                      "x.json: /count: expected a string, found 4"}));
}

TEST(ContentReaderTest, ObjectsReportWrongTypesAndUnknownFields) {
  std::vector<ContentError> errors;
  ContentReader reader("x.json", errors);
  EXPECT_FALSE(reader.ExpectObject(Json::array(), "/list/0", {"a"}));
  // An unknown field is reported but the object is still accepted, so its known fields can be
  // read; only the array above is refused.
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
}  // namespace
