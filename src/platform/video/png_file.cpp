#include "platform/video/png_file.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace platform {

bool writePng(const Frame& frame, const std::string& path) {
  std::vector<uint8_t> rgba(frame.argb.size() * 4);
  for (std::size_t i = 0; i < frame.argb.size(); ++i) {
    rgba[i * 4] = static_cast<uint8_t>(frame.argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(frame.argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(frame.argb[i]);
    rgba[i * 4 + 3] = 255;
  }
  return stbi_write_png(path.c_str(), frame.width, frame.height, 4, rgba.data(), frame.width * 4) !=
         0;
}

}  // namespace platform
