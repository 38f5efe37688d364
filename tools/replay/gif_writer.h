#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

struct GifFileType;

// An animated GIF of VGA pictures, written as they come. Each picture's 256 DAC colours become a
// colour table exactly (the screen's table from the first picture, a local one for a picture
// whose palette differs); only the rectangle whose colours changed since the picture on view is
// stored; each picture is shown until the next one, in hundredths of a second counted from the
// start, so that the delays add up to the whole time. A picture the next one replaces within the
// same hundredth is left out.
class GifWriter {
 public:
  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Opens `path` for pictures of width x height, each pixel drawn `scale` x `scale`.
  bool open(const std::string& path, int width, int height, int scale, std::string& error);
  // The picture on view from `cycles` (emulated time) on: width*height indices, top row first,
  // and the 768 6-bit DAC levels.
  bool add(std::span<const uint8_t> indices, std::span<const uint8_t> dac, uint64_t cycles,
           std::string& error);
  // The last picture stays until `cycles`; then the file is complete.
  bool finish(uint64_t cycles, std::string& error);

  int framesWritten() const { return framesWritten_; }

 private:
  struct Picture {
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;  // 8-bit red, green, blue for each of 256 colours
    uint64_t centiseconds = 0;     // from the first picture
  };
  uint64_t centisecondsAt(uint64_t cycles) const;
  bool writePending(uint64_t untilCentiseconds, std::string& error);
  bool writeImage(const Picture& picture, int left, int top, int width, int height,
                  bool localPalette, uint16_t delay, std::string& error);
  uint32_t colourAt(const Picture& picture, std::size_t pixel) const;

  GifFileType* file_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  uint64_t startCycles_ = 0;
  bool havePending_ = false;
  Picture pending_;
  // What the GIF shows once the frames so far are drawn: each pixel's 0xRRGGBB.
  std::vector<uint32_t> shown_;
  bool anyShown_ = false;
  std::vector<uint8_t> screenPalette_;
  int framesWritten_ = 0;
};
