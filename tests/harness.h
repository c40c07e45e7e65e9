#pragma once
// Harness: a fresh engine over a temporary data folder and a manual clock, for tests
// that build a scene in code, step frames with a fixed delta and drive the pointer.

#include <filesystem>
#include <string>

#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"
#include "temp_dir.h"

/// The local time every test clock starts at.
inline DateTime TestStartTime() { return DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local); }

struct Harness {
  static constexpr double kFrame = 1.0 / 60;

  TempDir dir;
  Storage storage{dir.path};
  Clock clock{TestStartTime(), 0};
  Settings settings{storage};
  Engine engine{clock, storage, settings, 1};

  Harness() { Log::SetEcho(false); }

  Scene& scene() { return engine.scene(); }

  void Step(int frames = 1, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  /// Steps whole frames until `seconds` of real time have passed.
  void StepSeconds(double seconds, double dt = kFrame) {
    const double end = engine.time().unscaledTime + seconds - 1e-9;
    while (engine.time().unscaledTime < end) engine.Frame(dt);
  }

  /// Pointer actions take effect at the next frame's input step.
  void Press(Vec2 at) { engine.input().QueuePress(at); }
  void Move(Vec2 to) { engine.input().QueueMove(to); }
  void Release(Vec2 at) { engine.input().QueueRelease(at); }
  void Tap(Vec2 at) {
    Press(at);
    Step();
    Release(at);
    Step();
  }
};
