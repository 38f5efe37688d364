#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>

#include "platform/pc/clock.h"
#include "platform/video/frame.h"

namespace {

constexpr int kColours = 256;
constexpr uint64_t kLongestDelay = 65535;  // a GIF delay is 16 bits of hundredths
constexpr int kLargestSide = 65535;        // and its sizes 16 bits of pixels
constexpr int kFourByThreeWidth = 640;
constexpr int kFourByThreeHeight = 480;

std::string gifError(const char* what, int code) {
  const char* text = GifErrorString(code);
  return std::string(what) + ": " + (text != nullptr ? text : "unknown GIF error");
}

// How many times 640x480 a picture needs in the 4:3 shape: once for every VGA mode, more only for
// a picture that would otherwise lose rows or columns.
int fourByThreeTimes(int width, int height) {
  return std::max({1, (width + kFourByThreeWidth - 1) / kFourByThreeWidth,
                   (height + kFourByThreeHeight - 1) / kFourByThreeHeight});
}

// For each of `outputSize` pixels `scale` wide, the one of `size` it shows: nearest-neighbour, so
// a 200-row picture in 480 rows has every row twice or three times, evenly spread.
std::vector<int> sourcePixels(int size, int gifSize, int scale) {
  std::vector<int> source(static_cast<std::size_t>(gifSize) * scale);
  for (std::size_t o = 0; o < source.size(); ++o) {
    source[o] = static_cast<int>(static_cast<int64_t>(o) / scale * size / gifSize);
  }
  return source;
}

}  // namespace

int gifWidthOf(int width, int height, GifAspect aspect) {
  return aspect == GifAspect::kExact ? width : kFourByThreeWidth * fourByThreeTimes(width, height);
}

int gifHeightOf(int width, int height, GifAspect aspect) {
  return aspect == GifAspect::kExact ? height
                                     : kFourByThreeHeight * fourByThreeTimes(width, height);
}

GifWriter::~GifWriter() {
  if (file_ != nullptr) {
    int ignored = 0;
    EGifCloseFile(file_, &ignored);
  }
}

int GifWriter::appendBytes(GifFileType* file, const uint8_t* bytes, int length) {
  std::vector<uint8_t>& out = static_cast<GifWriter*>(file->UserData)->bytes_;
  out.insert(out.end(), bytes, bytes + length);
  return length;
}

bool GifWriter::open(int width, int height, int scale, GifAspect aspect, std::string& error) {
  const int64_t gifWidth = int64_t{gifWidthOf(width, height, aspect)} * scale;
  const int64_t gifHeight = int64_t{gifHeightOf(width, height, aspect)} * scale;
  if (gifWidth > kLargestSide || gifHeight > kLargestSide) {
    error = "the GIF would be larger than 65535 pixels across or down";
    return false;
  }
  bytes_.clear();
  int code = 0;
  file_ = EGifOpen(this, appendBytes, &code);
  if (file_ == nullptr) {
    error = gifError("cannot start the GIF", code);
    return false;
  }
  EGifSetGifVersion(file_, true);
  width_ = width;
  height_ = height;
  sourceColumns_ = sourcePixels(width, gifWidthOf(width, height, aspect), scale);
  sourceRows_ = sourcePixels(height, gifHeightOf(width, height, aspect), scale);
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
  if (!havePending_ && !haveHeld_ && !anyShown_) startCycles_ = cycles;
  const uint64_t now = centisecondsAt(cycles);
  if (!havePending_) {
    pending_.centiseconds = now;
  } else if (now >= pending_.centiseconds + kShortestDelay || (!haveHeld_ && !anyShown_)) {
    // The pending picture was on view long enough; or it is the first, the one asked for (as
    // --frame gives it), which keeps its place: the next one then waits for its shortest delay.
    if (haveHeld_ && !writePicture(held_, pending_.centiseconds, error)) return false;
    std::swap(held_, pending_);
    haveHeld_ = true;
    pending_.centiseconds = std::max(now, held_.centiseconds + kShortestDelay);
  }
  // Else the pending picture gives way: the new one takes its place and its start.
  havePending_ = true;
  pending_.indices.assign(indices.begin(), indices.end());
  pending_.palette.resize(kColours * 3);
  for (std::size_t i = 0; i < pending_.palette.size(); ++i) {
    pending_.palette[i] = platform::dacTo8Bit(dac[i]);
  }
  return true;
}

