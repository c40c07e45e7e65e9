/*
 * Builds a pill-shaped plate with a numeral, both sized from the badge's height, and hands them to
 * a LevelBadge with its two colour pairs and the database. The badge is hidden once its fields are
 * set.
 */
#include "app/scenes/level_badge_builder.h"

#include <utility>

#include "app/scenes/merge_screen_style.h"
#include "platform/core/game_object.h"
#include "widgets/level_badge.h"

LevelBadge* BuildLevelBadge(UiBuilder& ui, GameObject* parent, Vec2 centre, float height,
                            std::shared_ptr<const MergeDatabase> database) {
  using Look = MergeScreenStyle::LevelMark;
  const Vec2 size{height * Look::kWidthShare, height};
  Image* plate = ui.Picture("LevelBadge", parent, centre, size, Sprite::RoundedRectangle(height / 2), Look::kPlain);
  GameObject& root = plate->gameObject();
  const TextStyle style{height * Look::kTextShare, true, Look::kPlainInk};
  Text* numeral = ui.Label("Level", &root, {0, 0}, size, style);
  LevelBadge* badge = root.AddComponent<LevelBadge>();
  badge->plate = plate;
  badge->numeral = numeral;
  badge->database = std::move(database);
  badge->plainColor = Look::kPlain;
  badge->topColor = Look::kTop;
  badge->plainInk = Look::kPlainInk;
  badge->topInk = Look::kTopInk;
  badge->Hide();
  return badge;
}

// Moves the centre inwards by half the badge, so its edges touch the square's. For side 100 and a
// badge 40 by 20, corner {-1, -1} gives {-30, -40}.
Vec2 LevelBadgeCorner(float side, float height, Vec2 corner) {
  const float width = height * MergeScreenStyle::LevelMark::kWidthShare;
  return {corner.x * (side - width) / 2, corner.y * (side - height) / 2};
}
