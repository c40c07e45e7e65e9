#pragma once
// Object is the base of everything that lives in a scene and can be destroyed
// (game objects and components). Ref<T> is the weak handle the game keeps to them:
// it reads as empty once the object is gone, which is how "absent" is tested.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Expires when this object is deleted; Refs watch it.
  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Object*>(object)->LifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.Unchecked()), life_(other.Token()) {}

  /// The object, or nullptr once it has been destroyed.
  T* Get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing an absent Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  T* Unchecked() const { return ptr_; }
  const std::weak_ptr<const void>& Token() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};