bool GifWriter::writeScreen(const Picture& picture, std::string& error) {
  screenPalette_ = picture.palette;
  ColorMapObject* map = GifMakeMapObject(kColours, nullptr);
  for (int i = 0; i < kColours; ++i) {
    map->Colors[i] = {screenPalette_[i * 3], screenPalette_[i * 3 + 1], screenPalette_[i * 3 + 2]};
  }
  // giflib keeps a copy of the map.
  const int status = EGifPutScreenDesc(file_, static_cast<int>(sourceColumns_.size()),
                                       static_cast<int>(sourceRows_.size()), 8, 0, map);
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
  return true;
}

bool GifWriter::writePicture(const Picture& picture, uint64_t untilCentiseconds,
                             std::string& error) {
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
  if (!anyShown_ && !writeScreen(picture, error)) return false;
  // In the GIF's pixels: every one that shows a changed pixel (the mappings only rise, and reach
  // every pixel of the picture). Nothing changed: the picture on view stays longer, as a single
  // unchanged pixel.
  int gifLeft = 0, gifRight = 0, gifTop = 0, gifBottom = 0;
  if (right >= 0) {
    const auto span = [](const std::vector<int>& source, int first, int last, int& from, int& to) {
      from =
          static_cast<int>(std::lower_bound(source.begin(), source.end(), first) - source.begin());
      to = static_cast<int>(std::upper_bound(source.begin(), source.end(), last) - source.begin()) -
           1;
    };
    span(sourceColumns_, left, right, gifLeft, gifRight);
    span(sourceRows_, top, bottom, gifTop, gifBottom);
  }
  const bool local = picture.palette != screenPalette_;
  uint64_t delay = untilCentiseconds - picture.centiseconds;
  while (delay > kLongestDelay) {
    // Longer than one delay can say: the same picture again for the rest, never a rest too short
    // to be shown as long.
    const uint64_t part = std::min(kLongestDelay, delay - kShortestDelay);
    if (!writeImage(picture, gifLeft, gifTop, gifRight, gifBottom, local,
                    static_cast<uint16_t>(part), error)) {
      return false;
    }
    delay -= part;
    gifLeft = gifRight = gifTop = gifBottom = 0;
  }
  if (!writeImage(picture, gifLeft, gifTop, gifRight, gifBottom, local,
                  static_cast<uint16_t>(delay), error)) {
    return false;
  }
  for (std::size_t pixel = 0; pixel < shown_.size(); ++pixel) {
    shown_[pixel] = colourAt(picture, pixel);
  }
  anyShown_ = true;
  return true;
}

bool GifWriter::writeImage(const Picture& picture, int left, int top, int right, int bottom,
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
  } else if (file_->Image.ColorMap != nullptr) {
    // giflib 5.2 drops its copy of the last frame's local table, unfreed, when a frame has none.
    GifFreeMapObject(file_->Image.ColorMap);
    file_->Image.ColorMap = nullptr;
  }
  const int width = right - left + 1;
  const int status = EGifPutImageDesc(file_, left, top, width, bottom - top + 1, false, map);
  if (map != nullptr) GifFreeMapObject(map);  // giflib keeps a copy
  if (status == GIF_ERROR) {
    error = gifError("cannot write a GIF frame", file_->Error);
    return false;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* row = picture.indices.data() + static_cast<std::size_t>(sourceRows_[y]) * width_;
    for (int x = left; x <= right; ++x) line[x - left] = row[sourceColumns_[x]];
    if (EGifPutLine(file_, line.data(), width) == GIF_ERROR) {
      error = gifError("cannot write a GIF frame", file_->Error);
      return false;
    }
  }
  ++framesWritten_;
  return true;
}

bool GifWriter::finish(uint64_t cycles, std::string& error) {
  if (!havePending_) {
    error = "no picture to write";
    return false;
  }
  const uint64_t end = std::max(centisecondsAt(cycles), pending_.centiseconds);
  const uint64_t shortBy = kShortestDelay - std::min(kShortestDelay, end - pending_.centiseconds);
  if (shortBy > 0 && haveHeld_) {
    // The last picture too is shown for the shortest delay, taken from the one before it while
    // that keeps its own; else the last one takes its place, so the total stays exact.
    if (pending_.centiseconds - held_.centiseconds >= kShortestDelay + shortBy) {
      pending_.centiseconds -= shortBy;
    } else {
      pending_.centiseconds = held_.centiseconds;
      haveHeld_ = false;
    }
  }
  if (haveHeld_ && !writePicture(held_, pending_.centiseconds, error)) return false;
  if (!writePicture(pending_, std::max(end, pending_.centiseconds + kShortestDelay), error)) {
    return false;
  }
  havePending_ = haveHeld_ = false;
  int code = 0;
  const int status = EGifCloseFile(file_, &code);
  file_ = nullptr;
  if (status == GIF_ERROR) {
    error = gifError("cannot finish the GIF", code);
    return false;
  }
  return true;
}
