#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/video/frame.h"

namespace {

constexpr int kColours = 256;
constexpr uint64_t kLongestDelay = 65535;  // a GIF delay is 16 bits of hundredths

std::string gifError(const char* what, int code) {
  const char* text = GifErrorString(code);
  return std::string(what) + ": " + (text != nullptr ? text : "unknown GIF error");
}

}  // namespace

GifWriter::~GifWriter() {
  if (file_ != nullptr) {
    int ignored = 0;
    EGifCloseFile(file_, &ignored);
  }
}

bool GifWriter::open(const std::string& path, int width, int height, int scale,
                     std::string& error) {
  if (static_cast<int64_t>(width) * scale > 65535 || static_cast<int64_t>(height) * scale > 65535) {
    error = "the GIF would be larger than 65535 pixels across or down";
    return false;
  }
  int code = 0;
  file_ = EGifOpenFileName(path.c_str(), false, &code);
  if (file_ == nullptr) {
    error = gifError(("cannot write " + path).c_str(), code);
    return false;
  }
  EGifSetGifVersion(file_, true);
  width_ = width;
  height_ = height;
  scale_ = scale;
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  return true;
}

uint64_t GifWriter::centisecondsAt(uint64_t cycles) const {
  return (cycles - startCycles_) * 100 / platform::kPitHz;
}

uint32_t GifWriter::colourAt(const Picture& picture, std::size_t pixel) const {
  const std::size_t at = std::size_t{picture.indices[pixel]} * 3;
  return (uint32_t{picture.palette[at]} << 16) | (uint32_t{picture.palette[at + 1]} << 8) |
         picture.palette[at + 2];
}

bool GifWriter::add(std::span<const uint8_t> indices, std::span<const uint8_t> dac, uint64_t cycles,
                    std::string& error) {
  if (!havePending_ && !anyShown_) startCycles_ = cycles;
  const uint64_t now = centisecondsAt(cycles);
  if (havePending_ && now > pending_.centiseconds && !writePending(now, error)) return false;
  // A picture replaced within its own hundredth is never seen: the new one takes its place.
  havePending_ = true;
  pending_.indices.assign(indices.begin(), indices.end());
  pending_.palette.resize(kColours * 3);
  for (std::size_t i = 0; i < pending_.palette.size(); ++i) {
    pending_.palette[i] = platform::dacTo8Bit(dac[i]);
  }
  pending_.centiseconds = anyShown_ ? std::max(now, pending_.centiseconds) : now;
  return true;
}

bool GifWriter::writePending(uint64_t untilCentiseconds, std::string& error) {
  const Picture& picture = pending_;
  // The changed rectangle: every pixel whose colour differs from what is on view.
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t pixel = static_cast<std::size_t>(y) * width_ + x;
      if (anyShown_ && colourAt(picture, pixel) == shown_[pixel]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) {
    // Nothing changed: the picture on view stays longer, as a single unchanged pixel.
    left = top = right = bottom = 0;
  }
  if (!anyShown_) {
    screenPalette_ = picture.palette;
    ColorMapObject* map = GifMakeMapObject(kColours, nullptr);
    for (int i = 0; i < kColours; ++i) {
      map->Colors[i] = {screenPalette_[i * 3], screenPalette_[i * 3 + 1],
                        screenPalette_[i * 3 + 2]};
    }
    const int status = EGifPutScreenDesc(file_, width_ * scale_, height_ * scale_, 8, 0, map);
    GifFreeMapObject(map);
    if (status == GIF_ERROR) {
      error = gifError("cannot write the GIF's screen", file_->Error);
      return false;
    }
    // Played once through; viewers that loop by default are told to loop for ever.
    static const uint8_t kLoop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(file_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file_, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(file_, 3, kLoop) == GIF_ERROR ||
        EGifPutExtensionTrailer(file_) == GIF_ERROR) {
      error = gifError("cannot write the GIF", file_->Error);
      return false;
    }
  }
  const bool local = picture.palette != screenPalette_;
  uint64_t delay = untilCentiseconds - picture.centiseconds;
  // Longer than one delay can say: the same picture again for the rest.
  while (delay > kLongestDelay) {
    if (!writeImage(picture, left, top, right - left + 1, bottom - top + 1, local,
                    static_cast<uint16_t>(kLongestDelay), error)) {
      return false;
    }
    delay -= kLongestDelay;
    left = right = top = bottom = 0;
  }
  if (!writeImage(picture, left, top, right - left + 1, bottom - top + 1, local,
                  static_cast<uint16_t>(delay), error)) {
    return false;
  }
  for (std::size_t pixel = 0; pixel < shown_.size(); ++pixel) {
    shown_[pixel] = colourAt(picture, pixel);
  }
  anyShown_ = true;
  havePending_ = false;
  return true;
}

bool GifWriter::writeImage(const Picture& picture, int left, int top, int width, int height,
                           bool localPalette, uint16_t delay, std::string& error) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(file_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
      GIF_ERROR) {
    error = gifError("cannot write a GIF frame", file_->Error);
    return false;
  }
  ColorMapObject* map = nullptr;
  if (localPalette) {
    map = GifMakeMapObject(kColours, nullptr);
    for (int i = 0; i < kColours; ++i) {
      map->Colors[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1],
                        picture.palette[i * 3 + 2]};
    }
  }
  const int status = EGifPutImageDesc(file_, left * scale_, top * scale_, width * scale_,
                                      height * scale_, false, map);
  if (map != nullptr) GifFreeMapObject(map);
  if (status == GIF_ERROR) {
    error = gifError("cannot write a GIF frame", file_->Error);
    return false;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(width) * scale_);
  for (int y = top; y < top + height; ++y) {
    const uint8_t* row = picture.indices.data() + static_cast<std::size_t>(y) * width_ + left;
    for (int x = 0; x < width; ++x) {
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(x) * scale_, scale_, row[x]);
    }
    for (int repeat = 0; repeat < scale_; ++repeat) {
      if (EGifPutLine(file_, line.data(), static_cast<int>(line.size())) == GIF_ERROR) {
        error = gifError("cannot write a GIF frame", file_->Error);
        return false;
      }
    }
  }
  ++framesWritten_;
  return true;
}

bool GifWriter::finish(uint64_t cycles, std::string& error) {
  if (!havePending_ && !anyShown_) {
    error = "no picture to write";
    return false;
  }
  if (havePending_ &&
      !writePending(std::max(centisecondsAt(cycles), pending_.centiseconds), error)) {
    return false;
  }
  int code = 0;
  const int status = EGifCloseFile(file_, &code);
  file_ = nullptr;
  if (status == GIF_ERROR) {
    error = gifError("cannot finish the GIF", code);
    return false;
  }
  return true;
}
