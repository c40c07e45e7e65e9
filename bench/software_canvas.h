#pragma once
// SoftwareCanvas: an off-screen surface with SDL's software renderer on it, what the
// headless game draws into, for the drawing benchmarks.

#include <SDL.h>

#include "platform/render/draw_list.h"

struct SoftwareCanvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SoftwareCanvas(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~SoftwareCanvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
  PixelSize Size() const { return {surface->w, surface->h}; }
};
