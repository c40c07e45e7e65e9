#include "platform/sdl/sdl_front_end.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/letterbox.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/sdl/sdl_ui_renderer.h"

namespace {

// Without a display SDL falls back to one of these, and the window shows nowhere.
bool ShowsNothing(std::string_view videoDriver) {
  return videoDriver == "offscreen" || videoDriver == "dummy" || videoDriver == "evdev";
}

// The player (or a test) named a driver in `variable`; whatever it is, it was meant.
bool DriverAskedFor(const char* variable) {
  const char* asked = SDL_getenv(variable);
  return asked && *asked;
}

// The name of the OpenGL driver behind `renderer`, empty when it does not use OpenGL.
std::string GlDriverName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// OpenGL drawn by the processor spreads over every core and costs far more than SDL's
// own software renderer.
bool IsSoftwareGl(std::string_view driver) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (driver.find(name) != std::string_view::npos) return true;
  return false;
}

// Without a GPU device an accelerated renderer could only be OpenGL drawn in software, and
// trying one starts that driver's threads just to throw them away.
bool HasGpuDevice() {
  std::error_code error;
  for (const char* device : {"/dev/dri", "/dev/nvidia0"})
    if (std::filesystem::exists(device, error)) return true;
  return false;
}

// The hardware renderer where there is a GPU, else SDL's software renderer; the choice is logged.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  const bool driverAskedFor = DriverAskedFor("SDL_RENDER_DRIVER");
  SDL_Renderer* renderer = nullptr;
  std::string why;
  if (driverAskedFor || HasGpuDevice()) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  } else {
    why = "no GPU device";
  }
  if (!renderer) {
    if (why.empty()) why = std::string("no hardware renderer: ") + SDL_GetError();
  } else if (const std::string driver = GlDriverName(renderer); IsSoftwareGl(driver) && !driverAskedFor) {
    why = "OpenGL is drawn in software (" + driver + ")";
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) {
    // The software renderer draws on the window's surface; left to itself SDL would back that
    // surface with an OpenGL texture, drawn in software here too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const std::string driver = GlDriverName(renderer);
    Log::Info(std::string("Renderer: ") + info.name + (driver.empty() ? "" : " on " + driver) +
              (why.empty() ? "" : "; " + why));
  }
  return renderer;
}

}  // namespace

SdlFrontEnd::SdlFrontEnd(bool headless, int width, int height) : headless_(headless) {
  if (headless_) {
    audio_ = std::make_unique<NullAudioBackend>();
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
  } else {
    std::string noDisplay;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      noDisplay = std::string("cannot open a window: ") + SDL_GetError();
    } else if (const char* driver = SDL_GetCurrentVideoDriver();
               driver && !DriverAskedFor("SDL_VIDEODRIVER") && ShowsNothing(driver)) {
      noDisplay = std::string("no display to show a window on (SDL fell back to its ") + driver + " video driver)";
    }
    if (!noDisplay.empty()) {
      error_ = noDisplay + "; run with --headless to play without a window";
      noDisplay_ = true;
      audio_ = std::make_unique<NullAudioBackend>();
      return;
    }
    audio_ = std::make_unique<SdlAudioBackend>();
    window_ = SDL_CreateWindow("Merge Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = CreateWindowRenderer(window_);
    SDL_RendererInfo info{};
    drawsOnWindowSurface_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) error_ = std::string("cannot create a renderer: ") + SDL_GetError();
  if (renderer_) ui_ = std::make_unique<SdlUiRenderer>(renderer_);
}

SdlFrontEnd::~SdlFrontEnd() {
  audio_->Close();
  ui_.reset();  // its textures belong to the renderer
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (window_) SDL_DestroyWindow(window_);
  if (!headless_) SDL_Quit();
}

PixelSize SdlFrontEnd::OutputSize() const {
  PixelSize size;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
  return size;
}

Vec2 SdlFrontEnd::ToReference(float x, float y, Vec2 canvas) const {
  // Events come in window points; on high-density screens the output has more pixels.
  const PixelSize output = OutputSize();
  int winW = 0, winH = 0;
  if (window_) SDL_GetWindowSize(window_, &winW, &winH);
  if (winW > 0 && output.width > 0) {
    x *= static_cast<float>(output.width) / winW;
    y *= static_cast<float>(output.height) / winH;
  }
  return Letterbox::ForOutput(output.width, output.height, canvas).ToReference({x, y});
}

bool SdlFrontEnd::PumpEvents(Engine& engine) {
  if (headless_) return true;
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    HandleEvent(event, engine);
  }
  return open;
}

