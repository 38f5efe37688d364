/*
 * Puts a finished frame into an SDL window by one of two routes. open prefers the window's own
 * surface when drawing_ asks for window pixels, and otherwise, or when no surface is given, makes
 * an accelerated renderer with a software one as fallback; show takes whichever exists. The
 * surface route scales only changed areas, converting through a staging buffer when the surface's
 * format differs, and sends just those rectangles. The renderer route scales the whole frame into
 * a streaming texture of the target size and copies it unscaled.
 */
#include "platform/sdl/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Red, green and blue come from bits 16 to 23, 8 to 15 and 0 to 7; the top byte is ignored and
// alpha is set opaque.
SDL_Color colourOf(uint32_t argb) {
  return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
          static_cast<uint8_t>(argb), 255};
}

// The parts of an output of the given size that lie around `target`.
std::vector<SDL_Rect> borderAround(const Viewport& target, int width, int height) {
  // Top and bottom strips span the full width, the side strips only the target's rows, so no pixel
  // is filled twice. A 640x480 target at (80, 0) in an 800x480 output gives only the side strips
  // {0, 0, 80, 480} and {720, 0, 80, 480}.
  std::vector<SDL_Rect> strips;
  const int below = target.y + target.height;
  const int right = target.x + target.width;
  if (target.y > 0) strips.push_back({0, 0, width, target.y});
  if (below < height) strips.push_back({0, below, width, height - below});
  if (target.x > 0) strips.push_back({0, target.y, target.x, target.height});
  if (right < width) strips.push_back({right, target.y, width - right, target.height});
  return strips;
}

}  // namespace

// Each handle is nulled after it is destroyed, so a second close does nothing; the window itself
// is only forgotten, not destroyed.
void SdlPresenter::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

std::string SdlPresenter::open(SDL_Window* window) {
  window_ = window;
  // The window's own pixels, not SDL's habit of emulating them with a renderer that sends the
  // whole window every time. A player's SDL_FRAMEBUFFER_ACCELERATION still has its say.
  if (drawing_ == Drawing::kWindowPixels) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // With a surface in hand no renderer is made, and show takes the window-pixels route.
    if (SDL_GetWindowSurface(window) != nullptr) return {};
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return std::string("cannot draw in the window: ") + SDL_GetError();
  return {};
}

void SdlPresenter::show(const Frame& frame, std::span<const Viewport> changes, bool everything,
                        uint32_t borderArgb) {
  if (frame.width <= 0 || frame.height <= 0) return;
  if (renderer_ != nullptr) {
    showWithRenderer(frame, borderArgb);
  } else {
    showInWindowPixels(frame, changes, everything, borderArgb);
  }
}

void SdlPresenter::showInWindowPixels(const Frame& frame, std::span<const Viewport> changes,
                                      bool everything, uint32_t borderArgb) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew after a resize
  if (surface == nullptr) return;
  const ScaledFrame scaled =
      scaleFrame(frame.width, frame.height, surface->w, surface->h, scaling_);
  const Viewport& target = scaled.target;
  if (target.width <= 0 || target.height <= 0) return;
  // A change of scale, placement or border colour repaints the picture and its border, since the
  // change list covers only frame pixels that differed.
  everything = everything || scaled != lastScaled_ || borderArgb != lastBorder_;
  lastScaled_ = scaled;
  lastBorder_ = borderArgb;

  std::vector<SDL_Rect> areas;  // in the target's coordinates
  if (everything) {
    areas.push_back({0, 0, target.width, target.height});
  } else {
    for (const Viewport& change : changes) {
      // Each changed frame rectangle becomes the target pixels the scaler says it reaches; one of
      // zero area is dropped.
      const Viewport reach = scaler_.reachOf(frame, scaled, change);
      if (reach.width > 0 && reach.height > 0) {
        areas.push_back({reach.x, reach.y, reach.width, reach.height});
      }
    }
    // Nothing reached the window, so neither the surface nor the screen is touched.
    if (areas.empty()) return;
  }

  if (everything) {
    // The border shows colour 0, as a VGA draws its overscan.
    const SDL_Color border = colourOf(borderArgb);
    const uint32_t pixel = SDL_MapRGB(surface->format, border.r, border.g, border.b);
    for (const SDL_Rect& strip : borderAround(target, surface->w, surface->h)) {
      SDL_FillRect(surface, &strip, pixel);
    }
  }
  // A surface that needs locking and cannot be locked draws nothing this time.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const uint32_t format = surface->format->format;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  auto* targetPixels = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(target.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(target.x) * bytesPerPixel;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    // Our own pixel layout (the alpha byte is unused): scaled straight into the window.
    for (const SDL_Rect& area : areas) {
      scaler_.scaleArea(frame, scaled, {area.x, area.y, area.w, area.h},
                        reinterpret_cast<uint32_t*>(targetPixels), surface->pitch / 4);
    }
  } else {
    // Staging has the target's size, so an area's pixels sit at the same offsets as in the window;
    // each area is converted from ARGB8888 into the surface's format on its own.
    staging_.resize(static_cast<std::size_t>(target.width) * target.height);
    for (const SDL_Rect& area : areas) {
      scaler_.scaleArea(frame, scaled, {area.x, area.y, area.w, area.h}, staging_.data(),
                        target.width);
      SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888,
                        &staging_[static_cast<std::size_t>(area.y) * target.width + area.x],
                        target.width * 4, format,
                        targetPixels + static_cast<std::ptrdiff_t>(area.y) * surface->pitch +
                            static_cast<std::ptrdiff_t>(area.x) * bytesPerPixel,
                        surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  // A full repaint sends the whole surface, border included; otherwise only the areas are sent,
  // moved from target to window coordinates.
  if (everything) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  for (SDL_Rect& area : areas) {
    area.x += target.x;
    area.y += target.y;
  }
  SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
}

void SdlPresenter::showWithRenderer(const Frame& frame, uint32_t borderArgb) {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const ScaledFrame scaled =
      scaleFrame(frame.width, frame.height, outputWidth, outputHeight, scaling_);
  // The picture is drawn at its size in the window here, sharp-edged and smooth, and handed to
  // the renderer to copy as it is: less work for a software renderer than scaling it there.
  const int width = scaled.target.width;
  const int height = scaled.target.height;
  if (width <= 0 || height <= 0) return;
  // The texture is remade only when the target size changes; if creation fails, texture_ stays
  // null, so the next call tries again.
  if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    if (texture_ == nullptr) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitchBytes) != 0) return;
  scaler_.scale(frame, scaled, static_cast<uint32_t*>(pixels), pitchBytes / 4);
  SDL_UnlockTexture(texture_);
  const SDL_Color border = colourOf(borderArgb);
  SDL_SetRenderDrawColor(renderer_, border.r, border.g, border.b, 255);
  // Only a picture smaller than the output needs the clear, which paints the border colour;
  // otherwise the copy covers the whole output.
  if (width < outputWidth || height < outputHeight) SDL_RenderClear(renderer_);
  const SDL_Rect target{scaled.target.x, scaled.target.y, width, height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
