/*
 * Builds a complete WAV file in memory, header first and samples after, then writes it to disk in
 * one go. ExportSounds prepares the folder, turns each acceptable clip name into a path and calls
 * WriteWav for it. A clip that is skipped or fails makes the result false but does not stop the
 * clips after it.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace {
constexpr int kBitsPerSample = 16;
constexpr int kBytesPerSample = kBitsPerSample / 8;

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  // Lowest byte first, whatever the machine's byte order: 36 in 4 bytes becomes 24 00 00 00 in
  // hex.
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Only letters, digits, '_', '-' and inner dots: no folders, no way out of the export folder.
bool IsPlainFileName(const std::string& name) {
  // The empty check comes first because front() needs a character.
  return !name.empty() && name.front() != '.' &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
         });
}
}  // namespace

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.FrameCount()) * kBytesPerSample;
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // The RIFF size leaves out the file's first 8 bytes: 44 header bytes - 8 = 36, plus the samples.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);  // size of the format chunk
  PutLittleEndian(bytes, 1, 2);   // integer PCM
  PutLittleEndian(bytes, 1, 2);   // mono
  PutLittleEndian(bytes, AudioClip::kSampleRate, 4);
  PutLittleEndian(bytes, AudioClip::kSampleRate * kBytesPerSample, 4);  // bytes per second
  PutLittleEndian(bytes, kBytesPerSample, 2);                            // bytes per frame
  PutLittleEndian(bytes, kBitsPerSample, 2);
  bytes += "data";
  PutLittleEndian(bytes, dataBytes, 4);
  for (float sample : clip.Samples()) {
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives
    // 16384.
    auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Checked after close, which flushes the buffer, so a failed open, write or flush ends here.
  if (!file) {
    Log::Warning("Cannot write sound file " + path.string());
    return false;
  }
  return true;
}

bool ExportSounds(const std::filesystem::path& dir,
                  const std::vector<std::shared_ptr<const AudioClip>>& clips) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    Log::Warning("Cannot create sound folder " + dir.string() + ": " + error.message());
    return false;
  }
  bool allWritten = true;
  for (const auto& clip : clips) {
    if (!clip || !IsPlainFileName(clip->Name())) {
      Log::Warning("Skipping a sound whose name is no plain file name: \"" +
                   (clip ? clip->Name() : std::string()) + "\"");
      allWritten = false;
      continue;
    }
    // WriteWav stands left of && so that it still runs after an earlier clip has failed.
    allWritten = WriteWav(dir / (clip->Name() + ".wav"), *clip) && allWritten;
  }
  return allWritten;
}
