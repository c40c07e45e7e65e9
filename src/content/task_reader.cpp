/*
 * Builds a task's requirements and reward from JSON for whichever reader meets a task body.
 * Requirements are resolved to catalogue entries, while the reward's type depends on whether it
 * has a stat modifier, which ReadStatModifier fills in. A bad field is reported and reading goes
 * on, so a returned object is no sign of success; the error list is.
 */
#include "content/task_reader.h"

#include <optional>
#include <utility>

#include "catalogue/character_stats.h"
#include "catalogue/stat_reward.h"

namespace {
using Json = JsonReader::Json;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

ItemRequirement TaskReader::ReadRequirements(const Json& task, const std::string& path) {
  ItemRequirement requirement;
  const Json* items = reader_.Array(task, path, "requirements", true);
  if (!items) return requirement;
  const std::string itemsPath = JsonReader::Child(path, "requirements");
  if (items->empty()) reader_.Report(itemsPath, "a task needs at least one required item");
  // Entries that fail to read or resolve are left out, so the result may be shorter than the
  // file's list but holds no nulls.
  for (size_t i = 0; i < items->size(); ++i) {
    const std::string itemPath = JsonReader::Child(itemsPath, i);
    if (!reader_.ExpectObject((*items)[i], itemPath, {"chain", "level"})) continue;
    std::optional<ItemReference> reference = CatalogueIndex::ReadReference(reader_, (*items)[i], itemPath);
    if (!reference) continue;
    if (std::shared_ptr<const MergeItemBase> entry = catalogue_.Resolve(reader_, *reference))
      requirement.requiredItems.push_back(std::move(entry));
  }
  return requirement;
}

std::shared_ptr<const RewardSO> TaskReader::ReadReward(const Json& task, const std::string& taskPath) {
  const Json* json = reader_.RequireMember(task, taskPath, "reward");
  if (!json) return nullptr;
  const std::string path = JsonReader::Child(taskPath, "reward");
  if (!reader_.ExpectObject(*json, path, {"name", "text", "icon", "statModifier"})) return nullptr;
  std::shared_ptr<RewardSO> reward;
  // The member's presence alone picks the type: a malformed modifier still makes a StatReward,
  // with its problems reported.
  if (const Json* modifier = JsonReader::Member(*json, "statModifier")) {
    auto statReward = std::make_shared<StatReward>();
    statReward->statModifier = ReadStatModifier(*modifier, JsonReader::Child(path, "statModifier"));
    reward = std::move(statReward);
  } else {
    reward = std::make_shared<RewardSO>();
  }
  reward->rewardName = reader_.OptionalString(*json, path, "name", reward->rewardName);
  reward->rewardText = reader_.RequireString(*json, path, "text").value_or("");
  reward->rewardIcon = reader_.RequireString(*json, path, "icon").value_or("");
  return reward;
}

StatModifier TaskReader::ReadStatModifier(const Json& json, const std::string& path) {
  StatModifier modifier;
  if (!reader_.ExpectObject(json, path, {"statName", "operationName", "value", "priority"})) return modifier;
  if (std::optional<std::string> stat = reader_.RequireString(json, path, "statName")) {
    modifier.statName = *stat;
    // Parsed only to check it; the modifier keeps the text as written.
    if (!ParseStatKind(*stat))
      reader_.Report(JsonReader::Child(path, "statName"),
                     "unknown stat " + Quoted(*stat) + "; expected Health, MeleeDamage, BlasterDamage, Ammo or AttackSpeed");
  }
  // Declared out here because the check on the value needs it. It stays empty for a missing or
  // unknown name, and an empty optional does not compare equal to Divide.
  std::optional<StatOperation> operation;
  if (std::optional<std::string> name = reader_.RequireString(json, path, "operationName")) {
    modifier.operationName = *name;
    operation = ParseStatOperation(*name);
    if (!operation)
      reader_.Report(JsonReader::Child(path, "operationName"),
                     "unknown operation " + Quoted(*name) + "; expected Add, Subtract, Multiply or Divide");
  }
  std::optional<float> value = reader_.RequireFloat(json, path, "value");
  modifier.value = value.value_or(0);
  // Testing `value` first keeps a missing number, which is stored as 0, from also being reported
  // as a division by 0.
  if (value && *value == 0 && operation == StatOperation::Divide)
    reader_.Report(JsonReader::Child(path, "value"), "dividing by 0 would set the stat to 0");
  modifier.priority = reader_.OptionalInt(json, path, "priority", 0);
  return modifier;
}
