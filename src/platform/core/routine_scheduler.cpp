/*
 * Runs routines and delayed calls on behalf of their owner components. A routine runs at once up
 * to its first wait; after that ResumeFrame or ResumeFixedStep continues it when the wait is over.
 * Stopping marks a task and destroys its frame, but while a pass is running the entry stays
 * listed, because the pass walks the lists by index. Sweep removes such entries when the pass
 * ends.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/game_object.h"

RoutineScheduler::~RoutineScheduler() {
  // Take() moved the frames out of their Routine objects, so the tasks must destroy them.
  for (auto& task : tasks_)
    if (task->root) task->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = ++lastId_;
  task->owner = &owner;
  // This address is only compared, so StopAll can match it even when the owner reference reads as
  // empty.
  task->ownerKey = &owner;
  task->time = &time_;
  task->root = routine.Take();
  task->root.promise().task = task.get();
  task->top = task->root;
  RoutineTask& started = *task;
  // Listed before the first run, so that a StopAll from inside the routine finds it.
  tasks_.push_back(std::move(task));
  Resume(started);
  // Copied before Sweep, which frees the task if the routine has already ended.
  RoutineHandle handle{started.id};
  if (!resuming_) Sweep();
  return handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.running = true;
  // Top is the innermost awaited routine, while root owns the chain. The call returns when the
  // routine waits or ends.
  task.top.resume();
  task.running = false;
  if ((task.finished || task.stopped) && task.root) {
    // Marked before the frame is destroyed, so a destructor that calls StopAll skips this task.
    task.stopped = true;
    task.root.destroy();
    task.root = {};
  }
}

void RoutineScheduler::StopTask(RoutineTask& task) {
  task.stopped = true;
  // A routine that stops itself is torn down once it suspends.
  if (!task.running && task.root) {
    task.root.destroy();
    task.root = {};
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& task : tasks_)
    if (task->id == handle.id && !task->stopped) StopTask(*task);
  if (!resuming_) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Destroying a frame may stop more routines; index, as the list can grow meanwhile.
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->ownerKey == &owner && !tasks_[i]->stopped) StopTask(*tasks_[i]);
  if (!resuming_) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& t) { return t->id == handle.id && !t->stopped && !t->finished; });
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped && !t->finished; }));
}

// Frame times are sums of float steps: three 1/60 s frames fall a hair short of 0.05 s.
constexpr double kTimeTolerance = 1e-9;

bool RoutineScheduler::Due(const RoutineWait& wait) const {
  // Even a wait of 0 seconds lasts until a later frame.
  if (time_.frameCount <= wait.sinceFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::GameTime: return time_.time + kTimeTolerance >= wait.until;
    case RoutineWait::Kind::RealTime: return time_.unscaledTime + kTimeTolerance >= wait.until;
    default: return false;
  }
}

void RoutineScheduler::ResumeFrame() {
  resuming_ = true;
  // Routines started during this pass lie beyond count and are first checked in the next one.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.stopped || task.finished) continue;
    Component* owner = task.owner.Get();
    // An inactive owner ends the routine for good, even if its wait is not yet due; activating the
    // owner again does not bring it back.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      StopTask(task);
      continue;
    }
    if (Due(task.wait)) Resume(task);
  }

  const size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i) {
    DelayedCall& call = calls_[i];
    if (call.cancelled) continue;
    // Unlike routines, delayed calls go on while their owner is inactive; only its destruction
    // cancels them here.
    if (call.owner.IsNull()) {
      call.cancelled = true;
      continue;
    }
    if (time_.frameCount <= call.sinceFrame || time_.time + kTimeTolerance < call.dueTime) continue;
    std::function<void()> fn = call.call;  // the call may add calls and move this one
    // Updated before fn() runs, since fn() may grow calls_ and leave this reference dangling.
    if (call.repeatRate > 0) {
      // Counted from the due time, not from now, so late frames cause no drift: due at 1.0 with a
      // rate of 0.5 and run at 1.02, it is next due at 1.5. After a long frame the missed repeats
      // follow one per frame.
      call.dueTime += call.repeatRate;
    } else {
      call.cancelled = true;
    }
    fn();
  }
  resuming_ = false;
  Sweep();
}

void RoutineScheduler::ResumeFixedStep() {
  resuming_ = true;
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.stopped || task.finished || task.wait.kind != RoutineWait::Kind::FixedStep) continue;
    // A wait begun at step 7 ends once the count reaches 8.
    if (time_.fixedStepCount > task.wait.sinceFixedStep) Resume(task);
  }
  resuming_ = false;
  Sweep();
}

void RoutineScheduler::Invoke(Component& owner, std::function<void()> call, double delay, double repeatRate) {
  DelayedCall c;
  c.owner = &owner;
  c.ownerKey = &owner;
  c.call = std::move(call);
  c.dueTime = time_.time + delay;
  c.repeatRate = repeatRate;
  c.sinceFrame = time_.frameCount;
  calls_.push_back(std::move(c));
}

void RoutineScheduler::CancelInvoke(const Component& owner) {
  for (DelayedCall& c : calls_)
    if (c.ownerKey == &owner) c.cancelled = true;
  if (!resuming_) Sweep();
}

void RoutineScheduler::Sweep() {
  // A running task stays listed even if stopped, because Resume still uses it after the coroutine
  // returns.
  std::erase_if(tasks_, [](const auto& t) { return (t->stopped || t->finished) && !t->running && !t->root; });
  std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}
