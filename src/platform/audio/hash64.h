#pragma once
// Hash64: a 64-bit hash fed value by value, for telling apart things that took long to
// make (a synthesiser recipe, a clip's samples). FNV-1a's xor and multiply, eight bytes a
// step so that megabytes of samples hash quickly, with a shift that folds the high bits
// back down so every bit of the input reaches every bit of the hash. Each step is
// invertible, so changing any one value always changes the hash. It is no defence against
// a forged collision and is not used as one.

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

class Hash64 {
 public:
  /// Adds the bytes of a number, an enum or another plain value.
  template <typename T>
  Hash64& Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return AddBytes(&value, sizeof value);
  }

  /// Adds every element of `values`.
  template <typename T>
  Hash64& AddAll(std::span<const T> values) {
    static_assert(std::is_trivially_copyable_v<T>);
    return AddBytes(values.data(), values.size_bytes());
  }

  Hash64& AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (; size >= sizeof(std::uint64_t); bytes += sizeof(std::uint64_t), size -= sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, bytes, sizeof word);
      Step(word);
    }
    if (size > 0) {
      std::uint64_t tail = 0;
      std::memcpy(&tail, bytes, size);
      Step(tail ^ (std::uint64_t{size} << 56));  // the length keeps "ab" apart from "ab\0"
    }
    return *this;
  }

  std::uint64_t Value() const { return state_; }

 private:
  void Step(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x100000001b3ull;
    state_ ^= state_ >> 32;
  }

  std::uint64_t state_ = 0xcbf29ce484222325ull;
};
