/*
 * Routes the pointer to one phase at a time and swaps phases on request.
 */
#include "tutorial/merge_input_tutorial.h"

#include <utility>

#include "tutorial/tutorial_phases.h"

MergeInputTutorial::MergeInputTutorial() { dragStartDistance = 1; }

MergeInputTutorial::~MergeInputTutorial() = default;

void MergeInputTutorial::SetPhase(std::unique_ptr<TutorialPhase> phase) {
  if (!phase) return;
  // The outgoing phase ends before its successor starts. It is parked rather than destroyed,
  // because the caller is usually one of its own handlers, still running.
  if (currPhase) currPhase->End();
  endedPhase_ = std::move(currPhase);
  currPhase = std::move(phase);
  currPhase->Start();
}

void MergeInputTutorial::Awake() { SetPhase(std::make_unique<Phase0>(this)); }

void MergeInputTutorial::Start() {}

void MergeInputTutorial::Update() {
  if (isEnabled) HandlePointer();
}

void MergeInputTutorial::MouseButtonDown() {
  if (currPhase) currPhase->MouseButtonDown();
}

void MergeInputTutorial::MouseButtonHold() {
  if (currPhase) currPhase->MouseButtonHold();
}

void MergeInputTutorial::MouseButtonUp() {
  if (currPhase) currPhase->MouseButtonUp();
}
