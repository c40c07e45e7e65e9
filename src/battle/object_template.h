#pragma once
// ObjectTemplate: a template object of the battle: the recipe of its object tree and its
// name. The object pool keeps a template's copies under that name, levels name the
// enemies they spawn by it, and the enemy parameter table finds a template's row by the
// template itself.

#include <string>

#include "platform/core/scene.h"

struct ObjectTemplate {
  std::string name;
  Prefab prefab;
};
