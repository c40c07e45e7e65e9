#pragma once
// The frame-rate counter (--fps): a small dark pill at the top left with "FPS: 60", put
// over a scene after everything else so it is drawn on top.

#include "platform/core/scene.h"

class FPSCounter;

/// Adds the counter to `scene`, over what it holds.
FPSCounter* BuildFpsOverlay(Scene& scene);
