#pragma once
// TutorialPhase: one step of the merge tutorial. The tutorial's input hands every pointer
// event to the running phase, which lets through only the action its step teaches, shows
// its overlay while it runs and reports its end to analytics. A phase starts the next one
// itself (MergeInputTutorial::SetPhase) when its condition is met.
//
// A phase that listens to a button or the task system does so through Listen: the
// handler is taken off again when the phase ends (StopListening) and when it is dropped,
// so no list keeps calling a phase that is gone.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

class GameObject;
class MergeInputTutorial;

class TutorialPhase {
 public:
  explicit TutorialPhase(MergeInputTutorial* input) : input(input) {}
  virtual ~TutorialPhase() { StopListening(); }
  TutorialPhase(const TutorialPhase&) = delete;
  TutorialPhase& operator=(const TutorialPhase&) = delete;

  /// The input that owns this phase.
  MergeInputTutorial* input;

  /// The pointer was released this frame.
  virtual void MouseButtonUp() = 0;
  /// The pointer was pressed this frame.
  virtual void MouseButtonDown() = 0;
  /// The pointer is held.
  virtual void MouseButtonHold() = 0;
  /// The phase has become the running one.
  virtual void Start() = 0;
  /// The next phase is about to start.
  virtual void End() = 0;

 protected:
  /// Subscribes `handler` to `publisher`'s `list` until StopListening or the phase goes;
  /// nothing when the publisher is absent.
  template <class T, class Owner, class... Args>
  void Listen(T* publisher, Event<Args...> Owner::*list, std::function<void(Args...)> handler) {
    if (!publisher) return;
    const EventToken token = (publisher->*list).Subscribe(std::move(handler));
    stopListening_.push_back([publisher = Ref<T>(publisher), list, token] {
      if (T* live = publisher.Get()) (live->*list).Unsubscribe(token);
    });
  }
  /// Takes out every handler this phase subscribed.
  void StopListening();

  /// Sets the input's selected item's flag and frame, when there is one; the selection
  /// itself stays.
  void MarkSelection(bool selected) const;
  /// Shows or hides a scene object, when it is there.
  static void SetShown(const Ref<GameObject>& object, bool shown);
  /// Sends the tutorial progress report `step` and then logs `logLine`; a failing
  /// analytics service never stops the tutorial.
  void Report(const std::string& step, const std::string& logLine) const;

 private:
  std::vector<std::function<void()>> stopListening_;
};
