#pragma once
// What every fuzz target shares: the scratch folder each input is written into, so that
// a reader that takes a folder reads the input exactly as the game reads its files, and
// the shipped content the other files are checked against.
//
// The folder lies under the temporary directory (TMPDIR; scripts/fuzz points it at memory)
// and is one per process, so parallel fuzzing jobs never share it; it is removed at exit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "catalogue/enemy_template.h"
#include "content/catalogue_index.h"
#include "content/game_content.h"

namespace fuzz {

/// This process's scratch folder, empty of everything but what the last input wrote.
const std::filesystem::path& ScratchFolder();

/// Writes `data` as `name` in the scratch folder, replacing what an earlier input left.
void WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size);

/// Removes everything from the scratch folder.
void ClearScratch();

/// The game's own content, read once, for targets that start the game on it.
const GameContent& ShippedContent();
/// The shipped catalogue's index and enemy templates: what a fuzzed file is checked
/// against in place of its neighbours, as LoadGameContent does.
const CatalogueIndex& ShippedCatalogueIndex();
const EnemyContent& ShippedEnemies();

}  // namespace fuzz
