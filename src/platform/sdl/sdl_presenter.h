#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/settings.h"
#include "platform/video/frame.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Puts the game's frames in its window, scaled. Where the window system gives a window pixels of
// its own (X11, Windows), frames are scaled straight into them and only what changed is sent:
// in play that is a piece and a few digits, a small fraction of the window. Elsewhere an SDL
// renderer draws the whole picture each time, as it does when the settings ask for it.
class SdlPresenter {
 public:
  explicit SdlPresenter(const Settings& settings)
      : scaling_(settings.scaling), drawing_(settings.drawing) {}
  ~SdlPresenter() { close(); }
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Empty when frames can be shown in `window`, else why not.
  std::string open(SDL_Window* window);
  // Lets go of the renderer, before the window goes.
  void close();
  // Shows `frame`. `changes` are the parts of it (in its pixels) that differ from the frame shown
  // last; with `everything`, or when the window's size or the border has changed since, the
  // whole window is drawn. The border around the picture shows `borderArgb`.
  void show(const Frame& frame, std::span<const Viewport> changes, bool everything,
            uint32_t borderArgb);
  // Whether frames go straight into the window's own pixels (else through a renderer).
  bool drawsInWindowPixels() const { return renderer_ == nullptr; }

 private:
  void showInWindowPixels(const Frame& frame, std::span<const Viewport> changes, bool everything,
                          uint32_t borderArgb);
  void showWithRenderer(const Frame& frame, uint32_t borderArgb);

  Scaling scaling_;
  Drawing drawing_;
  SDL_Window* window_ = nullptr;
  SharpScaler scaler_;
  // What the window's pixels last received, so that a change of either repaints them all.
  ScaledFrame lastScaled_;
  uint32_t lastBorder_ = 0;
  std::vector<uint32_t> staging_;  // for window pixels in a format other than 32-bit RGB

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
};

}  // namespace platform
