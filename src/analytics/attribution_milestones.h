#pragma once
// AttributionMilestones: the player's milestones that the attribution service hears of,
// each identified by a six-character token from configuration: the first, ninth and
// nineteenth completed task, and starting level 2, 10 or 20.

#include <array>
#include <optional>
#include <string_view>

class OutsideServices;

enum class AttributionMilestone {
  FirstTaskCompleted,
  NinthTaskCompleted,
  NineteenthTaskCompleted,
  Level2Started,
  Level10Started,
  Level20Started,
};

class AttributionMilestones {
 public:
  static constexpr std::array<AttributionMilestone, 6> kAll{
      AttributionMilestone::FirstTaskCompleted, AttributionMilestone::NinthTaskCompleted,
      AttributionMilestone::NineteenthTaskCompleted, AttributionMilestone::Level2Started,
      AttributionMilestone::Level10Started, AttributionMilestone::Level20Started};
  static constexpr size_t kTokenLength = 6;

  /// The milestone reached when `completedCount` tasks have been completed (1, 9, 19).
  static std::optional<AttributionMilestone> ForCompletedTasks(int completedCount);
  /// The milestone of starting level `currentLevel` (2, 10, 20).
  static std::optional<AttributionMilestone> ForLevelStart(int currentLevel);
  /// The key of its token in configuration: "firstTaskCompleted", "level10Started", ...
  static std::string_view ConfigKey(AttributionMilestone milestone);
  /// Tracks the milestone's token; without a configured token it warns and sends nothing.
  static void Send(OutsideServices& services, AttributionMilestone milestone);
};
