#include "platform/sdl/sdl_front_end.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/null_audio_backend.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_audio_backend.h"

SdlFrontEnd::SdlFrontEnd(bool headless, int width, int height) : headless_(headless) {
  if (headless_) {
    audio_ = std::make_unique<NullAudioBackend>();
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
  } else {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error_ = std::string("cannot open a window: ") + SDL_GetError();
      audio_ = std::make_unique<NullAudioBackend>();
      return;
    }
    audio_ = std::make_unique<SdlAudioBackend>();
    window_ = SDL_CreateWindow("Merge Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_) error_ = std::string("cannot create a renderer: ") + SDL_GetError();
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlFrontEnd::~SdlFrontEnd() {
  audio_->Close();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (window_) SDL_DestroyWindow(window_);
  if (!headless_) SDL_Quit();
}

void SdlFrontEnd::OutputSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

Vec2 SdlFrontEnd::ToReference(float x, float y) const {
  // Events come in window points; on high-density screens the output has more pixels.
  int outW = 0, outH = 0, winW = 0, winH = 0;
  OutputSize(outW, outH);
  if (window_) SDL_GetWindowSize(window_, &winW, &winH);
  if (winW > 0 && outW > 0) {
    x *= static_cast<float>(outW) / winW;
    y *= static_cast<float>(outH) / winH;
  }
  const float scale = std::min(outW / kReferenceWidth, outH / kReferenceHeight);
  if (scale <= 0) return {};
  const float left = (outW - kReferenceWidth * scale) / 2, top = (outH - kReferenceHeight * scale) / 2;
  return {(x - left) / scale, (y - top) / scale};
}

bool SdlFrontEnd::PumpEvents(Input& input) {
  if (headless_) return true;
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    HandleEvent(event, input);
  }
  return open;
}

void SdlFrontEnd::HandleEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.QueuePress(ToReference(event.button.x, event.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.QueueRelease(ToReference(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) input.QueueMove(ToReference(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Touch comes normalised to the window; the first finger is the pointer.
      int winW = 0, winH = 0;
      if (window_) SDL_GetWindowSize(window_, &winW, &winH);
      Vec2 at = ToReference(event.tfinger.x * winW, event.tfinger.y * winH);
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

void SdlFrontEnd::Render(const Scene& scene) {
  if (!renderer_) return;
  int outW = 0, outH = 0;
  OutputSize(outW, outH);
  // Letterbox bars, then the reference canvas.
  SDL_SetRenderDrawColor(renderer_, 18, 20, 32, 255);
  SDL_RenderClear(renderer_);
  const float scale = std::min(outW / kReferenceWidth, outH / kReferenceHeight);
  SDL_Rect canvas{static_cast<int>((outW - kReferenceWidth * scale) / 2),
                  static_cast<int>((outH - kReferenceHeight * scale) / 2), static_cast<int>(kReferenceWidth * scale),
                  static_cast<int>(kReferenceHeight * scale)};
  SDL_SetRenderDrawColor(renderer_, 64, 120, 200, 255);
  SDL_RenderFillRect(renderer_, &canvas);
  (void)scene;
  if (window_) SDL_RenderPresent(renderer_);
}

bool SdlFrontEnd::SaveScreenshot(const std::filesystem::path& file) {
  if (!renderer_) {
    Log::Warning("No frame to save as " + file.string());
    return false;
  }
  int w = 0, h = 0;
  OutputSize(w, h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, file.c_str()) == 0;
  if (!ok) Log::Warning("Cannot save screenshot " + file.string() + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}
