#pragma once
// SoundCache: synthesised clips kept in a folder between runs, so the game synthesises each
// sound once and later starts read it. A clip is filed under its recipe's fingerprint
// (SoundSynth::Fingerprint, which covers the sample rate and the synthesiser's version), one
// file a clip:
//
//   <folder>/<16 hex digits of the fingerprint>.clip
//     header: "MACLIP", format version, sample rate, frame count, fingerprint, checksum
//     then the frames as 32-bit floats, in this machine's byte order
//
// Nothing read is trusted: a file that is missing, of another size, format or rate, filed
// under another fingerprint, damaged (the checksum) or holding samples outside [-1, 1] reads
// as absent, and the caller makes the clip again and stores it over the bad one. Writes go
// to a temporary file that is renamed into place, so a reader sees a whole file or none.
// Not synced to disk: after a crash a clip is at worst made again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

class SoundCache {
 public:
  /// Bump when the file layout changes.
  static constexpr std::uint32_t kFormatVersion = 1;

  /// Clips are read from and written to `folder`, which is made when first written to.
  explicit SoundCache(std::filesystem::path folder);

  /// $XDG_CACHE_HOME/merge-arena when that is an absolute path, else ~/.cache/merge-arena.
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& Folder() const { return folder_; }
  /// Where the clip of `fingerprint` is kept.
  std::filesystem::path PathOf(std::uint64_t fingerprint) const;

  /// The kept samples of `fingerprint` when a sound file of exactly `frameCount` frames
  /// passes every check; otherwise nothing.
  std::optional<std::vector<float>> Read(std::uint64_t fingerprint, int frameCount) const;
  /// Keeps `samples` under `fingerprint`, replacing what was there. A failure is warned
  /// about once per cache and otherwise ignored: the game only starts slower next time.
  bool Write(std::uint64_t fingerprint, std::span<const float> samples);

 private:
  std::filesystem::path folder_;
  bool warned_ = false;
};
