#include "ui/away_note.h"

#include <algorithm>

#include "merge/item_stack.h"
#include "merge/merge_item.h"
#include "merge/merge_item_generator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/clock.h"
#include "platform/io/settings.h"

namespace {

std::optional<DateTime> StoredTime(const Settings& settings, std::string_view key) {
  return DateTime::Parse(settings.GetString(key), DateTimeKind::Local);
}

}  // namespace

std::string AwayNote::ShownText() const {
  const WarningMessage* shown = banner.Get();
  const Text* label = shown ? shown->warningText.Get() : nullptr;
  return showing_ && label ? label->text : std::string();
}

void AwayNote::Awake() {
  // Before the energy store's first frame, which catches up and stores over these values.
  left_ = StoredEnergy();
}

void AwayNote::Start() {
  if (!left_) return;
  AddCoolingGenerators(*left_);
  returned_ = true;
}

void AwayNote::OnApplicationFocus(bool hasFocus) {
  const EnergyManager* store = energy.Get();
  if (!store) return;
  if (hasFocus) {
    returned_ = left_.has_value();
    return;
  }
  AwaySummary summary;
  summary.leftAt = engine().clock().NowLocal();
  summary.energy = store->totalEnergy();
  AddCoolingGenerators(summary);
  left_ = std::move(summary);
  returned_ = false;
}

void AwayNote::LateUpdate() {
  // Late, so that a regeneration run that resumed this frame has caught up already.
  if (returned_) {
    if (const EnergyManager* store = energy.Get())
      waiting_ = left_->NoteText(store->totalEnergy(), store->maxEnergy, engine().clock().NowLocal());
    left_.reset();
    returned_ = false;
  }
  WarningMessage* shown = banner.Get();
  const GameObject* view = mergeView.Get();
  if (!shown || !view) return;
  const bool viewUp = view->activeInHierarchy();
  // A tap anywhere ends the note; the board still gets the tap, as the banner lets it through.
  if (showing_ && (!viewUp || engine().input().PointerDown() || !shown->gameObject().activeSelf())) {
    shown->SetActive(false);
    showing_ = false;
  }
  if (!waiting_.empty() && viewUp) {
    shown->DisplayMessage(waiting_);
    waiting_.clear();
    showing_ = true;
  }
}

std::optional<AwaySummary> AwayNote::StoredEnergy() const {
  const Settings& settings = engine().settings();
  const EnergyManager* store = energy.Get();
  if (!store) return std::nullopt;
  AwaySummary summary;
  // Read as the store reads it: an amount never stored is a full one, none is below 0.
  summary.energy = std::max(0, settings.GetInt(EnergyManager::kTotalEnergyKey, store->maxEnergy));
  if (std::optional<DateTime> added = StoredTime(settings, EnergyManager::kLastAddedTimeKey))
    summary.leftAt = *added;
  // While regenerating the schedule is stored every frame, and the next unit is never due
  // more than one duration after a store: the game ran until at least then.
  if (summary.energy < store->maxEnergy)
    if (std::optional<DateTime> next = StoredTime(settings, EnergyManager::kNextEnergyTimeKey))
      summary.leftAt = std::max(summary.leftAt, EnergyManager::AddDuration(*next, -store->restoreDuration));
  return summary;
}

void AwayNote::AddCoolingGenerators(AwaySummary& summary) const {
  const MergeBoard* merge = board.Get();
  if (!merge) return;
  std::vector<const MergeItem*> items;
  for (const Ref<MergeItem>& item : merge->itemsInBoard)
    if (const MergeItem* onBoard = item.Get()) items.push_back(onBoard);
  if (const ItemStack* stack = merge->itemStack.Get())
    for (const Ref<MergeItem>& item : stack->itemStack)
      if (const MergeItem* waiting = item.Get()) items.push_back(waiting);

  const DateTime now = engine().clock().NowLocal();
  for (const MergeItem* item : items) {
    const MergeItemGenerator* generator = item->gameObject().GetComponent<MergeItemGenerator>();
    if (!generator) continue;
    // A cooldown starts and ends while the game runs, so each start is a moment it ran.
    summary.leftAt = std::max(summary.leftAt, generator->GetCooldownStartTime());
    if (generator->IsOnCooldown())
      summary.cooling.push_back({item->GetItemBase()->primaryDescrText, now.AddSeconds(generator->SecondsUntilReady())});
  }
}
