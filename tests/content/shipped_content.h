#pragma once
// The content folder the game ships, loaded once for the whole test program.

#include <gtest/gtest.h>

#include "content/game_content.h"

inline const GameContent& ShippedContent() {
  static const GameContent content = [] {
    GameContentLoad load = LoadGameContent(MERGE_ARENA_SOURCE_CONTENT_DIR);
    for (const ContentError& error : load.errors) ADD_FAILURE() << FormatContentError(error);
    return load.content.value_or(GameContent{});
  }();
  return content;
}
