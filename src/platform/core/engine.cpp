/*
 * Turns the real time of each frame into scaled game time and drives the scene, physics, input and
 * routines with it. Scaled time also collects in fixedAccumulator_, which the fixed steps use up,
 * carrying the remainder into the next frame.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/io/clock.h"

Engine::Engine(Clock& clock, Storage& storage, Settings& settings, uint64_t seed)
    : clock_(clock),
      storage_(storage),
      settings_(settings),
      random_(seed),
      routines_(time_),
      services_(storage, settings),
      scenes_(*this) {}

// Unloads the scene while the engine's members still exist, as its components can reach them.
Engine::~Engine() { scenes_.UnloadActive(); }

void Engine::Frame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.unscaledTime += realSeconds;
  const float scaled = std::min(static_cast<float>(realSeconds), time_.maximumDeltaTime) * time_.timeScale;
  time_.time += scaled;
  if (clock_.FollowsSimulation()) clock_.Advance(realSeconds);

  // 1. Fixed steps cover the scaled time; deltaTime reads as the step meanwhile.
  fixedAccumulator_ += scaled;
  time_.deltaTime = time_.fixedDeltaTime;
  // With steps of 0.02, 0.05 collected gives two steps and leaves 0.01; the 1e-9 lets a sum that
  // rounding left just short of a step still count.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.fixedStepCount++;
    scene().RunFixedUpdate();
    physics_.Step(time_.fixedDeltaTime);
    physics_.DeliverTriggers();
    routines_.ResumeFixedStep();
  }
  time_.deltaTime = scaled;

  input_.Sample();                 // 2
  eventSystem_.Process(input_, scene());
  physics_.SyncTransforms();       // 3
  scene().RunStartAndUpdate();
  routines_.ResumeFrame();         // 4
  scene().RunLateUpdate();         // 5
  if (render) render();            // 6
  scene().FlushDestroyed();        // 7
  scenes_.ApplyPendingLoad();
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the hooks run, so a hook that calls Quit returns at once.
  quitRequested_ = true;
  scene().SendApplicationQuit();
}

void Engine::SetFocus(bool hasFocus) { scene().SendApplicationFocus(hasFocus); }
