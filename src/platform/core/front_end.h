#pragma once
// FrontEnd: what the game loop needs from a window system, so the core never sees SDL.
// A front end turns window and pointer events into Input, tells the engine when the
// window gains or loses the focus, draws the frame's draw list, writes screenshots and
// provides the audio output.

#include <filesystem>

#include "platform/render/draw_list.h"

class AudioBackend;
class Engine;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  /// Feeds this frame's pointer and key events into the engine's Input and focus changes
  /// to Engine::SetFocus; false once the player closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  /// The size in pixels of what Render draws into, which the draw list is made for.
  virtual PixelSize OutputSize() const = 0;
  /// Draws what the core made of the frame (DrawListBuilder).
  virtual void Render(const DrawList& list) = 0;
  /// Writes the last drawn frame as a PNG; false (with a warning) when that fails.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  /// How many frames a second the display shows; 0 when unknown or there is none.
  virtual int RefreshRate() const { return 0; }
  /// Where the mixer's output goes (silent in headless runs).
  virtual AudioBackend& Audio() = 0;
};
