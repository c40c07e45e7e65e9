/*
 * Compares the JSON text writer byte for byte with nlohmann's compact dump, one scalar at a time,
 * then checks its separators in nested containers. The writer fills a string owned by the caller,
 * and a new writer on the same string starts it afresh.
 */
#include "platform/io/json_text_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// An indent of -1 keeps the dump on one line. With replace, invalid UTF-8 turns into U+FFFD; the
// default handler would throw on the \xff\xfe case.
std::string Dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Saves written before kept nlohmann's exact text; the writer must give the same bytes.
TEST(JsonTextWriterTest, WritesWhatTheDocumentDumpWould) {
  // The explicit length 5 keeps the zero byte and the x after it, which a plain literal would
  // lose.
  const std::string strings[] = {"", "Crystal", "quote \" and \\ back", "tab\tline\nend\r", std::string("nul\0x", 5),
                                 "\x1f\x7f", "caf\xc3\xa9 \xf0\x9f\x92\x8e", "bad \xff\xfe utf8"};
  for (const std::string& text : strings) {
    SCOPED_TRACE(text);
    std::string out;
    JsonTextWriter writer(out);
    writer.String(text);
    EXPECT_EQ(out, Dumped(text));
  }
  // JSON has no infinity, and nlohmann dumps it as null.
  const double doubles[] = {0.0, -0.0, 1.5, 0.1, 1e20, 1e-7, 123456789.0, std::numeric_limits<double>::infinity()};
  for (double value : doubles) {
    SCOPED_TRACE(value);
    std::string out;
    JsonTextWriter(out).Double(value);
    EXPECT_EQ(out, Dumped(value));
  }
  std::string out;
  JsonTextWriter(out).Int(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(out, Dumped(std::numeric_limits<std::int64_t>::min()));
  JsonTextWriter(out).Unsigned(std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(out, Dumped(std::numeric_limits<std::uint64_t>::max())) << "the buffer is reused, not added to";
}

TEST(JsonTextWriterTest, SeparatesMembersAndElementsAtEveryDepth) {
  std::string out;
  JsonTextWriter writer(out);
  writer.BeginObject();
  writer.Key("a");
  writer.BeginArray();
  writer.Int(1);
  // An empty container is an element like any other: it takes a comma before it and calls for one
  // after it.
  writer.BeginObject();
  writer.EndObject();
  writer.BeginArray();
  writer.EndArray();
  writer.Null();
  writer.EndArray();
  writer.Key("b");
  writer.Bool(true);
  writer.Key("c");
  writer.Bool(false);
  writer.EndObject();
  EXPECT_EQ(out, R"({"a":[1,{},[],null],"b":true,"c":false})");
}

}  // namespace
