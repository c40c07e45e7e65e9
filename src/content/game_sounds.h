#pragma once
// The game's sounds, synthesised at start from the content folder's audio.json, with a
// level-numbered effect ("MergeLv3", "EnergyCollectLv3") for every level an item of the
// catalogue can have.

#include <filesystem>
#include <vector>

#include "catalogue/merge_item_database.h"
#include "platform/io/content_error.h"
#include "platform/audio/sound_bank.h"

inline constexpr const char* kAudioFile = "audio.json";

/// The highest level of any entry of any chain; 0 for an empty catalogue.
int HighestItemLevel(const MergeItemDatabase& items);

/// Reads and synthesises `folder`/audio.json; problems are appended to `errors`.
SoundBank LoadGameSounds(const std::filesystem::path& folder, const MergeItemDatabase& items,
                         std::vector<ContentError>& errors);
