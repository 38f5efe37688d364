/*
 * Turns a frame's 0xAARRGGBB pixels into RGBA bytes and has stb_image_write encode them into a
 * memory buffer through a callback. The buffer then goes to the file layer in a single write.
 */
#include "platform/video/png_file.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "files/write_file.h"

namespace platform {

namespace {

// Each chunk the encoder produces is added to the end of the vector passed as `context`.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool writePng(const Frame& frame, const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba(frame.argb.size() * 4);
  for (std::size_t i = 0; i < frame.argb.size(); ++i) {
    rgba[i * 4] = static_cast<uint8_t>(frame.argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(frame.argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(frame.argb[i]);
    // Alpha is always 255, whatever the pixel's top byte holds.
    rgba[i * 4 + 3] = 255;
  }
  // Encoded in memory first, so that the file layer writes it whole or not at all.
  std::vector<uint8_t> png;
  if (stbi_write_png_to_func(appendBytes, &png, frame.width, frame.height, 4, rgba.data(),
                             frame.width * 4) == 0) {
    error = "cannot encode " + path + " as PNG";
    return false;
  }
  return files::writeFileWhole(path, png, error);
}

}  // namespace platform
