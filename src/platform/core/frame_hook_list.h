#pragma once
// FrameHookList: the components of a scene that take one per-frame hook (Start, Update,
// FixedUpdate or LateUpdate) and are active and enabled, kept in creation order so a
// walk over it visits them as a walk over every component would. Components come and go
// while a walk is under way: one added after the component being visited is visited in
// the same walk, one added before it is not, and one removed is skipped.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class Component;

class FrameHookList {
 public:
  /// Walks with no limit on creation order.
  static constexpr uint64_t kEveryone = std::numeric_limits<uint64_t>::max();

  /// Adds `component`, made `order`-th in its scene; adding it twice keeps one entry.
  void Add(uint64_t order, Component& component);
  /// Takes out the component made `order`-th, if it is here.
  void Remove(uint64_t order);
  void Clear() { entries_.clear(); }

  /// Calls `visit` for each component made before `orderLimit`, in creation order. `visit`
  /// may add and remove components; it must not start another walk of this list.
  template <class Visit>
  void Walk(uint64_t orderLimit, Visit&& visit) {
    assert(!walking_ && "a hook list walked from inside its own walk");
    walking_ = true;
    for (cursor_ = 0; cursor_ < entries_.size() && entries_[cursor_].order < orderLimit; ++cursor_)
      if (Component* component = entries_[cursor_].component) visit(*component);
    walking_ = false;
    SweepRemoved();
  }

 private:
  struct Entry {
    uint64_t order;
    Component* component;  // null once removed, until the walk ends
  };

  std::vector<Entry>::iterator Find(uint64_t order);
  void SweepRemoved();

  std::vector<Entry> entries_;
  size_t cursor_ = 0;  // the entry being visited while walking_
  bool walking_ = false;
  bool hasRemoved_ = false;
};
