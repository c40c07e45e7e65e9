#pragma once
// StatPanel: the merge screen's view of the character's modified stats, one StatField per
// stat, each in its own number format ("N0" for the whole-number stats, "F" for the attack
// speed). movementSpeed is no reward's stat; it shows in a field of its own beside them.
// Fields the panel lacks are reported and skipped. A tap on a field names it in a tip
// under the panel for a moment.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/character_stats.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"
#include "tasks/stat_field.h"

class StatPanel : public Component {
 public:
  /// Editor wiring; the first field of a stat name wins.
  std::vector<Ref<StatField>> statFields;
  /// The fields by stat name, built from statFields.
  std::optional<std::map<std::string, Ref<StatField>, std::less<>>> statFieldDict;
  /// Optional; the movement speed, in "F1".
  Ref<StatField> movementSpeedField;
  /// Optional; the tip that names a tapped field, on nameTip.
  Ref<Text> nameTipLabel;
  Ref<GameObject> nameTip;
  /// Real seconds the tip stays.
  float nameTipSeconds = 2.5f;

  /// Builds statFieldDict; a name seen before logs "Duplicate Stat Field" and is skipped.
  void List2Dict();
  /// Whether the panel shows `name`; otherwise logs "<name> Field Not Available".
  bool IsFieldAvailable(std::string_view name);
  /// Shows every stat without a bounce.
  void SetStats(const CharacterStats& stats);
  /// Shows every stat; health and the two damages bounce when their text changes.
  void ChangeStats(const CharacterStats& stats);

  /// The text a stat is shown with.
  static std::string FormatStat(StatKind kind, float value);
  /// Shows "<display name>: <value>" of `field` in the tip, and hides it again later.
  void ShowName(const StatField& field);

  void Awake() override;

 private:
  /// The field of `kind`, or null when the panel does not show it.
  StatField* FieldFor(StatKind kind);
  void ShowMovementSpeed(float speed);
  Routine HideNameTipRoutine();

  RoutineHandle hideNameTip_;
};
