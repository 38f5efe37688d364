#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GifFileType;

// The shape of the GIF's pictures: the frames exactly as the VGA holds them, or the 4:3 shape the
// old monitor (and the game's window) gave every mode.
enum class GifAspect { kExact, kFourByThree };

// The size of a width x height picture in the GIF before it is scaled: itself, or with kFourByThree
// 640x480 (whole multiples of it for a larger one), each column and row repeated as nearest-
// neighbour mapping gives it.
int gifWidthOf(int width, int height, GifAspect aspect);
int gifHeightOf(int width, int height, GifAspect aspect);

// An animated GIF of VGA pictures, encoded in memory: the caller writes bytes() once finish()
// succeeded, so no file is ever half a GIF. Each picture's 256 DAC colours become a colour table
// exactly (the screen's table from the first picture, a local one for a picture whose palette
// differs); only the rectangle whose colours changed since the picture on view is stored; each
// picture is shown until the next one, in hundredths of a second counted from the start, so that
// the delays add up to the whole time.
//
// Every delay is at least kShortestDelay: browsers show a GIF frame of 0 or 1 hundredths for a
// tenth of a second, which would slow the game down. A picture the next one replaces sooner gives
// way to it: the next one takes its place and its start.
class GifWriter {
 public:
  static constexpr uint64_t kShortestDelay = 2;  // hundredths of a second

  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Starts a GIF of pictures of width x height, shaped as `aspect` asks, then each pixel drawn
  // `scale` x `scale`.
  bool open(int width, int height, int scale, GifAspect aspect, std::string& error);
  // The picture on view from `cycles` (emulated time) on: width*height indices, top row first,
  // and the 768 6-bit DAC levels.
  bool add(std::span<const uint8_t> indices, std::span<const uint8_t> dac, uint64_t cycles,
           std::string& error);
  // The last picture stays until `cycles`; then the GIF is complete.
  bool finish(uint64_t cycles, std::string& error);

  // The whole GIF once finish() succeeded.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  int framesWritten() const { return framesWritten_; }

 private:
  struct Picture {
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;  // 8-bit red, green, blue for each of 256 colours
    uint64_t centiseconds = 0;     // from the first picture
  };
  static int appendBytes(GifFileType* file, const uint8_t* bytes, int length);
  uint64_t centisecondsAt(uint64_t cycles) const;
  bool writePicture(const Picture& picture, uint64_t untilCentiseconds, std::string& error);
  bool writeScreen(const Picture& picture, std::string& error);
  // A frame of the GIF's own pixels, columns [left, right] and rows [top, bottom].
  bool writeImage(const Picture& picture, int left, int top, int right, int bottom,
                  bool localPalette, uint16_t delay, std::string& error);
  uint32_t colourAt(const Picture& picture, std::size_t pixel) const;

  GifFileType* file_ = nullptr;
  std::vector<uint8_t> bytes_;
  int width_ = 0;
  int height_ = 0;
  // For each column and row of the GIF, the picture's column and row it shows.
  std::vector<int> sourceColumns_;
  std::vector<int> sourceRows_;
  uint64_t startCycles_ = 0;
  // The newest picture, whose end is not known yet, and the one before it, held back so that the
  // last one can still take time from it at the finish.
  bool havePending_ = false;
  Picture pending_;
  bool haveHeld_ = false;
  Picture held_;
  // What the GIF shows once the frames so far are drawn: each picture pixel's 0xRRGGBB.
  std::vector<uint32_t> shown_;
  bool anyShown_ = false;
  std::vector<uint8_t> screenPalette_;
  int framesWritten_ = 0;
};
