#include "platform/core/frame_hook_list.h"

#include <algorithm>

std::vector<FrameHookList::Entry>::iterator FrameHookList::Find(uint64_t order) {
  return std::lower_bound(entries_.begin(), entries_.end(), order,
                          [](const Entry& entry, uint64_t wanted) { return entry.order < wanted; });
}

void FrameHookList::Add(uint64_t order, Component& component) {
  auto at = Find(order);
  if (at != entries_.end() && at->order == order) {
    at->component = &component;  // back in the place it left
    return;
  }
  const size_t index = static_cast<size_t>(at - entries_.begin());
  entries_.insert(at, Entry{order, &component});
  // An entry before the cursor pushes the component being visited one place on.
  if (walking_ && index <= cursor_) ++cursor_;
}

void FrameHookList::Remove(uint64_t order) {
  // Removed entries stay as gaps so that a walk under way keeps its place.
  auto at = Find(order);
  if (at == entries_.end() || at->order != order || !at->component) return;
  at->component = nullptr;
  hasRemoved_ = true;
}

void FrameHookList::SweepRemoved() {
  if (!hasRemoved_) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.component == nullptr; });
  hasRemoved_ = false;
}
