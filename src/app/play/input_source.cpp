/*
 * Splits a frame's actions in two: pointer and key actions go into the engine's input in the order
 * given, and whatever QueueInput declines is handed back.
 */
#include "app/play/input_source.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"

bool QueueInput(const ScriptAction& action, Input& input) {
  switch (action.kind) {
    case ScriptActionKind::Press: input.QueuePress(action.position); return true;
    case ScriptActionKind::Move: input.QueueMove(action.position); return true;
    case ScriptActionKind::Release: input.QueueRelease(action.position); return true;
    case ScriptActionKind::Key: input.QueueKey(action.text); return true;
    case ScriptActionKind::Screenshot:
    case ScriptActionKind::Quit: return false;
  }
  // Reached only by a value outside the enumeration, which counts as not queued.
  return false;
}

std::vector<ScriptAction> QueueDueInput(InputSource& source, Engine& engine) {
  std::vector<ScriptAction> forTheRun;
  for (ScriptAction& action : source.Due(engine))
    if (!QueueInput(action, engine.input())) forTheRun.push_back(std::move(action));
  return forTheRun;
}
