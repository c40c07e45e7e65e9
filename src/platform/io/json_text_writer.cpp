/*
 * Appends JSON tokens straight to the caller's string. Every value, key and opening bracket passes
 * through BeforeValue, which relies on one shared flag to place commas. No nesting is tracked, so
 * calls must arrive in valid JSON order, with each Begin closed by its own End. Text needing
 * escapes and fractional numbers go through a temporary nlohmann value instead.
 */
#include "platform/io/json_text_writer.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

namespace {

// Characters nlohmann writes as they are; anything else may need escaping or repair.
bool IsPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
  });
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
  // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so the conversion
  // cannot run out of room and its error needs no check.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

std::string NlohmannText(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

JsonTextWriter::JsonTextWriter(std::string& out) : out_(out) { out_.clear(); }

void JsonTextWriter::BeforeValue() {
  if (!first_) out_ += ',';
  first_ = false;
}

void JsonTextWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  first_ = true;
}

void JsonTextWriter::EndObject() {
  out_ += '}';
  // An empty object leaves the flag true from its '{'; without this reset, [{},1] would lose its
  // comma.
  first_ = false;
}

void JsonTextWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  first_ = true;
}

void JsonTextWriter::EndArray() {
  out_ += ']';
  first_ = false;
}

void JsonTextWriter::Key(std::string_view name) {
  BeforeValue();
  QuotedText(name);
  out_ += ':';
  // The comma went in before the key, so the value must follow the colon without one.
  first_ = true;
}

void JsonTextWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonTextWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonTextWriter::Int(std::int64_t value) {
  BeforeValue();
  AppendNumber(out_, value);
}

void JsonTextWriter::Unsigned(std::uint64_t value) {
  BeforeValue();
  AppendNumber(out_, value);
}

void JsonTextWriter::Double(double value) {
  BeforeValue();
  out_ += NlohmannText(value);
}

void JsonTextWriter::String(std::string_view value) {
  BeforeValue();
  QuotedText(value);
}

void JsonTextWriter::QuotedText(std::string_view value) {
  if (!IsPlainAscii(value)) {
    out_ += NlohmannText(std::string(value));
    return;
  }
  out_ += '"';
  out_ += value;
  out_ += '"';
}