void SdlFrontEnd::HandleEvent(const SDL_Event& event, Engine& engine) {
  Input& input = engine.input();
  switch (event.type) {
    case SDL_WINDOWEVENT:
      // Coming back lets the game catch up with what the clock did while it was in the background.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetFocus(false);
      // The window system may have lost what the window showed.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showAgain_ = true;
      // A wider or narrower window may call for the other layout; pointer events after this
      // one already land on it.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const PixelSize output = OutputSize();
        engine.SetOutputSize(output.width, output.height);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.QueuePress(ToReference(event.button.x, event.button.y, engine.canvasSize()));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.QueueRelease(ToReference(event.button.x, event.button.y, engine.canvasSize()));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) input.QueueMove(ToReference(event.motion.x, event.motion.y, engine.canvasSize()));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Touch comes normalised to the window; the first finger is the pointer.
      int winW = 0, winH = 0;
      if (window_) SDL_GetWindowSize(window_, &winW, &winH);
      Vec2 at = ToReference(event.tfinger.x * winW, event.tfinger.y * winH, engine.canvasSize());
      if (event.type == SDL_FINGERDOWN && !activeFinger_) {
        activeFinger_ = event.tfinger.fingerId;
        input.QueuePress(at);
      } else if (activeFinger_ && *activeFinger_ == event.tfinger.fingerId) {
        if (event.type == SDL_FINGERMOTION) input.QueueMove(at);
        if (event.type == SDL_FINGERUP) {
          input.QueueRelease(at);
          activeFinger_.reset();
        }
      }
      break;
    }
    case SDL_KEYDOWN:
      if (!event.key.repeat) input.QueueKey(SDL_GetKeyName(event.key.keysym.sym));
      break;
    default:
      break;
  }
}

SDL_Texture* SdlFrontEnd::FrameTexture(int width, int height) {
  int w = 0, h = 0;
  if (frame_ && SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) return frame_;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  return frame_;
}

void SdlFrontEnd::Render(const DrawList& list) {
  if (!renderer_) return;
  if (!window_) {
    ui_->DrawFrame(list);
    ++framesDrawn_;
    SDL_RenderFlush(renderer_);
    return;
  }
  if (drawsOnWindowSurface_) {
    ShowOnWindowSurface(list);
    return;
  }
  SDL_Texture* frame = SDL_RenderTargetSupported(renderer_) ? FrameTexture(list.output.width, list.output.height) : nullptr;
  // Only what changed is drawn, and a frame like the last one is not shown again: an
  // untouched window idles.
  bool drawn = true;
  if (frame) {
    SDL_SetRenderTarget(renderer_, frame);
    drawn = !ui_->DrawChanges(list).empty();
  } else {
    ui_->DrawFrame(list);  // the window's back buffer holds nothing we can rely on
  }
  framesDrawn_ += drawn;
  if (!drawn && !showAgain_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    return;
  }
  showAgain_ = false;
  if (frame) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

void SdlFrontEnd::ShowOnWindowSurface(const DrawList& list) {
  // The surface keeps what was drawn on it, so only the changed regions are drawn and
  // handed to the window system: a still window costs next to nothing.
  const std::vector<Rect> drawn = ui_->DrawChanges(list);
  framesDrawn_ += !drawn.empty();
  if (drawn.empty() && !showAgain_) return;
  SDL_RenderFlush(renderer_);
  if (showAgain_) {
    SDL_UpdateWindowSurface(window_);
  } else {
    std::vector<SDL_Rect> rects;
    for (const Rect& region : drawn)
      rects.push_back({static_cast<int>(region.x), static_cast<int>(region.y), static_cast<int>(region.width),
                       static_cast<int>(region.height)});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  showAgain_ = false;
}

int SdlFrontEnd::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool SdlFrontEnd::SaveScreenshot(const std::filesystem::path& file) {
  if (!renderer_) {
    Log::Warning("No frame to save as " + file.string());
    return false;
  }
  // A window keeps its last frame in its frame texture, whose size is the frame's even
  // when the window has been resized since.
  int w = 0, h = 0;
  if (!frame_ || SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) != 0) {
    const PixelSize output = OutputSize();
    w = output.width;
    h = output.height;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (frame_) SDL_SetRenderTarget(renderer_, frame_);
  bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
  ok = ok && IMG_SavePNG(shot, file.c_str()) == 0;
  if (!ok) Log::Warning("Cannot save screenshot " + file.string() + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}
