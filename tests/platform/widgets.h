#pragma once
// Builds interface objects for tests: a rectangle with an image at a position relative
// to its parent, pivot in the centre.

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"

inline GameObject* MakeWidget(Scene& scene, const std::string& name, Vec2 position, Vec2 size,
                              GameObject* parent = nullptr) {
  GameObject* object = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  object->transform().localPosition = {position.x, position.y, 0};
  object->AddComponent<RectTransform>()->size = size;
  object->AddComponent<Image>();
  return object;
}
