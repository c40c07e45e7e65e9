#pragma once
// WorldCanvas: marks an interface object that stands in the world (a bar over a character).
// Its position is a point of the world, and it and everything below it face the screen
// there: its rectangles' sizes and offsets, in its own units under its world scale, are
// world lengths, with y up as in the world. The interface pass leaves it out; the world is
// drawn with it, over the characters.

#include "platform/core/component.h"

class WorldCanvas : public Component {};
