#pragma once
// StatField: one stat of the stat panel, its value as text beside its icon. A changed
// value bounces the field, so the player sees what a reward did.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class CustomButton;
class FeedbackPlayer;
class Image;
class Text;

class StatField : public Component {
 public:
  // Editor wiring.
  /// Which stat it shows: "Health", "MeleeDamage", "BlasterDamage", "Ammo" or "AttackSpeed".
  std::string statName;
  /// What the player reads when the field is tapped ("Melee damage").
  std::string displayName;
  /// Optional; a press on it shows displayName.
  Ref<CustomButton> nameButton;
  Ref<Text> textField;
  Ref<Image> icon;
  Ref<FeedbackPlayer> bounceFeedback;  ///< optional

  void SetValue(const std::string& text);
  /// Sets `text` and bounces, unless the field already shows it.
  void ChangeValue(const std::string& text);
  void Bounce();
  /// Shows the value from before the last change again, while the reward that made the
  /// change is on its way to the field; Tick then shows the new one.
  void HoldBack();
  /// Shows the latest value with a bounce.
  void Tick();
  /// The value shown.
  std::string GetValue() const;
  const std::string& GetStatName() const { return statName; }

 private:
  std::string latest_;
  std::string beforeLatest_;
};
