#pragma once
// Runs every started routine and delayed call of an engine. Routines resume in the
// order they were started. A routine belongs to a component: it ends when the
// component's object becomes inactive or is destroyed. Delayed calls (Invoke) run on
// game time and end only with their component or CancelInvoke.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

class Component;

struct RoutineTask {
  uint64_t id = 0;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identifies the owner after it is gone
  const Time* time = nullptr;
  Routine::Handle root;
  Routine::Handle top;  // innermost routine running
  RoutineWait wait;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` at once up to its first wait and keeps it until it ends.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  void Invoke(Component& owner, std::function<void()> call, double delay, double repeatRate);
  void CancelInvoke(const Component& owner);

  /// Frame step: resumes routines whose frame, game-time or real-time wait is over,
  /// then runs the delayed calls that are due.
  void ResumeFrame();
  /// After each fixed step: resumes routines waiting for one.
  void ResumeFixedStep();

  int RunningCount() const;

 private:
  struct DelayedCall {
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::function<void()> call;
    double dueTime = 0;
    double repeatRate = -1;  // not positive: once
    long sinceFrame = 0;
    bool cancelled = false;
  };

  bool Due(const RoutineWait& wait) const;
  void Resume(RoutineTask& task);
  void StopTask(RoutineTask& task);
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<DelayedCall> calls_;
  uint64_t lastId_ = 0;
  bool resuming_ = false;
};
