#pragma once
// The class-wide "live instance" slot of components such as MergeBoard. It holds a
// Ref, so an instance whose object was destroyed reads as absent and a new one may
// take its place.

#include "platform/core/object.h"

template <class T>
class SingleInstance {
 public:
  /// Makes `candidate` the live instance unless another one is alive; true on success.
  bool Claim(T* candidate) {
    if (T* current = live_.Get(); current && current != candidate) return false;
    live_ = candidate;
    return true;
  }
  /// Empties the slot if `leaving` holds it.
  void Release(const T* leaving) {
    if (live_.Get() == leaving) live_.Reset();
  }
  T* Get() const { return live_.Get(); }

 private:
  Ref<T> live_;
};
