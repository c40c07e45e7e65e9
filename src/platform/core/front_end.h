#pragma once
// FrontEnd: what the game loop needs from a window system, so the core never sees SDL.
// A front end turns window and pointer events into Input, tells the engine when the
// window gains or loses the focus, draws the scene, writes screenshots and provides the
// audio output.

#include <filesystem>

class AudioBackend;
class Engine;
class Scene;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  /// Feeds this frame's pointer and key events into the engine's Input and focus changes
  /// to Engine::SetFocus; false once the player closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  /// Draws the scene as it stands at the end of the frame.
  virtual void Render(const Scene& scene) = 0;
  /// Writes the last drawn frame as a PNG; false (with a warning) when that fails.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  /// Where the mixer's output goes (silent in headless runs).
  virtual AudioBackend& Audio() = 0;
};
