/*
 * Compares each step's sorted pairs with the last step's, gathering new ones until they are taken.
 */
#include "platform/physics/trigger_contacts.h"

#include <algorithm>
#include <iterator>

void TriggerContacts::EndStep() {
  std::sort(current_.begin(), current_.end());
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                      std::back_inserter(begun_));
  // Already sorted, as the next difference requires.
  std::swap(previous_, current_);
}

std::vector<TriggerContact> TriggerContacts::TakeBegun() {
  std::vector<TriggerContact> begun;
  std::swap(begun, begun_);
  return begun;
}
