/*
 * Keeps the latest text and the one before it apart from what the label shows, so HoldBack can
 * bring the old value back on screen and Tick the new one.
 */
#include "tasks/stat_field.h"

#include "platform/ui/feedback_player.h"
#include "platform/ui/text.h"

void StatField::SetValue(const std::string& text) {
  // The same text set again must not count as a change: after 10, 12, 12 the value to hold back is
  // still 10.
  if (text != latest_) {
    beforeLatest_ = latest_;
    latest_ = text;
  }
  if (Text* label = textField.Get()) label->text = text;
}

void StatField::ChangeValue(const std::string& text) {
  const Text* label = textField.Get();
  if (label && label->text == text) return;
  SetValue(text);
  Bounce();
}

std::string StatField::GetValue() const {
  const Text* label = textField.Get();
  return label ? label->text : std::string();
}

void StatField::Bounce() {
  if (FeedbackPlayer* feedback = bounceFeedback.Get()) feedback->Play();
}

void StatField::HoldBack() {
  Text* label = textField.Get();
  if (label && !beforeLatest_.empty()) label->text = beforeLatest_;
}

void StatField::Tick() {
  if (Text* label = textField.Get()) label->text = latest_;
  Bounce();
}
