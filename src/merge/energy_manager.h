#pragma once
// EnergyManager: the game's one spendable resource. Generators and battle levels spend it,
// consumables and recycling add to it, and below maxEnergy it regenerates one unit every
// restoreDuration seconds of wall-clock time, also while the game is closed: the amount and
// the schedule live in stored settings and are caught up at the next start.
//
// One live instance per scene (Instance()); a second one removes itself. The views follow
// the amount and the countdown through energyUpdatedEvent and timerUpdatedEvent.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/io/date_time.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/state_reporter.h"

class EnergyManager : public Component, public StateReporter {
 public:
  static constexpr std::string_view kTotalEnergyKey = "totalEnergy";
  static constexpr std::string_view kNextEnergyTimeKey = "nextEnergyTime";
  static constexpr std::string_view kLastAddedTimeKey = "lastAddedTime";
  /// The countdown text once the energy is full.
  static constexpr std::string_view kFullText = "Full";
  /// What every amount update passes as its duration; the views ignore it.
  static constexpr float kUpdateDuration = 0.2f;

  /// The live instance, or nullptr when there is none.
  static EnergyManager* Instance();

  /// A generator was activated without enough energy.
  Event<> notEnoughEnergyEvent;
  /// After every successful UseEnergy.
  Event<> energyUsedEvent;
  /// After AddEnergy with a positive amount: how much was gained.
  Event<int> energyAddedEvent;
  /// The amount to show, with kUpdateDuration.
  Event<int, float> energyUpdatedEvent;
  /// The countdown to the next unit ("mm:ss"), or "Full".
  Event<const std::string&> timerUpdatedEvent;

  // Tuning, filled by the scene builder from content.
  /// Regeneration stops at this amount; a fresh game starts with it.
  int maxEnergy = 0;
  /// Seconds per regenerated unit.
  int restoreDuration = 10;
  /// Cost of starting a battle level other than level 0.
  int energyUsagePerLevel = 5;

  /// The current amount; additions are not capped, so it may exceed maxEnergy.
  int totalEnergy() const { return totalEnergy_; }
  /// When the next unit is due (local time).
  DateTime nextEnergyTime() const { return nextEnergyTime_; }
  /// When regeneration last credited units (local time).
  DateTime lastAddedTime() const { return lastAddedTime_; }
  /// A regeneration run is active.
  bool restoring() const { return restoring_; }

  bool HasSufficientEnergy(int energyNeeded) const { return totalEnergy_ >= energyNeeded; }
  /// Spends `energyUsed`; more than the current amount changes nothing and raises nothing.
  void UseEnergy(int energyUsed);
  /// Adds `amount` without a cap, tells the views and stores the values; a gain is
  /// announced on energyAddedEvent.
  void AddEnergy(int amount);
  /// Refills to maxEnergy, tells the views and stores the values.
  void ResetEnergy();
  /// Raises notEnoughEnergyEvent.
  void NotEnoughEnergy();
  /// Raises energyUpdatedEvent with both values.
  void UpdateEnergy(int amount, float duration);
  /// Raises timerUpdatedEvent with CountdownText().
  void UpdateTimer();
  /// Minutes and seconds left until nextEnergyTime ("04:07", hours not shown), or "Full".
  std::string CountdownText() const;

  /// Reads the amount and the two times from the stored settings.
  void Load();
  /// Writes the amount and the two times to the stored settings.
  void Save();
  /// The stored text `date` of setting `key` as local time; now when it is empty, and now
  /// with a warning when it cannot be read.
  DateTime StringToDate(std::string_view date, std::string_view key) const;
  /// `time` plus `duration` seconds.
  static DateTime AddDuration(DateTime time, int duration);
  /// The regeneration run: one step per frame until the energy is full.
  Routine RestoreRoutine();

  /// "energy": the amount, the maximum and the countdown as the views show it.
  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  bool IsFull() const { return totalEnergy_ >= maxEnergy; }
  DateTime Now() const;
  /// Starts a regeneration run, ending any that is still going, so there is never more than one.
  void StartRestoring();
  /// A clock set back (or a shorter restoreDuration) would leave the schedule far in the
  /// future and stall regeneration; the schedule restarts from now instead.
  void RewindScheduleIfClockWentBack(DateTime now);

  int totalEnergy_ = 0;
  DateTime nextEnergyTime_;
  DateTime lastAddedTime_;
  bool restoring_ = false;
  RoutineHandle restoreHandle_;
  bool loaded_ = false;  // Start has run; a re-enabled component resumes regenerating
};
