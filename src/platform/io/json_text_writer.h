#pragma once
// JsonTextWriter: writes compact JSON straight into a string the caller keeps and reuses,
// without building a document first, so a save costs little more than its bytes. The text
// is exactly what nlohmann's dump(-1) with invalid UTF-8 replaced would give: plain ASCII
// strings and integers are written here, and the rare other string or any number with a
// fraction is handed to nlohmann for its exact form.
//
//   JsonTextWriter out(buffer);   // clears buffer, keeps its capacity
//   out.BeginObject(); out.Key("row"); out.Int(3); out.EndObject();   // {"row":3}

#include <cstdint>
#include <string>
#include <string_view>

class JsonTextWriter {
 public:
  /// Empties `out`, keeping its capacity, and writes into it.
  explicit JsonTextWriter(std::string& out);

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// The name of the next member of the object being written.
  void Key(std::string_view name);

  void Null();
  void Bool(bool value);
  void Int(std::int64_t value);
  void Unsigned(std::uint64_t value);
  void Double(double value);
  void String(std::string_view value);

 private:
  /// A comma before every value of an array or an object but the first.
  void BeforeValue();
  void QuotedText(std::string_view value);

  std::string& out_;
  /// True right after a '{', a '[' or a key: the next value needs no comma.
  bool first_ = true;
};
