/*
 * Builds the engine last, on the clock, storage and settings declared before it, and quits it
 * before its folder goes.
 */
#include "app/play/trial_engine.h"

TrialEngine::EmptiedFolder::EmptiedFolder(const std::filesystem::path& folder) : path(folder) {
  std::filesystem::remove_all(path);
}

TrialEngine::TrialEngine(const std::filesystem::path& dataFolder, uint64_t seed)
    : folder_(dataFolder),
      storage_(dataFolder),
      settings_(storage_),
      clock_(DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0),
      engine_(clock_, storage_, settings_, seed) {
  clock_.SetFollowsSimulation(true);
}

TrialEngine::~TrialEngine() {
  engine_.Quit();
  // With an error code, a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_.path, ignored);
}
