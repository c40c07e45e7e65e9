/*
 * Scans every entry of every chain for the highest item level and passes it to the sound bank
 * along with the audio file's path.
 */
#include "content/game_sounds.h"

#include <algorithm>

int HighestItemLevel(const MergeItemDatabase& items) {
  int highest = 0;
  for (const MergeItemUnit& chain : items.unitList)
    for (const auto& entry : chain.list) highest = std::max(highest, entry->level);
  return highest;
}

SoundBank LoadGameSounds(const std::filesystem::path& folder, const MergeItemDatabase& items,
                         std::vector<ContentError>& errors) {
  return SoundBank::Load(folder / kAudioFile, HighestItemLevel(items), errors);
}
