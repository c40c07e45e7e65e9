/*
 * Links coroutines to the task that the scheduler resumes. Awaiting a Routine makes the child the
 * task's top and enters it at once; when the child ends, its final awaiter makes the parent the
 * top again. Timed waits only record their terms in the task, and control goes back to the
 * scheduler.
 */
#include "platform/core/routine.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && !p.task->stopped) {
    p.task->top = p.continuation;
    return p.continuation;
  }
  p.task->finished = true;
  // With no parent to continue, control returns to RoutineScheduler::Resume, which destroys the
  // frame.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Warning(std::string("Routine stopped by an error: ") + e.what());
  } catch (...) {
    Log::Warning("Routine stopped by an error");
  }
  // The flag also keeps the final awaiter from continuing a parent, so an error in a child ends
  // the whole chain.
  if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  child.task->top = handle_;
  return handle_;
}

void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
  RoutineTask& task = *h.promise().task;
  const Time& t = *task.time;
  RoutineWait w;
  w.kind = kind;
  w.sinceFrame = t.frameCount;
  // Both counters are noted so that the wait can end only in a later frame or step.
  w.sinceFixedStep = t.fixedStepCount;
  if (kind == RoutineWait::Kind::GameTime) w.until = t.time + seconds;
  if (kind == RoutineWait::Kind::RealTime) w.until = t.unscaledTime + seconds;
  task.wait = w;
}

RoutineWaitAwaiter WaitSeconds(double seconds) { return {RoutineWait::Kind::GameTime, seconds}; }
RoutineWaitAwaiter WaitRealtime(double seconds) { return {RoutineWait::Kind::RealTime, seconds}; }
RoutineWaitAwaiter NextFrame() { return {RoutineWait::Kind::NextFrame, 0}; }
RoutineWaitAwaiter NextFixedStep() { return {RoutineWait::Kind::FixedStep, 0}; }
