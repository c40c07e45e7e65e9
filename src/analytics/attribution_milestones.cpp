/*
 * Maps a task count or a level to a milestone, and a milestone to the token that is tracked for
 * it. A caller passes what ForCompletedTasks or ForLevelStart returned to Send, which finds the
 * token under the name ConfigKey gives. No record is kept of what was sent, so the same count
 * asked for twice yields its milestone twice.
 */
#include "analytics/attribution_milestones.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/outside_services.h"

// Matches exact counts, not thresholds: 8 gives nothing, 9 the ninth-task milestone, 10 nothing
// again. A count the caller skips is a milestone missed.
std::optional<AttributionMilestone> AttributionMilestones::ForCompletedTasks(int completedCount) {
  switch (completedCount) {
    case 1: return AttributionMilestone::FirstTaskCompleted;
    case 9: return AttributionMilestone::NinthTaskCompleted;
    case 19: return AttributionMilestone::NineteenthTaskCompleted;
    default: return std::nullopt;
  }
}

std::optional<AttributionMilestone> AttributionMilestones::ForLevelStart(int currentLevel) {
  switch (currentLevel) {
    case 2: return AttributionMilestone::Level2Started;
    case 10: return AttributionMilestone::Level10Started;
    case 20: return AttributionMilestone::Level20Started;
    default: return std::nullopt;
  }
}

std::string_view AttributionMilestones::ConfigKey(AttributionMilestone milestone) {
  switch (milestone) {
    case AttributionMilestone::FirstTaskCompleted: return "firstTaskCompleted";
    case AttributionMilestone::NinthTaskCompleted: return "ninthTaskCompleted";
    case AttributionMilestone::NineteenthTaskCompleted: return "nineteenthTaskCompleted";
    case AttributionMilestone::Level2Started: return "level2Started";
    case AttributionMilestone::Level10Started: return "level10Started";
    case AttributionMilestone::Level20Started: return "level20Started";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new milestone lacks its case.
  return {};
}

void AttributionMilestones::Send(OutsideServices& services, AttributionMilestone milestone) {
  const std::string_view key = ConfigKey(milestone);
  auto token = services.attributionTokens.find(key);
  if (token == services.attributionTokens.end()) {
    Log::Warning("No attribution token configured for " + std::string(key));
    return;
  }
  services.attribution().TrackEvent(token->second);
}
