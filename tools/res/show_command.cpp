#include <vector>

#include "files/write_file.h"
#include "library/image_library.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/kit.h"
#include "platform/video/frame.h"
#include "platform/video/png_file.h"
#include "res/commands.h"
#include "res/library_file.h"

namespace restool {

namespace {

// The page on screen: its colour indices, top row first, then the 768 bytes of the 6-bit DAC.
std::vector<uint8_t> rawScreen(const platform::Vga& vga) {
  const std::span<const uint8_t> pixels = vga.pagePixels(vga.visualPage());
  std::vector<uint8_t> raw(pixels.begin(), pixels.end());
  raw.insert(raw.end(), vga.dac().begin(), vga.dac().end());
  return raw;
}

}  // namespace

int runShow(const ShowRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  // The game never checks the open; a tool says plainly why there is nothing to show.
  if (!openForReading(request.libraryPath, error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  // As a screen of the game does it, on a machine of its own: a fresh mode (page 0 active and on
  // screen, default palette, cursor at 0,0), then open, show and close.
  platform::Machine machine;
  platform::HeadlessBackend backend;
  const platform::AttachedMachine attached(machine, backend);
  kit::setVideoMode(request.mode);
  const int16_t handle = kit::openLibraryFile(request.libraryPath.c_str());
  const int16_t result = kit::showLibraryPicture(request.name.c_str(), request.flags, handle);
  kit::closeLibraryFile(handle);
  out << "result " << result << '\n';

  const platform::Vga& vga = machine.vga;
  platform::Frame frame;
  platform::renderVisiblePage(vga, frame);
  if (!platform::writePng(frame, request.pngPath, error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  if (!request.rawPath.empty() && !files::writeFileWhole(request.rawPath, rawScreen(vga), error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  return result == 0 ? 0 : 1;
}

}  // namespace restool
