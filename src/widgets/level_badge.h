#pragma once
// LevelBadge: the small numeral plate on an item's picture that tells its level, so two
// items of one chain are never told apart by picture alone. The top level of a chain gets
// a star and the top colour. It sits on its own object and hides that object when there
// is nothing to tell.

#include <memory>

#include "catalogue/merge_database.h"
#include "catalogue/merge_item_base.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class LevelBadge : public Component {
 public:
  // Editor wiring.
  Ref<Image> plate;
  Ref<Text> numeral;
  /// Where the chains' top levels are looked up.
  std::shared_ptr<const MergeDatabase> database;
  Color plainColor;
  Color topColor;
  Color plainInk = Color::White();
  Color topInk = Color::White();

  /// Shows `entry`'s level, or hides the badge for null or an entry of no known chain.
  void Show(const MergeItemBase* entry);
  void Hide();
};
