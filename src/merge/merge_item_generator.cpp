/*
 * Runs a generator as a small state machine: a stock of productions is used up by activations,
 * then a cooldown refills it. GenerateItem spends the stock and starts the cooldown, and
 * CooldownRoutine polls the clock and ends it. The cooldown is stored as a start time and not as a
 * countdown, so stopping the routine while the behaviour is disabled loses nothing. Setup has to
 * run first, since it finds the item and subscribes the handlers; the board arrives in Start, and
 * until then SaveBoard does nothing. Changes of state end in ShowState, which keeps the item's
 * labels and stateText_ in step.
 */
#include "merge/merge_item_generator.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/merge_item_save_obj.h"
#include "platform/io/clock.h"
#include "platform/io/duration_format.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/save_change.h"
#include "widgets/audio_manager.h"

namespace {

// The shortest text that reads back as the same double.
std::string SecondsText(double seconds) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough; a failed
  // conversion would give an empty text.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

const ItemProbPair* MergeItemGenerator::PickPair(const std::vector<ItemProbPair>& itemProbPairs, float r) {
  if (itemProbPairs.empty()) return nullptr;
  // With weights 0.7 and 0.3, a draw of 0.8 passes the first pair, leaves 0.1 and picks the
  // second. A draw of 1.005 leaves 0.305, passes both and ends at the fallback below.
  for (const ItemProbPair& pair : itemProbPairs) {
    if (r <= pair.prob) return &pair;
    r -= pair.prob;
  }
  // A draw beyond the weights' sum falls back to the first pair.
  return &itemProbPairs.front();
}

void MergeItemGenerator::Setup(const std::vector<ItemProbPair>& pairs, int maxGeneratedCount, float cooldownSeconds,
                               int energyPerItem) {
  itemProbPairs = pairs;
  maxGenerated = maxGeneratedCount;
  cooldownTime = cooldownSeconds;
  reqEnergy = energyPerItem;

  mergeItem = GetComponent<MergeItem>();
  MergeItem* item = mergeItem.Get();
  if (item) {
    item->SetGeneratorVFXActive(true);
    // An item without an available tile does not show the effect yet, so it is tried again when
    // itemEnabled is raised.
    item->itemEnabled.Add(this, &MergeItemGenerator::RestartCooldownWatch);
  }
  // Needs maxGenerated and mergeItem from above, as it fills the stock and writes the item's
  // labels.
  FirstTimeSetup();
  if (item) {
    item->ItemActivatedEvent.Add(this, &MergeItemGenerator::GenerateItem);
    item->SaveEvent.Add(this, &MergeItemGenerator::SaveHandler);
    item->LoadEvent.Add(this, &MergeItemGenerator::LoadHandler);
  }
}

void MergeItemGenerator::Start() { SetMergeBoard(MergeBoard::Instance()); }

void MergeItemGenerator::SetMergeBoard(MergeBoard* board) { mergeBoard = board; }

void MergeItemGenerator::OnEnable() { RestartCooldownWatch(); }

void MergeItemGenerator::OnDisable() {
  StopRoutine(cooldownRoutine);
  cooldownRoutine = {};
}

void MergeItemGenerator::RestartCooldownWatch() {
  // Both OnEnable and the item's itemEnabled event lead here, so the old watch is stopped first;
  // otherwise two loops would poll side by side.
  StopRoutine(cooldownRoutine);
  cooldownRoutine = {};
  if (MergeItem* item = mergeItem.Get()) item->SetGeneratorVFXActive(true);
  // The watch runs only while the behaviour is enabled; the next enable restarts it.
  if (isActiveAndEnabled()) cooldownRoutine = StartRoutine(CooldownRoutine());
}

void MergeItemGenerator::GenerateItem() {
  // The energy spent and the item it bought are saved as one: a crash keeps both or neither.
  SaveChange change(engine().storage());
  EnergyManager* energy = EnergyManager::Instance();
  // The flag decides, not the clock: a cooldown that has just run out still refuses until the
  // watch's next check clears it.
  if (isOnCooldown) {
    if (MergeBoard* board = mergeBoard.Get()) board->GeneratorOnCooldown();
    Log::Warning("Generator On Cooldown");
  } else if (remainingItems <= 0) {
    // Reached when the stock is empty without a cooldown running, for example after loading such a
    // record. This activation produces nothing.
    CooldownStart();
  } else if (energy && energy->HasSufficientEnergy(reqEnergy)) {
    // With weights that sum to 1, draws between 1 and 1.01 go to the first pair. A first weight of
    // 0.5 is thus picked with a chance of 0.51 / 1.01, about 50.5 percent.
    const float r = engine().random().Range(0.0f, kDrawCeiling);
    const ItemProbPair* pick = PickPair(itemProbPairs, r);
    MergeBoard* board = mergeBoard.Get();
    MergeItem* item = mergeItem.Get();
    if (!pick) {
      Log::Warning("Generator is missing item prob pairs");
    } else if (board && item && board->AddGeneratedItem(item->GetPosition(), pick->name, pick->level, false)) {
      // Only a placed item costs energy and a production: a full board keeps both.
      energy->UseEnergy(reqEnergy);
      item->PlayBounce();
      if (AudioManager* audio = AudioManager::instance()) audio->Play("Generate");
      --remainingItems;
      // The last production starts the cooldown at once: with maxGenerated 8, the eighth item does
      // it and no ninth activation is needed.
      if (remainingItems <= 0) CooldownStart();
      ShowState();
    }
  } else {
    // A missing energy manager also ends up in this branch, hence the check.
    if (energy) energy->NotEnoughEnergy();
    Log::Warning("Not Enough Energy");
  }
  SaveBoard();
}

void MergeItemGenerator::FirstTimeSetup() {
  Log::Info("Generator First Time Setup");
  remainingItems = maxGenerated;
  cooldownStartTime = engine().clock().NowLocal();
  isOnCooldown = false;
  if (MergeItem* item = mergeItem.Get()) item->SetCooldownEnabled(false);
  ShowState();
}

void MergeItemGenerator::CooldownStart() {
  isOnCooldown = true;
  cooldownStartTime = engine().clock().NowLocal();
  // The flag and start time have to be set by now: the fill is measured from the start, and the
  // labels it refreshes depend on the flag. Updating before the display is shown avoids showing
  // the old fill.
  UpdateCooldownFill();
  if (MergeItem* item = mergeItem.Get()) item->SetCooldownEnabled(true);
  SaveBoard();
}

void MergeItemGenerator::CooldownEnd() {
  isOnCooldown = false;
  // Comes before ShowState, which prints the count. However long the cooldown is overdue, it
  // refills one cycle and no more.
  Refill();
  if (MergeItem* item = mergeItem.Get()) item->SetCooldownEnabled(false);
  ShowState();
  SaveBoard();
}

Routine MergeItemGenerator::CooldownRoutine() {
  for (;;) {
    if (isOnCooldown) {
      double elapsed = SecondsSinceCooldownStart();
      Log::Info(SecondsText(elapsed));
      if (elapsed < 0) {
        // The clock was set back past the start: count the cooldown from now, so it lasts
        // cooldownTime at most instead of stalling until the clock catches up.
        cooldownStartTime = engine().clock().NowLocal();
        elapsed = 0;
      }
      if (elapsed >= cooldownTime) {
        // Moving the start to now brings the fill update below back to about 0. With a 60 second
        // cooldown found at 75 seconds, the old start would give 1.25.
        cooldownStartTime = engine().clock().NowLocal();
        CooldownEnd();
      }
      UpdateCooldownFill();
    }
    co_await WaitRealtime(kCooldownCheckInterval);
  }
}

void MergeItemGenerator::SaveHandler() {
  MergeItem* item = mergeItem.Get();
  if (!item) return;
  auto record = std::make_unique<MergeItemGeneratorSaveObj>();
  record->cooldownStartTime = cooldownStartTime;
  record->remainingItems = remainingItems;
  // LoadHandler treats a record without this mark as if there were none.
  record->isSaved = true;
  record->isOnCooldown = isOnCooldown;
  record->utcOffsetSeconds = engine().clock().UtcOffset();
  record->Serialize();
  item->AddComponentToSave(std::move(record));
}

void MergeItemGenerator::LoadHandler() {
  MergeItem* item = mergeItem.Get();
  MergeItemGeneratorSaveObj* record = item ? item->GetComponentSaveObj<MergeItemGeneratorSaveObj>() : nullptr;
  if (record) {
    // The offset in force now replaces the record's value before Deserialize runs.
    record->utcOffsetSeconds = engine().clock().UtcOffset();
    record->Deserialize();
  }
  if (!record || !record->isSaved) {
    Log::Info("Not Saved");
    FirstTimeSetup();
    return;
  }
  // Only the progress comes from the record. The table, the cycle size, the cooldown length and
  // the energy cost stay as Setup took them from the catalogue, so a changed length also applies
  // to a cooldown already running.
  cooldownStartTime = record->cooldownStartTime;
  remainingItems = record->remainingItems;
  isOnCooldown = record->isOnCooldown;
  // A cooldown that ran out in the meantime is not ended here; the watch does that at its next
  // check.
  if (isOnCooldown) item->SetCooldownEnabled(true);
  ShowState();
}

// Negative when the clock was set back past the start; CooldownRoutine then moves the start to
// now.
double MergeItemGenerator::SecondsSinceCooldownStart() const {
  return DateTime::SecondsBetween(cooldownStartTime, engine().clock().NowLocal());
}

void MergeItemGenerator::UpdateCooldownFill() {
  MergeItem* item = mergeItem.Get();
  if (!item) return;
  // A cooldown of no length is over as soon as it starts.
  const double fill = cooldownTime > 0 ? SecondsSinceCooldownStart() / cooldownTime : 1.0;
  // 15 seconds into a cooldown of 60 give 0.25.
  item->SetCooldownTimerFill(static_cast<float>(fill));
  ShowState();
}

double MergeItemGenerator::SecondsUntilReady() const {
  // Between two checks a cooldown can be overdue while its flag is still set; the lower bound
  // keeps the countdown from going negative.
  return isOnCooldown ? std::max(0.0, cooldownTime - SecondsSinceCooldownStart()) : 0.0;
}

void MergeItemGenerator::ShowState() {
  const std::string countdown = DurationFormat::Countdown(SecondsUntilReady());
  const int left = std::max(remainingItems, 0);
  // Set before the item is looked up, so StateText is current even without an item.
  stateText_ = isOnCooldown ? "Ready in " + countdown
                            : std::to_string(left) + " of " + std::to_string(maxGenerated) + " left before cooldown";
  MergeItem* item = mergeItem.Get();
  if (!item) return;
  // The two labels exclude each other: the empty text hides the charges during a cooldown, and the
  // countdown is blank otherwise.
  item->SetChargesText(isOnCooldown ? std::string() : "×" + std::to_string(left));
  item->SetCooldownText(isOnCooldown ? "Ready in\n" + countdown : std::string());
}

void MergeItemGenerator::SaveBoard() {
  if (MergeBoard* board = mergeBoard.Get()) board->SaveBoard();
}
