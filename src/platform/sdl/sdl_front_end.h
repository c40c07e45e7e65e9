#pragma once
// SdlFrontEnd: the SDL2 window (portrait by default, resizable, letterboxed to the
// engine's canvas, which it tells of every new window size), mouse and touch as the
// primary pointer, the audio device. A headless front end draws into an off-screen
// surface with SDL's software renderer, so screenshots work without a display, and plays
// no sound. Both draw the frame's draw list with the same SdlUiRenderer. A window on a hardware renderer draws each frame
// into a texture first, so a screenshot reads the frame that was shown rather than a back
// buffer already handed over; on the software renderer it draws onto the window's own
// surface, which keeps its pixels, and shows only the regions that changed. Either way a
// frame like the last one is not drawn or shown again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/front_end.h"
#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
class SdlUiRenderer;
union SDL_Event;

class SdlFrontEnd : public FrontEnd {
 public:
  /// Opens the window (or the off-screen canvas) at `width` x `height` pixels. Check
  /// Error() afterwards: a front end that failed to open draws nothing.
  SdlFrontEnd(bool headless, int width, int height);
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  const std::string& Error() const { return error_; }
  /// A window was asked for on a machine without a display to show it (Error() says so).
  bool NoDisplay() const { return noDisplay_; }

  /// Frames drawn so far, wholly or in part; a window skips frames like the one it shows.
  uint64_t FramesDrawn() const { return framesDrawn_; }

  bool PumpEvents(Engine& engine) override;
  PixelSize OutputSize() const override;
  void Render(const DrawList& list) override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  int RefreshRate() const override;
  AudioBackend& Audio() override { return *audio_; }

 private:
  /// Window pixels to reference units of `canvas`, through the letterbox.
  Vec2 ToReference(float x, float y, Vec2 canvas) const;
  void HandleEvent(const SDL_Event& event, Engine& engine);
  /// The window's frame texture at the output size.
  SDL_Texture* FrameTexture(int width, int height);
  /// Draws the changes of `list` straight onto the window's surface and shows just those.
  void ShowOnWindowSurface(const DrawList& list);

  bool headless_;
  std::string error_;
  bool noDisplay_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* canvas_ = nullptr;  // headless only
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlUiRenderer> ui_;
  SDL_Texture* frame_ = nullptr;  // window with a hardware renderer only
  bool drawsOnWindowSurface_ = false;  // window with the software renderer
  bool showAgain_ = false;  // the window must be shown again though unchanged
  uint64_t framesDrawn_ = 0;
  std::unique_ptr<AudioBackend> audio_;
  std::optional<int64_t> activeFinger_;  // the finger that is the pointer
};
