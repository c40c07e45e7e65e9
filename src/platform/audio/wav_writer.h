#pragma once
// Writes clips as WAV files (16-bit PCM, mono, at the clip rate), so the synthesised sounds
// can be heard and checked outside the game.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

/// Writes `clip` to `path`; samples beyond [-1, 1] are clamped. Logs a warning and returns
/// false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip);

/// Writes each clip as "<name>.wav" into `dir`, creating it if needed. A clip whose name is
/// not a plain file name is skipped with a warning. True when every clip was written.
bool ExportSounds(const std::filesystem::path& dir,
                  const std::vector<std::shared_ptr<const AudioClip>>& clips);
