#pragma once
// InputSource: what plays a run in a person's place, a script file (ScriptPlayer) or the
// autoplayer. Once a frame, before the engine's frame, the run asks it for the actions due
// and hands them to QueueDueInput, the one path by which either reaches the game: pointer
// and key actions go into the engine's Input, screenshots and quitting back to the run.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/io/save_obj.h"

class Engine;
class Input;

enum class ScriptActionKind { Press, Move, Release, Key, Screenshot, Quit };

/// One low-level input for this frame.
struct ScriptAction {
  ScriptActionKind kind = ScriptActionKind::Quit;
  Vec2 position;     ///< reference units; Press, Move and Release
  std::string text;  ///< key name or screenshot file
  friend bool operator==(const ScriptAction&, const ScriptAction&) = default;
};

class InputSource {
 public:
  virtual ~InputSource() = default;

  /// The actions for this frame; called once a frame, before Engine::Frame.
  virtual std::vector<ScriptAction> Due(Engine& engine) = 0;
  /// Set once the source cannot go on; the run stops with it as its error.
  virtual std::optional<std::string> Error() const { return std::nullopt; }
  /// Adds what the source has to tell to the --state-out snapshot.
  virtual void ReportState(Json& state) const {}
};

/// Queues a pointer or key action into `input`; false for the actions the run carries out
/// itself (screenshots, quitting).
bool QueueInput(const ScriptAction& action, Input& input);

/// Takes this frame's actions from `source` and queues the pointer and key ones into the
/// engine's input; returns the others, in their order, for the run to carry out.
std::vector<ScriptAction> QueueDueInput(InputSource& source, Engine& engine);
