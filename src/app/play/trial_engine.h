#pragma once
// TrialEngine: a fresh headless engine for the trials that play part of the game at full
// speed: a data folder of its own, emptied at the start and removed at the end, stored
// settings in it, and a wall clock that starts at a fixed noon and follows the simulation.

#include <cstdint>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/io/clock.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"

class TrialEngine {
 public:
  TrialEngine(const std::filesystem::path& dataFolder, uint64_t seed);
  /// Quits the engine, then removes the data folder.
  ~TrialEngine();
  TrialEngine(const TrialEngine&) = delete;
  TrialEngine& operator=(const TrialEngine&) = delete;

  Settings& settings() { return settings_; }
  Engine& engine() { return engine_; }

 private:
  // Emptied before the storage opens it.
  struct EmptiedFolder {
    explicit EmptiedFolder(const std::filesystem::path& path);
    std::filesystem::path path;
  };

  EmptiedFolder folder_;
  Storage storage_;
  Settings settings_;
  Clock clock_;
  Engine engine_;
};
