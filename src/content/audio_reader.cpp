/*
 * Finds the highest item level in the catalogue, and makes the sound bank from audio.json for
 * levels up to the one it is given.
 */
#include "content/audio_reader.h"

#include <algorithm>
#include <optional>

int HighestItemLevel(const MergeItemDatabase& items) {
  int highest = 0;
  // Chains ending at levels 3 and 5 give 5.
  for (const MergeItemUnit& chain : items.unitList)
    for (const auto& entry : chain.list) highest = std::max(highest, entry->level);
  return highest;
}

SoundBank ReadSounds(const std::filesystem::path& folder, int highestLevel,
                     std::vector<ContentError>& errors, SoundBankOptions options) {
  JsonReader reader(kAudioFile, errors);
  std::optional<JsonReader::Json> root = reader.ReadFile(folder);
  return root ? SoundBank::FromJson(*root, reader, highestLevel, std::move(options)) : SoundBank();
}
