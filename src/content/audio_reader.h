#pragma once
// Reads audio.json: the game's sounds, made at start, with a level-numbered effect
// ("MergeLv3", "EnergyCollectLv3") for every level an item of the catalogue can have. The
// file's form is told in platform/audio/sound_bank.h and synth_recipe_reader.h.

#include <filesystem>
#include <vector>

#include "catalogue/merge_item_database.h"
#include "platform/audio/sound_bank.h"
#include "platform/io/content_error.h"

inline constexpr const char* kAudioFile = "audio.json";

/// The highest level of any entry of any chain; 0 for an empty catalogue.
int HighestItemLevel(const MergeItemDatabase& items);

/// Reads `folder`/audio.json and makes its sounds as `options` say, each family up to
/// `highestLevel`. Problems are appended to `errors`.
SoundBank ReadSounds(const std::filesystem::path& folder, int highestLevel,
                     std::vector<ContentError>& errors, SoundBankOptions options = {});
