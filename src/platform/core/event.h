#pragma once
// Event<Args...>: a multicast callback list. Handlers run in subscription order over
// a snapshot taken when the raise begins, so adding or removing during a raise only
// affects the next one. A handler bound to a scene Object is skipped once that
// object has been destroyed.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.h"

/// Identifies a lambda subscription so it can be removed again.
struct EventToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  /// Subscribes `object->method`; the pair identifies the handler for Remove.
  template <class T, class R, class... Params>
  void Add(T* object, R (T::*method)(Params...)) {
    Handler h;
    h.object = object;
    h.method = KeyOf(method);
    if constexpr (std::is_base_of_v<Object, T>) h.life = static_cast<const Object*>(object)->LifeToken();
    h.watchesLife = std::is_base_of_v<Object, T>;
    h.call = [object, method](Args... args) { (object->*method)(args...); };
    Mutable().push_back(std::move(h));
  }

  /// Takes out the last subscription of `object->method`, if any.
  template <class T, class R, class... Params>
  void Remove(T* object, R (T::*method)(Params...)) {
    MethodKey key = KeyOf(method);
    std::vector<Handler>& list = Mutable();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->object == object && it->token == 0 && it->method == key) {
        list.erase(std::next(it).base());
        return;
      }
    }
  }

  /// Subscribes a callable; keep the token to remove it.
  EventToken Subscribe(std::function<void(Args...)> callback) {
    Handler h;
    h.token = ++lastToken_;
    h.call = std::move(callback);
    Mutable().push_back(std::move(h));
    return EventToken{h.token};
  }

  void Unsubscribe(EventToken token) {
    if (!token) return;
    std::vector<Handler>& list = Mutable();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->token == token.id) {
        list.erase(it);
        return;
      }
    }
  }

  bool HasSubscribers() const { return handlers_ && !handlers_->empty(); }
  int SubscriberCount() const { return handlers_ ? static_cast<int>(handlers_->size()) : 0; }
  void Clear() { handlers_.reset(); }

  /// Runs every handler subscribed when the raise begins; nothing when empty.
  void Raise(Args... args) const {
    if (!handlers_) return;
    // Holding the list keeps it alive and unchanged: edits during the raise copy it.
    std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
    for (const Handler& h : *snapshot) {
      if (h.watchesLife && h.life.expired()) continue;
      h.call(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Handler {
    const void* object = nullptr;
    MethodKey method{};
    uint64_t token = 0;
    bool watchesLife = false;
    std::weak_ptr<const void> life;
    std::function<void(Args...)> call;
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large for a handler key");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  // Copy-on-write: a raise in progress keeps its own reference to the old list.
  std::vector<Handler>& Mutable() {
    if (!handlers_) {
      handlers_ = std::make_shared<std::vector<Handler>>();
    } else if (handlers_.use_count() > 1) {
      handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
    }
    return *handlers_;
  }

  std::shared_ptr<std::vector<Handler>> handlers_;
  uint64_t lastToken_ = 0;
};
