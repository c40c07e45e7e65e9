/*
 * Turns a CharacterStats into text and puts it in the matching fields. SetStats and ChangeStats
 * both walk kShownStats, and FieldFor looks each kind up by name in statFieldDict, which Awake
 * builds unless an earlier lookup already needed it. The movement speed bypasses the dictionary
 * and goes straight to its own field. Taps lead to ShowName, whose tip and hide timer are shared
 * by all fields.
 */
#include "tasks/stat_panel.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/io/number_format.h"
#include "widgets/custom_button.h"

namespace {
// In the order the panel fills them.
constexpr std::array kShownStats = {StatKind::Health, StatKind::MeleeDamage, StatKind::BlasterDamage, StatKind::Ammo,
                                    StatKind::AttackSpeed};

// Health and damage are what the player watches grow; the others change without a bounce.
bool BouncesOnChange(StatKind kind) {
  return kind == StatKind::Health || kind == StatKind::MeleeDamage || kind == StatKind::BlasterDamage;
}
}  // namespace

void StatPanel::Awake() {
  List2Dict();
  // A copy, so the movement speed field becomes tappable without joining statFields, from which
  // the dictionary is built.
  std::vector<Ref<StatField>> tappable = statFields;
  tappable.push_back(movementSpeedField);
  for (const Ref<StatField>& ref : tappable) {
    StatField* field = ref.Get();
    CustomButton* button = field ? field->nameButton.Get() : nullptr;
    if (!button) continue;
    button->onPointerDownEvent.Subscribe([panel = Ref<StatPanel>(this), ref] {
      StatPanel* self = panel.Get();
      const StatField* tapped = ref.Get();
      if (self && tapped) self->ShowName(*tapped);
    });
  }
}

void StatPanel::ShowName(const StatField& field) {
  if (Text* label = nameTipLabel.Get()) label->text = field.displayName + ": " + field.GetValue();
  GameObject* tip = nameTip.Get();
  if (!tip) return;
  tip->SetActive(true);
  // The earlier wait is stopped so that it cannot hide the new tip too soon: with 2.5 seconds,
  // taps at 0 and 2 hide the tip at 4.5, not at 2.5.
  StopRoutine(hideNameTip_);
  hideNameTip_ = StartRoutine(HideNameTipRoutine());
}

Routine StatPanel::HideNameTipRoutine() {
  co_await WaitRealtime(nameTipSeconds);
  if (GameObject* tip = nameTip.Get()) tip->SetActive(false);
}

void StatPanel::ShowMovementSpeed(float speed) {
  if (StatField* field = movementSpeedField.Get()) field->SetValue(NumberFormat::Format(speed, "F1"));
}

void StatPanel::List2Dict() {
  // Starts from an empty map, so a repeated call rebuilds rather than reporting each field as a
  // duplicate. The optional also counts as built when there are no fields, which keeps
  // IsFieldAvailable from building it again.
  statFieldDict.emplace();
  for (const Ref<StatField>& ref : statFields) {
    const StatField* field = ref.Get();
    if (!field) continue;
    if (statFieldDict->contains(field->GetStatName())) {
      Log::Info("Duplicate Stat Field");
      continue;
    }
    statFieldDict->emplace(field->GetStatName(), ref);
  }
}

bool StatPanel::IsFieldAvailable(std::string_view name) {
  if (!statFieldDict) List2Dict();
  auto it = statFieldDict->find(name);
  // A name alone is not enough: the Ref stored under it must still lead to a field.
  if (it != statFieldDict->end() && it->second) return true;
  Log::Info(std::string(name) + " Field Not Available");
  return false;
}

StatField* StatPanel::FieldFor(StatKind kind) {
  const std::string_view name = StatKindName(kind);
  return IsFieldAvailable(name) ? statFieldDict->find(name)->second.Get() : nullptr;
}

std::string StatPanel::FormatStat(StatKind kind, float value) {
  return NumberFormat::Format(value, kind == StatKind::AttackSpeed ? "F" : "N0");
}

void StatPanel::SetStats(const CharacterStats& stats) {
  for (StatKind kind : kShownStats)
    if (StatField* field = FieldFor(kind)) field->SetValue(FormatStat(kind, stats.Field(kind)));
  ShowMovementSpeed(stats.movementSpeed);
}

void StatPanel::ChangeStats(const CharacterStats& stats) {
  for (StatKind kind : kShownStats) {
    StatField* field = FieldFor(kind);
    if (!field) continue;
    const std::string text = FormatStat(kind, stats.Field(kind));
    if (BouncesOnChange(kind)) {
      field->ChangeValue(text);
    } else {
      field->SetValue(text);
    }
  }
  ShowMovementSpeed(stats.movementSpeed);
}
