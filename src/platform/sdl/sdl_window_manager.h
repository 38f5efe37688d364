#pragma once

struct SDL_Window;

namespace platform {

// What the window manager, if one runs, does with the game's window. Only X11 needs asking:
// elsewhere the desktop's own full screen is always there and SDL knows the window's frame.
struct WindowFrame {
  int left = 0;  // where the window's own pixels start inside the frame the manager drew
  int top = 0;
};

// Whether a running window manager offers the desktop's full-screen state
// (_NET_WM_STATE_FULLSCREEN): then it covers the screen, and gives the window its place back.
bool windowManagerDoesFullscreen(SDL_Window* window);

// The part of the window's frame that SDL does not account for when it places the window. SDL
// reads the frame from _NET_FRAME_EXTENTS; a manager that does not set it (twm) still puts its
// title bar above the window, and a window placed at y lands a title bar lower.
WindowFrame unaccountedFrame(SDL_Window* window);

}  // namespace platform
