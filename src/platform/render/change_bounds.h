#pragma once
// ChangeBounds: the pixels that may differ when the interface draws a command in place of
// the one it showed there the frame before, added to a frame's dirty regions. Mostly both
// commands' bounds; but a frame (a rounded outline) whose colour alone changed, such as the
// idle hint's pulsing merge marks, leaves the hole inside it as it was, so only the band
// around the hole is drawn again, as four strips: under half the pixels of its square.

#include "platform/render/dirty_regions.h"
#include "platform/render/draw_list.h"

/// Marks in `changed` what drawing `next` where `shown` was may change.
void AddChange(const DrawCommand& shown, const DrawCommand& next, DirtyRegions& changed);
