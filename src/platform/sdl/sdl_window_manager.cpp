#include "platform/sdl/sdl_window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUIVENTA_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define QUIVENTA_ASK_X11 1
#endif

namespace platform {

namespace {

#ifdef QUIVENTA_ASK_X11
struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

// The X11 display and window behind `window`, or nothing on another window system.
X11Window x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// The window named by `property` of `owner` (a WINDOW property), or 0.
Window windowProperty(Display* display, Window owner, const char* property) {
  const Atom name = XInternAtom(display, property, True);
  if (name == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (XGetWindowProperty(display, owner, name, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    found = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return found;
}

// Whether a live manager says so: its check window names itself, as the standard asks, so a
// property left behind by a manager that has gone does not count.
bool managerRuns(Display* display, Window root) {
  const Window check = windowProperty(display, root, "_NET_SUPPORTING_WM_CHECK");
  return check != 0 && windowProperty(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

bool managerSupports(Display* display, Window root, const char* feature) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom wanted = XInternAtom(display, feature, True);
  if (supported == None || wanted == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data != nullptr) XFree(data);
  return found;
}
#endif

}  // namespace

bool windowManagerDoesFullscreen(SDL_Window* window) {
#ifdef QUIVENTA_ASK_X11
  const X11Window x11 = x11WindowOf(window);
  if (x11.display == nullptr) return true;
  const Window root = DefaultRootWindow(x11.display);
  return managerRuns(x11.display, root) &&
         managerSupports(x11.display, root, "_NET_WM_STATE_FULLSCREEN");
#else
  (void)window;
  return true;
#endif
}

WindowFrame unaccountedFrame(SDL_Window* window) {
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0 && (top | left) != 0) {
    return {};  // SDL knows the frame and places the window inside it
  }
#ifdef QUIVENTA_ASK_X11
  const X11Window x11 = x11WindowOf(window);
  if (x11.display == nullptr) return {};
  // The frame is the window's ancestor just below the root.
  Window frame = x11.window;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x11.display, frame, &root, &parent, &children, &count) == 0) return {};
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    frame = parent;
  }
  if (frame == x11.window) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  if (XTranslateCoordinates(x11.display, x11.window, frame, 0, 0, &x, &y, &child) == 0) return {};
  return {x, y};
#else
  return {};
#endif
}

}  // namespace platform
