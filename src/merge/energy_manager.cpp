#include "merge/energy_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/settings.h"
#include "platform/core/single_instance.h"

namespace {

SingleInstance<EnergyManager> liveInstance;

// Amounts are summed wide so that content with huge numbers saturates instead of overflowing.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

EnergyManager* EnergyManager::Instance() { return liveInstance.Get(); }

void EnergyManager::Awake() {
  if (!liveInstance.Claim(this)) Destroy(this);
}

void EnergyManager::Start() {
  Load();
  loaded_ = true;
  StartRestoring();
}

void EnergyManager::OnEnable() {
  if (loaded_ && !restoring_) StartRestoring();
}

void EnergyManager::OnDisable() {
  // Deactivation would end the run silently; stopping it here keeps restoring_ true only while
  // a run exists, so the next enable, spend or return starts one.
  StopRoutine(restoreHandle_);
  restoring_ = false;
}

void EnergyManager::OnDestroy() { liveInstance.Release(this); }

void EnergyManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus || restoring_) return;
  Load();
  StartRestoring();
}

void EnergyManager::UseEnergy(int energyUsed) {
  const std::int64_t remaining = std::int64_t{totalEnergy_} - energyUsed;
  if (remaining < 0) return;
  const bool wasFull = IsFull();
  totalEnergy_ = ClampToInt(remaining);
  if (!restoring_) {
    // The first unit is due one full duration after leaving the full state.
    if (wasFull) nextEnergyTime_ = AddDuration(Now(), restoreDuration);
    StartRestoring();
  }
  Save();
  energyUsedEvent.Raise();
}

void EnergyManager::AddEnergy(int amount) {
  totalEnergy_ = ClampToInt(std::int64_t{totalEnergy_} + amount);
  UpdateEnergy(totalEnergy_, kUpdateDuration);
  UpdateTimer();  // reaching the maximum here must not leave a stale countdown showing
  Save();
  if (amount > 0) energyAddedEvent.Raise(amount);
}

void EnergyManager::ResetEnergy() {
  totalEnergy_ = maxEnergy;
  UpdateEnergy(totalEnergy_, kUpdateDuration);
  UpdateTimer();
  Save();
}

void EnergyManager::NotEnoughEnergy() { notEnoughEnergyEvent.Raise(); }

void EnergyManager::UpdateEnergy(int amount, float duration) { energyUpdatedEvent.Raise(amount, duration); }

void EnergyManager::UpdateTimer() { timerUpdatedEvent.Raise(CountdownText()); }

std::string EnergyManager::CountdownText() const {
  if (IsFull()) return std::string(kFullText);
  // Whole seconds, truncated; a unit that is already due but not yet credited shows 00:00.
  const std::int64_t ticksLeft = std::max<std::int64_t>(0, nextEnergyTime_.Ticks() - Now().Ticks());
  const long long secondsLeft = ticksLeft / DateTime::kTicksPerSecond;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld", secondsLeft / 60 % 60, secondsLeft % 60);
  return text;
}

void EnergyManager::Load() {
  const Settings& settings = engine().settings();
  // A value stored under another type reads as the default, the same as a fresh game.
  totalEnergy_ = settings.GetInt(kTotalEnergyKey, maxEnergy);
  if (totalEnergy_ < 0) {
    Log::Warning("Stored energy " + std::to_string(totalEnergy_) + " is below 0; it counts as 0");
    totalEnergy_ = 0;
  }
  nextEnergyTime_ = StringToDate(settings.GetString(kNextEnergyTimeKey), kNextEnergyTimeKey);
  lastAddedTime_ = StringToDate(settings.GetString(kLastAddedTimeKey), kLastAddedTimeKey);
}

void EnergyManager::Save() {
  Settings& settings = engine().settings();
  settings.SetInt(kTotalEnergyKey, totalEnergy_);
  settings.SetString(kNextEnergyTimeKey, nextEnergyTime_.ToString());
  settings.SetString(kLastAddedTimeKey, lastAddedTime_.ToString());
}

DateTime EnergyManager::StringToDate(std::string_view date, std::string_view key) const {
  if (date.empty()) return Now();
  if (std::optional<DateTime> parsed = DateTime::Parse(date, DateTimeKind::Local)) return *parsed;
  Log::Warning("Stored time '" + std::string(date) + "' for " + std::string(key) + " is unreadable; using now");
  return Now();
}

DateTime EnergyManager::AddDuration(DateTime time, int duration) { return time.AddSeconds(duration); }

Routine EnergyManager::RestoreRoutine() {
  UpdateEnergy(totalEnergy_, kUpdateDuration);
  UpdateTimer();
  restoring_ = true;
  while (!IsFull()) {
    const DateTime now = Now();
    RewindScheduleIfClockWentBack(now);
    // Units fall due on a fixed schedule: at nextEnergyTime and every restoreDuration after.
    DateTime due = nextEnergyTime_;
    bool credited = false;
    while (now > due && totalEnergy_ < maxEnergy) {
      ++totalEnergy_;
      if (lastAddedTime_ > due) due = lastAddedTime_;
      due = AddDuration(due, restoreDuration);
      credited = true;
    }
    if (credited) {
      nextEnergyTime_ = due;
      lastAddedTime_ = now;
    }
    UpdateEnergy(totalEnergy_, kUpdateDuration);
    UpdateTimer();
    Save();
    // Reaching the maximum ends the run in this step, so a spend right after it restarts the
    // schedule instead of being refunded from the old one.
    if (!IsFull()) co_await NextFrame();
  }
  restoring_ = false;
}

DateTime EnergyManager::Now() const { return engine().clock().NowLocal(); }

void EnergyManager::StartRestoring() {
  StopRoutine(restoreHandle_);
  restoreHandle_ = StartRoutine(RestoreRoutine());
}

void EnergyManager::RewindScheduleIfClockWentBack(DateTime now) {
  const DateTime latestDue = AddDuration(now, restoreDuration);
  if (lastAddedTime_ <= now && nextEnergyTime_ <= latestDue) return;
  // Crediting nothing now and waiting one duration grants no more than an unchanged clock.
  lastAddedTime_ = std::min(lastAddedTime_, now);
  nextEnergyTime_ = std::min(nextEnergyTime_, latestDue);
  Log::Info("Clock moved back; energy schedule restarted from now");
}

void EnergyManager::ReportState(Json& state) const {
  state["energy"] = {{"total", totalEnergy_}, {"max", maxEnergy}, {"countdown", CountdownText()}};
}
