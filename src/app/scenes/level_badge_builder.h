#pragma once
// Builds the level badge that board items, the item stack and task cards put on an item's
// picture, as MergeScreenStyle::LevelMark says it looks.

#include <memory>

#include "app/scenes/ui_builder.h"
#include "catalogue/merge_database.h"
#include "platform/core/math.h"

class LevelBadge;

/// A badge "LevelBadge" of `height` centred at `centre` in `parent`, hidden until it is shown.
LevelBadge* BuildLevelBadge(UiBuilder& ui, GameObject* parent, Vec2 centre, float height,
                            std::shared_ptr<const MergeDatabase> database);
/// The centre that puts a badge of `height` inside the corner of a square of `side` around
/// the origin; `corner` is (-1, -1) for the top left, (1, 1) for the bottom right.
Vec2 LevelBadgeCorner(float side, float height, Vec2 corner);
