#pragma once
// Engine: the frame loop and the services every component reaches through
// Component::engine(). One frame, in order:
//   1. fixed steps of 0.02 s of scaled time: FixedUpdate, then the physics step, then the
//      trigger callbacks, then routines waiting for a step;
//   2. input is sampled and the pointer routed to interface controls (EventSystem);
//   3. the physics world reads the transforms again; Start for components not yet started,
//      then Update;
//   4. routines whose wait is over resume, delayed calls run;
//   5. LateUpdate;
//   6. render (the front end's hook);
//   7. destroyed objects are removed; a requested scene load happens.

#include <cstdint>
#include <functional>

#include "platform/audio/audio_mixer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/reference_canvas.h"
#include "platform/core/input.h"
#include "platform/physics/physics.h"
#include "platform/services/outside_services.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

class Clock;
class Settings;
class Storage;

class Engine {
 public:
  /// The services are the caller's and must outlive the engine.
  Engine(Clock& clock, Storage& storage, Settings& settings, uint64_t seed = 0);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Runs one frame of `realSeconds` of real time.
  void Frame(double realSeconds);

  const Time& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  /// The frame rate a windowed run paces itself to, when nothing has asked for another.
  static constexpr int kDefaultFrameRate = 60;
  /// Frames a second a windowed run aims at; headless runs step fixed frames regardless.
  int targetFrameRate() const { return targetFrameRate_; }
  /// 0 or less goes back to kDefaultFrameRate.
  void SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
  }
  /// The canvas the interface is laid out on, in reference units: the portrait reference
  /// canvas until the front end tells of an output that a landscape canvas suits better.
  Vec2 canvasSize() const { return canvasSize_; }
  /// The front end's output is `width` x `height` pixels (at start, and whenever the window
  /// is resized); screens read canvasSize() and lay themselves out again.
  void SetOutputSize(int width, int height) {
    canvasSize_ = ReferenceCanvas::ForOutput(static_cast<float>(width), static_cast<float>(height));
  }
  Clock& clock() { return clock_; }
  Storage& storage() { return storage_; }
  Settings& settings() { return settings_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  EventSystem& eventSystem() { return eventSystem_; }
  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return scenes_.ActiveScene(); }
  RoutineScheduler& routines() { return routines_; }
  /// Analytics, attribution and the social platform, with the device facts they report.
  OutsideServices& services() { return services_; }
  /// Where every AudioSource plays; the front end's backend pulls from it.
  AudioMixer& audio() { return audio_; }
  /// Colliders, rigid bodies, movers and the queries over them.
  Physics& physics() { return physics_; }

  /// Sends OnApplicationQuit to the scene and asks the main loop to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void SetFocus(bool hasFocus);

  /// Step 6 of the frame; the front end draws the scene here.
  std::function<void()> render;

 private:
  Clock& clock_;
  Storage& storage_;
  Settings& settings_;
  Time time_;
  Random random_;
  Input input_;
  EventSystem eventSystem_;
  RoutineScheduler routines_;
  OutsideServices services_;
  AudioMixer audio_;
  Physics physics_;
  double fixedAccumulator_ = 0;
  int targetFrameRate_ = kDefaultFrameRate;
  Vec2 canvasSize_ = ReferenceCanvas::kSize;
  bool quitRequested_ = false;
  // Last, so the scene and its components go before the services they use.
  SceneManager scenes_;
};
