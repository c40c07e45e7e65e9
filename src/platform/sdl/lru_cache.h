#pragma once
// LruCache: values by key within a byte budget; when a new value takes the total over
// it, the least recently used values go first (the new one always stays). Values that
// hold resources are handed to the release function as they leave.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  using Release = std::function<void(Value&)>;

  LruCache(size_t byteBudget, Release release) : byteBudget_(byteBudget), release_(std::move(release)) {}
  ~LruCache() { Clear(); }
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  /// The value for `key`, now the most recently used one; nullptr when absent.
  Value* Find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->value;
  }

  /// Adds a value that costs `bytes` for a key not in the cache.
  Value& Insert(Key key, Value value, size_t bytes) {
    entries_.push_front({std::move(key), std::move(value), bytes});
    index_[entries_.front().key] = entries_.begin();
    bytes_ += bytes;
    while (bytes_ > byteBudget_ && entries_.size() > 1) {
      Entry& oldest = entries_.back();
      release_(oldest.value);
      bytes_ -= oldest.bytes;
      index_.erase(oldest.key);
      entries_.pop_back();
    }
    return entries_.front().value;
  }

  void Clear() {
    for (Entry& entry : entries_) release_(entry.value);
    entries_.clear();
    index_.clear();
    bytes_ = 0;
  }

  size_t size() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Key key;
    Value value;
    size_t bytes;
  };

  size_t byteBudget_;
  Release release_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
  size_t bytes_ = 0;
};
