#pragma once
// GameContent: everything the scenes are built from, read from the content folder and
// checked, each file on its own and against the others, once at start.
//
// Each content file has its reader beside this (catalogue_reader.h, board_reader.h,
// audio_reader.h, animations_reader.h, enemies_reader.h, levels_reader.h, character_reader.h, tutorial_reader.h), which tells the
// file's form. A new file is one more reader and one more line in LoadGameContent.

#include <filesystem>
#include <optional>
#include <vector>

#include "catalogue/board_content.h"
#include "catalogue/character_template.h"
#include "catalogue/enemy_template.h"
#include "catalogue/level_content.h"
#include "catalogue/merge_item_database.h"
#include "catalogue/merge_task_database.h"
#include "catalogue/merge_tutorial_content.h"
#include "platform/anim/animator_graph.h"
#include "platform/audio/sound_bank.h"
#include "platform/io/content_error.h"

/// What the merge mode runs on. The databases' lookup maps are not built yet: the
/// MergeDatabase that takes them builds them.
struct MergeContent {
  MergeItemDatabase itemDatabase;
  MergeTaskDatabase taskDatabase;
  BoardContent board;
};

/// What the battle mode runs on: the enemy templates, the levels, the character and camera.
struct BattleContent {
  EnemyContent enemies;
  LevelsContent levels;
  CharacterContent character;
};

struct GameContent {
  /// The catalogue, the tasks and the board's set-up.
  MergeContent merge;
  BattleContent battle;
  /// The merge tutorial's board, task and overlays.
  MergeTutorialContent mergeTutorial;
  /// Every effect and music track, made from audio.json.
  SoundBank sounds;
  /// The animated kinds' graphs, from animations.json.
  AnimatorGraphs animations;
  /// The folder they came from.
  std::filesystem::path folder;
};

struct GameContentLoad {
  /// Set only when every file loaded without a problem.
  std::optional<GameContent> content;
  /// Every problem of every file, in file order.
  std::vector<ContentError> errors;
};

/// Reads and checks every content file in `folder`; the sounds are made as `sounds` says.
GameContentLoad LoadGameContent(const std::filesystem::path& folder, SoundBankOptions sounds = {});
