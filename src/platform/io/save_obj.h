#pragma once
// SaveObj: the base of every saved record. A record lists its fields once, in
// declaration order, in a Fields(visitor) member; SaveRecord turns that list into
// JSON writing and reading, so the file's field order is the declaration order.
//
//   struct TileSaveUnit : SaveRecord<TileSaveUnit> {
//     int row = 0, col = 0;
//     template <class V> void Fields(V& v) { v("row", row); v("col", col); }
//   };
//
// Writing goes straight to text (JsonTextWriter); reading goes through a parsed document.
// An entry of a polymorphic list (std::vector<std::unique_ptr<Base>>) carries its
// record kind in a "$type" member; reading asks Base::CreateOfType(kind) for a record.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/json_text_writer.h"

using Json = nlohmann::ordered_json;

class SaveObj {
 public:
  virtual ~SaveObj() = default;
  /// Runs just before the record is written.
  virtual void Serialize() {}
  /// Runs just after the record has been read.
  virtual void Deserialize() {}
  virtual void SetDefault() {}

  /// The record kind written as "$type" in polymorphic lists.
  virtual std::string_view TypeName() const { return {}; }
  /// Writes the fields as members of the object `out` is in.
  virtual void WriteFields(JsonTextWriter& out) const = 0;
  /// Fills the fields from `in`; a missing field keeps its default, a field of the
  /// wrong JSON type fails with `error` naming it.
  virtual bool ReadFields(const Json& in, std::string& error) = 0;
};

/// A field that keeps its place in the file but carries nothing: written as an empty
/// object, and whatever a file holds there is accepted and ignored on reading.
struct IgnoredField {};

class JsonFieldWriter;
class JsonFieldReader;

template <class Derived, class Base = SaveObj>
class SaveRecord : public Base {
 public:
  void WriteFields(JsonTextWriter& out) const override;
  bool ReadFields(const Json& in, std::string& error) override;
};

namespace save_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
}  // namespace save_detail

/// Writes each visited field as a member of the object being written, in visiting order.
class JsonFieldWriter {
 public:
  explicit JsonFieldWriter(JsonTextWriter& out) : out_(out) {}
  template <class T>
  void operator()(const char* name, const T& value) {
    out_.Key(name);
    Write(out_, value);
  }

  template <class T>
  static void Write(JsonTextWriter& out, const T& value) {
    if constexpr (std::is_same_v<T, IgnoredField>) {
      out.BeginObject();
      out.EndObject();
    } else if constexpr (std::is_base_of_v<SaveObj, T>) {
      out.BeginObject();
      value.WriteFields(out);
      out.EndObject();
    } else if constexpr (save_detail::IsUniquePtr<T>::value) {
      if (!value) return out.Null();
      out.BeginObject();
      out.Key("$type");
      out.String(value->TypeName());
      value->WriteFields(out);
      out.EndObject();
    } else if constexpr (save_detail::IsVector<T>::value) {
      out.BeginArray();
      for (const auto& item : value) Write<typename T::value_type>(out, item);
      out.EndArray();
    } else if constexpr (std::is_same_v<T, bool>) {
      out.Bool(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      out.Int(value);
    } else if constexpr (std::is_integral_v<T>) {
      out.Unsigned(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      out.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      out.String(value);
    } else {
      static_assert(sizeof(T) == 0, "field type the save store cannot write");
    }
  }

 private:
  JsonTextWriter& out_;
};

/// Reads each visited field from a JSON object; stops at the first mistyped one.
class JsonFieldReader {
 public:
  JsonFieldReader(const Json& in, std::string& error) : in_(in), error_(error) {}
  bool ok = true;

  template <class T>
  void operator()(const char* name, T& value) {
    if (!ok) return;
    auto it = in_.find(name);
    if (it == in_.end()) return;
    if (!FromJson(*it, value, error_)) {
      error_ = std::string(name) + (error_.empty() ? "" : "/" + error_);
      ok = false;
    }
  }

  template <class T>
  static bool FromJson(const Json& j, T& value, std::string& error) {
    error.clear();
    if constexpr (std::is_same_v<T, IgnoredField>) {
      return true;
    } else if constexpr (std::is_base_of_v<SaveObj, T>) {
      if (!j.is_object()) return Fail(error, "not an object");
      return value.ReadFields(j, error);
    } else if constexpr (save_detail::IsUniquePtr<T>::value) {
      using Base = typename T::element_type;
      if (j.is_null()) {
        value.reset();
        return true;
      }
      if (!j.is_object()) return Fail(error, "not an object");
      auto type = j.find("$type");
      if (type == j.end() || !type->is_string()) return Fail(error, "no \"$type\"");
      value = Base::CreateOfType(type->get<std::string>());
      if (!value) return Fail(error, "unknown record kind " + type->get<std::string>());
      return value->ReadFields(j, error);
    } else if constexpr (save_detail::IsVector<T>::value) {
      if (!j.is_array()) return Fail(error, "not an array");
      value.clear();
      value.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i)
        if (!FromJson(j[i], value[i], error)) {
          error = std::to_string(i) + (error.empty() ? "" : "/" + error);
          return false;
        }
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return Fail(error, "not a boolean");
      value = j.get<bool>();
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return Fail(error, "not a whole number");
      value = j.get<T>();
      return true;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) return Fail(error, "not a number");
      value = j.get<T>();
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return Fail(error, "not a string");
      value = j.get<std::string>();
      return true;
    } else {
      static_assert(sizeof(T) == 0, "field type the save store cannot read");
    }
  }

 private:
  static bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
  }
  const Json& in_;
  std::string& error_;
};

template <class Derived, class Base>
void SaveRecord<Derived, Base>::WriteFields(JsonTextWriter& out) const {
  JsonFieldWriter writer(out);
  // Fields() both writes and reads, so it is not const; writing leaves the record unchanged.
  const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(writer);
}

template <class Derived, class Base>
bool SaveRecord<Derived, Base>::ReadFields(const Json& in, std::string& error) {
  JsonFieldReader reader(in, error);
  static_cast<Derived&>(*this).Fields(reader);
  return reader.ok;
}
