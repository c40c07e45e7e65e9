/*
 * Turns the coordinator's reward list into a stat record and passes it on. Awake subscribes
 * CalculateStats to RewardAddedEvent, and Start runs it once so that a record exists even without
 * rewards. rewardsTaken_ says how much of the list calculation_ already contains, so the two must
 * change together.
 */
#include "tasks/main_menu_character_setup.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tasks/merge_system.h"

void MainMenuCharacterSetup::Awake() {
  if (!levelManager) levelManager = scene().FindObjectOfType<LevelManagerBase>(true);
  if (MergeSystem* system = mergeSystem.Get())
    system->RewardAddedEvent.Add(this, &MainMenuCharacterSetup::CalculateStats);
}

void MainMenuCharacterSetup::Start() {
  CalculateStats();
  HandStatsToLevelManager();
}

void MainMenuCharacterSetup::CalculateStats() {
  // Static and empty, so that without a coordinator the reference below still has a list to bind
  // to, and neither path copies one.
  static const std::vector<std::shared_ptr<const RewardSO>> kNoRewards;
  const MergeSystem* system = mergeSystem.Get();
  const std::vector<std::shared_ptr<const RewardSO>>& rewards = system ? system->GetActiveRewards() : kNoRewards;
  // The coordinator's list only grows, by one reward per RewardAddedEvent, so only the
  // rewards since the last calculation are new to it: a load replaying thousands of
  // completed tasks stays linear.
  if (GetModifiedStats() && rewards.size() >= rewardsTaken_ && calculation_.BaseStats() == baseStats)
    calculation_.AddRewards(std::span(rewards).subspan(rewardsTaken_));
  else
    calculation_.CalculateStats(baseStats, rewards);
  // Set after either branch. With 3 rewards taken and a list of 4, the span above holds just the
  // fourth, and 4 is kept for the next call.
  rewardsTaken_ = rewards.size();
  HandStatsToLevelManager();
  StatsChangedEvent.Raise();
}

void MainMenuCharacterSetup::HandStatsToLevelManager() {
  LevelManagerBase* levels = levelManager.Get();
  if (!levels) return;
  levels->charStats = GetModifiedStats();
  levels->UpdateCharStats();
}

void MainMenuCharacterSetup::ReportState(Json& state) const {
  const std::shared_ptr<CharacterStats>& stats = GetModifiedStats();
  if (!stats) return;
  state["stats"] = {{"maxHealth", stats->maxHealth},
                    {"movementSpeed", stats->movementSpeed},
                    {"blasterCapacity", stats->blasterCapacity},
                    {"meleeDamage", stats->meleeDamage},
                    {"blasterDamage", stats->blasterDamage},
                    {"attackSpeed", stats->attackSpeed}};
}
