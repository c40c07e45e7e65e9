#pragma once
// The content folder the game ships, loaded once. Measuring the game on content that does
// not load would measure nothing, so that ends the program with the problems.

#include <cstdlib>
#include <iostream>

#include "content/game_content.h"

inline const GameContent& ShippedContent() {
  static const GameContent content = [] {
    GameContentLoad load = LoadGameContent(MERGE_ARENA_SOURCE_CONTENT_DIR);
    for (const ContentError& error : load.errors) std::cerr << FormatContentError(error) << '\n';
    if (!load.content) std::exit(2);
    return std::move(*load.content);
  }();
  return content;
}
