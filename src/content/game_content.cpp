/*
 * Runs the content readers one after another against a single error list and hands out the
 * assembled content only if that list ends up empty. The catalogue comes first because its index
 * is what the board, tutorial and levels check item references against, and the enemies come
 * before the levels for the same reason.
 */
#include "content/game_content.h"

#include <utility>

#include "content/animations_reader.h"
#include "content/audio_reader.h"
#include "content/board_reader.h"
#include "content/catalogue_reader.h"
#include "content/character_reader.h"
#include "content/enemies_reader.h"
#include "content/levels_reader.h"
#include "content/tutorial_reader.h"

GameContentLoad LoadGameContent(const std::filesystem::path& folder, SoundBankOptions sounds) {
  GameContentLoad load;
  GameContent content;
  content.folder = folder;
  CatalogueContent catalogue = ReadCatalogue(folder, load.errors);
  content.merge.board = ReadBoard(folder, catalogue.index ? &*catalogue.index : nullptr, load.errors);
  content.mergeTutorial = ReadTutorial(folder, catalogue.index ? &*catalogue.index : nullptr, load.errors);
  std::optional<EnemyContent> enemies = ReadEnemies(folder, load.errors);
  content.battle.levels = ReadLevels(folder, catalogue.index ? &*catalogue.index : nullptr,
                                     enemies ? &*enemies : nullptr, load.errors);
  // Moved only now, because ReadLevels looks templates up through a pointer into `enemies`.
  if (enemies) content.battle.enemies = std::move(*enemies);
  content.battle.character = ReadCharacter(folder, load.errors);
  content.merge.itemDatabase = std::move(catalogue.itemDatabase);
  content.merge.taskDatabase = std::move(catalogue.taskDatabase);
  // The item database must already be in `content` here, since its highest level is passed on.
  content.sounds = ReadSounds(folder, HighestItemLevel(content.merge.itemDatabase), load.errors, std::move(sounds));
  content.animations = ReadAnimations(folder, load.errors);
  if (load.errors.empty()) load.content = std::move(content);
  return load;
}
