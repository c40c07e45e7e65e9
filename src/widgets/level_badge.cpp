/*
 * Fills the plate and numeral from an entry's place in its chain, then shows the badge.
 */
#include "widgets/level_badge.h"

#include "catalogue/chain_place.h"
#include "platform/core/game_object.h"

void LevelBadge::Show(const MergeItemBase* entry) {
  // No place results from a null entry, an unset database or an entry ChainPlace cannot place; all
  // three hide the badge.
  const std::optional<ChainPlace> place =
      entry && database ? ChainPlace::Of(database->GetItemDatabase(), *entry) : std::nullopt;
  if (!place) {
    Hide();
    return;
  }
  const bool top = place->IsTop();
  if (Image* back = plate.Get()) back->color = top ? topColor : plainColor;
  if (Text* label = numeral.Get()) {
    label->text = place->BadgeText();
    label->color = top ? topInk : plainInk;
  }
  gameObject().SetActive(true);
}

void LevelBadge::Hide() { gameObject().SetActive(false); }
