#pragma once
// Timed routines: C++20 coroutines that wait for game time, real time, the next
// frame or the next fixed step, resumed by the RoutineScheduler in a stable order.
//
//   Routine SaveRoutine() {
//     for (;;) { co_await WaitRealtime(5); SaveBoard(); }
//   }
//
// A Routine is move-only and owns its coroutine frame; StartRoutine hands it to the
// scheduler. A routine may also `co_await` another Routine, which then runs as part of it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

struct RoutineTask;

/// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, FixedStep };
  Kind kind = Kind::None;
  double until = 0;     ///< for GameTime and RealTime
  long sinceFrame = 0;  ///< a wait never ends in the frame it began
  long sinceFixedStep = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Release(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Take() { return std::exchange(handle_, {}); }

  // Awaiting a Routine runs it inside the awaiting one until it finishes.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable that records a wait in the running routine.
struct RoutineWaitAwaiter {
  RoutineWait::Kind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time; stands still while the time scale is 0.
RoutineWaitAwaiter WaitSeconds(double seconds);
/// Waits `seconds` of real time, whatever the time scale.
RoutineWaitAwaiter WaitRealtime(double seconds);
/// Resumes in the next frame, after Update.
RoutineWaitAwaiter NextFrame();
/// Resumes after the next fixed step.
RoutineWaitAwaiter NextFixedStep();

/// Names a started routine so it can be stopped; 0 is "no routine".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};
