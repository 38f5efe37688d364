// A bare SDL2 window, the yardstick for the game's own memory. With "renderer" (the default) a
// renderer shows a blank 320x200 texture; with "surface" the window's own pixels are filled and
// sent, as the game does where the window system offers them. Painted again whenever the window
// asks; runs until closed or killed.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool surface = argc > 1 && std::strcmp(argv[1], "surface") == 0;
  if (surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                        720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (!surface) {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return 1;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                320, 200);
  }
  SDL_Event event{};
  do {
    if (event.type == SDL_QUIT) break;
    if (surface) {
      SDL_Surface* pixels = SDL_GetWindowSurface(window);
      if (pixels == nullptr) return 1;
      SDL_FillRect(pixels, nullptr, 0);
      SDL_UpdateWindowSurface(window);
    } else {
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
  } while (SDL_WaitEvent(&event) != 0);
  SDL_Quit();
  return 0;
}
