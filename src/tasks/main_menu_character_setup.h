#pragma once
// MainMenuCharacterSetup: the battle character's stats as the rewards collected so far
// make them. After every reward the coordinator adds (and once on the first frame) it
// recomputes them from the base stats, hands the new record to the level manager when the
// scene has one, and raises StatsChangedEvent for the stat panel. Nothing is stored: the
// rewards come back at every start through the replay of the completed tasks.

#include <memory>
#include <vector>

#include "catalogue/character_stats.h"
#include "catalogue/stat_modifier.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/state_reporter.h"
#include "tasks/character_stats_calculation.h"
#include "tasks/level_manager_base.h"

class MergeSystem;

class MainMenuCharacterSetup : public Component, public StateReporter {
 public:
  /// After every calculation.
  Event<> StatsChangedEvent;

  // Editor wiring, set by the scene builder before the component wakes.
  Ref<MergeSystem> mergeSystem;
  /// Optional; the scene's level manager is looked up when this is not set.
  Ref<LevelManagerBase> levelManager;
  /// The character's stats before any reward.
  CharacterStats baseStats;

  /// Recomputes the stats from baseStats and the coordinator's rewards, hands them to the
  /// level manager and raises StatsChangedEvent.
  void CalculateStats();
  /// The last calculation's record, a new one each time; null before the first.
  const std::shared_ptr<CharacterStats>& GetModifiedStats() const { return calculation_.GetModifiedStats(); }
  /// The modifiers of the last calculation, in the order they were applied.
  std::vector<StatModifier> statModifiers() const { return calculation_.StatModifiers(); }

  /// "stats": the six modified stats.
  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;

 private:
  void HandStatsToLevelManager();

  CharacterStatsCalculation calculation_;
  /// How many of the coordinator's rewards the calculation has taken in.
  std::size_t rewardsTaken_ = 0;
};
