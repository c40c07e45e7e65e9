#pragma once
// GameContent: everything the scenes are built from, read and checked once at start.

#include <filesystem>

#include "content/content_loader.h"
#include "platform/audio/sound_bank.h"

struct GameContent {
  /// The catalogue, the tasks and the board's set-up, as ContentLoader read them.
  MergeContent merge;
  /// Every effect and music track, synthesised from audio.json.
  SoundBank sounds;
  /// The folder they came from; other content files are read from it too.
  std::filesystem::path folder;
};
