#include "platform/ui/joystick.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

void Joystick::SetHandle(GameObject* handle) {
  handle_ = handle;
  PlaceHandle();
}

void Joystick::Enable() { gameObject().SetActive(true); }

void Joystick::Disable() {
  Release();
  gameObject().SetActive(false);
}

void Joystick::OnPointerDown(const PointerEventData& eventData) {
  held_ = true;
  Follow(eventData.position);
  onPointerDown.Raise();
}

void Joystick::OnDrag(const PointerEventData& eventData) {
  if (held_) Follow(eventData.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
  if (held_) Release();
}

void Joystick::OnDisable() {
  // Hidden with a finger on it (its view closed): the character must not run on.
  if (held_) Release();
}

void Joystick::Follow(Vec2 pointer) {
  const RectTransform* base = GetComponent<RectTransform>();
  const Rect rect = base ? base->WorldRect() : Rect{};
  Vec2 value;
  if (rect.width > 0 && rect.height > 0) {
    const Vec2 centre = rect.Centre();
    // Screen y runs down, the stick's y up.
    value = {(pointer.x - centre.x) / (rect.width * 0.5f), (centre.y - pointer.y) / (rect.height * 0.5f)};
    if (const float length = value.Length(); length > 1) value = value * (1 / length);
  }
  value_ = value;
  PlaceHandle();
}

void Joystick::Release() {
  held_ = false;
  value_ = {};
  PlaceHandle();
  onPointerUp.Raise();
}

void Joystick::PlaceHandle() {
  GameObject* handle = handle_.Get();
  const RectTransform* base = GetComponent<RectTransform>();
  if (!handle || !base) return;
  // Local positions are in the base's own units, before its scale, from its pivot.
  const Vec2 half = base->size * 0.5f;
  const Vec2 centre{(0.5f - base->pivot.x) * base->size.x, (0.5f - base->pivot.y) * base->size.y};
  handle->transform().localPosition = {centre.x + value_.x * half.x, centre.y - value_.y * half.y, 0};
}
