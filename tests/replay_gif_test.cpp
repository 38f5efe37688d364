// quiventa-replay's animated GIFs, decoded with giflib: each frame's picture and delay against
// the replay's own pictures and clock, the first frame against --frame in each shape, the
// shortest delay, and a GIF that cannot be made leaving the file as it was.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <vector>

#include "bot/replay.h"
#include "platform/backend.h"
#include "platform/pc/clock.h"
#include "platform/video/frame.h"
#include "replay/gif_capture.h"
#include "replay/gif_writer.h"

namespace {

const std::filesystem::path kGoldenDir =
    std::filesystem::path(QUIVENTA_SOURCE_DIR) / "tests/golden";

// A picture as colours: 0xRRGGBB for each pixel, top row first.
using Picture = std::vector<uint32_t>;

Picture pictureOf(std::span<const uint8_t> indices, std::span<const uint8_t> dac) {
  Picture picture(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::size_t at = std::size_t{indices[i]} * 3;
    picture[i] = (uint32_t{platform::dacTo8Bit(dac[at])} << 16) |
                 (uint32_t{platform::dacTo8Bit(dac[at + 1])} << 8) |
                 platform::dacTo8Bit(dac[at + 2]);
  }
  return picture;
}

// `picture` (width pixels across) in a gifWidth x gifHeight GIF at `scale`: GIF pixel (x, y)
// shows the picture's pixel (x' * width / W, y' * height / H), x' and y' being x and y before the
// scale and W x H the GIF's size before it.
Picture shaped(const Picture& picture, int width, int gifWidth, int gifHeight, int scale) {
  const int height = static_cast<int>(picture.size()) / width;
  Picture out(static_cast<std::size_t>(gifWidth) * gifHeight);
  for (int y = 0; y < gifHeight; ++y) {
    for (int x = 0; x < gifWidth; ++x) {
      const int sourceX = x / scale * width / (gifWidth / scale);
      const int sourceY = y / scale * height / (gifHeight / scale);
      out[static_cast<std::size_t>(y) * gifWidth + x] =
          picture[static_cast<std::size_t>(sourceY) * width + sourceX];
    }
  }
  return out;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<Picture> frames;  // each as it looks once drawn over the ones before
  std::vector<int> delays;      // hundredths of a second
  std::vector<bool> localTables;
};

struct Reading {
  std::span<const uint8_t> bytes;
  std::size_t at = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* into, int length) {
  Reading& reading = *static_cast<Reading*>(gif->UserData);
  const std::size_t n =
      std::min(static_cast<std::size_t>(length), reading.bytes.size() - reading.at);
  std::memcpy(into, reading.bytes.data() + reading.at, n);
  reading.at += n;
  return static_cast<int>(n);
}

DecodedGif decode(std::span<const uint8_t> bytes) {
  DecodedGif decoded;
  Reading reading{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reading, readFromMemory, &error);
  if (gif == nullptr) {
    ADD_FAILURE() << "not a GIF";
    return decoded;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot decode the GIF";
    DGifCloseFile(gif, &error);
    return decoded;
  }
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  Picture canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < image.ImageDesc.Height; ++y) {
      for (int x = 0; x < image.ImageDesc.Width; ++x) {
        const GifColorType colour =
            map->Colors[image.RasterBits[static_cast<std::size_t>(y) * image.ImageDesc.Width + x]];
        canvas[static_cast<std::size_t>(y + image.ImageDesc.Top) * gif->SWidth + x +
               image.ImageDesc.Left] =
            (uint32_t{colour.Red} << 16) | (uint32_t{colour.Green} << 8) | colour.Blue;
      }
    }
    decoded.frames.push_back(canvas);
    decoded.localTables.push_back(image.ImageDesc.ColorMap != nullptr);
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    decoded.delays.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

// The first emulated moment that counts as `centiseconds` hundredths from 0.
uint64_t cyclesAt(uint64_t centiseconds) {
  return (centiseconds * platform::kPitHz + 99) / 100;
}

class ReplayGif : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "replay_gif_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    gifPath_ = (directory_ / "replay.gif").string();
    framePath_ = (directory_ / "replay.frame").string();
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // A recorded game of the tests: quit_resume's 19 rising steps, or the bot's game, whose play
  // screens change at nearly every retrace, faster than a GIF shows.
  static ReplayOptions game(const char* name, uint16_t seed) {
    std::ifstream keys(kGoldenDir / (std::string(name) + ".keys"));
    std::ostringstream script;
    script << keys.rdbuf();
    ReplayOptions options;
    options.seed = seed;
    options.keyScript = script.str();
    return options;
  }

  std::filesystem::path directory_;
  std::string gifPath_;
  std::string framePath_;
};

TEST_F(ReplayGif, FramesDelaysAndShapeFollowTheReplaysPicturesAndClock) {
  constexpr uint64_t kFrom = 3;
  constexpr uint64_t kTo = 15;
  // The replay's own pictures: the one after step kFrom, then each retrace's that differs, with
  // its time, up to the end of step kTo.
  const ReplayOptions botGame = game("bot_game", 2024);
  ReplayOptions watched = botGame;
  watched.frames.push_back({kFrom, framePath_});
  std::vector<std::pair<uint64_t, Picture>> changes;
  uint64_t endCycles = 0;
  bool watching = false;
  int width = 0;
  int height = 0;
  watched.prepare = [&](platform::HeadlessBackend& backend) {
    backend.onRetrace([&](const platform::Machine& machine, uint64_t) {
      if (!watching) return;
      const platform::Vga& vga = machine.vga;
      Picture picture = pictureOf(vga.pagePixels(vga.visualPage()), vga.dac());
      if (picture != changes.back().second) changes.emplace_back(machine.clock.now(), picture);
    });
  };
  watched.afterRisingStep = [&](uint64_t step) {
    const platform::Machine& machine = platform::machine();
    if (step == kFrom) {
      const platform::Vga& vga = machine.vga;
      width = vga.mode().width;
      height = vga.mode().height;
      changes.emplace_back(machine.clock.now(),
                           pictureOf(vga.pagePixels(vga.visualPage()), vga.dac()));
      watching = true;
    }
    if (step == kTo) {
      endCycles = machine.clock.now();
      watching = false;
    }
  };
  std::ostringstream ignored;
  std::string error;
  ASSERT_EQ(runReplay(watched, ignored, error), 0) << error;
  ASSERT_GT(changes.size(), 10u);
  ASSERT_EQ(width * height, 64000);
  const std::vector<uint8_t> frame = fileBytes(framePath_);
  ASSERT_EQ(frame.size(), 64000u + 768u);
  const Picture framePicture =
      pictureOf(std::span(frame).first(64000), std::span(frame).subspan(64000));
  const uint64_t start = changes.front().first;
  auto hundredths = [&](uint64_t cycles) { return (cycles - start) * 100 / platform::kPitHz; };
  const uint64_t total = hundredths(endCycles);

  struct Shape {
    GifAspect aspect;
    int scale;
    int gifWidth;
    int gifHeight;
  };
  for (const Shape& shape :
       {Shape{GifAspect::kExact, 2, 640, 400}, Shape{GifAspect::kFourByThree, 1, 640, 480},
        Shape{GifAspect::kFourByThree, 2, 1280, 960}}) {
    SCOPED_TRACE(testing::Message() << shape.gifWidth << "x" << shape.gifHeight);
    int written = 0;
    GifRequest request{gifPath_, kFrom, kTo, shape.scale, shape.aspect};
    ASSERT_EQ(runReplayWithGif(botGame, request, ignored, error, &written), 0) << error;
    const DecodedGif gif = decode(fileBytes(gifPath_));
    ASSERT_EQ(static_cast<int>(gif.frames.size()), written);
    ASSERT_EQ(gif.width, shape.gifWidth);
    ASSERT_EQ(gif.height, shape.gifHeight);
    const auto asShown = [&](const Picture& picture) {
      return shaped(picture, width, shape.gifWidth, shape.gifHeight, shape.scale);
    };
    // The first frame is --frame's picture of the same step.
    EXPECT_EQ(gif.frames.front(), asShown(framePicture));
    // Every delay is long enough for a browser to keep, and together they are the replay's time.
    for (int delay : gif.delays) EXPECT_GE(delay, 2);
    EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end(), uint64_t{0}), total);
    // Each frame is a picture the game had on view during the frame's time (the last frames'
    // moments may move by up to a shortest delay).
    uint64_t at = 0;
    for (std::size_t k = 0; k < gif.frames.size(); ++k) {
      const uint64_t until = at + static_cast<uint64_t>(gif.delays[k]);
      bool seen = false;
      for (std::size_t c = 0; c < changes.size() && !seen; ++c) {
        const uint64_t from = hundredths(changes[c].first);
        const uint64_t to = c + 1 < changes.size() ? hundredths(changes[c + 1].first) : total;
        seen = from < until + GifWriter::kShortestDelay && to > at &&
               gif.frames[k] == asShown(changes[c].second);
      }
      EXPECT_TRUE(seen) << "frame " << k << " from " << at << " to " << until;
      at = until;
    }
  }
}

// Pictures at given moments, and the frames and delays they make: each picture is shown at least
// 2/100 s; one replaced sooner gives way to the next, the first (the one asked for) excepted;
// long delays are split without a remainder too short to be kept.
TEST(GifWriterDelays, EveryFrameIsShownLongEnoughAndTheTotalStaysExact) {
  struct Case {
    const char* what;
    std::vector<uint64_t> changes;  // picture k from changes[k] hundredths on
    uint64_t end;
    std::vector<int> shown;  // which picture each frame shows
    std::vector<int> delays;
  };
  const std::vector<Case> cases = {
      {"spaced", {0, 10, 25}, 40, {0, 1, 2}, {10, 15, 15}},
      {"the first keeps its place", {0, 1, 5}, 10, {0, 1, 2}, {2, 3, 5}},
      {"a brief picture gives way", {0, 10, 11, 20}, 30, {0, 2, 3}, {10, 10, 10}},
      {"the last takes time from the one before", {0, 10}, 11, {0, 1}, {9, 2}},
      {"the last takes the place of one too short", {0, 2}, 3, {1}, {3}},
      {"a single brief picture", {0}, 0, {0}, {2}},
      {"one over the longest delay", {0}, 65536, {0, 0}, {65534, 2}},
      {"two over", {0}, 65537, {0, 0}, {65535, 2}},
      {"twice the longest and one", {0}, 131071, {0, 0, 0}, {65535, 65534, 2}},
  };
  std::vector<uint8_t> dac(768, 0);
  for (int k = 0; k < 4; ++k) dac[static_cast<std::size_t>(k) * 3] = static_cast<uint8_t>(k * 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GifWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(2, 1, 1, GifAspect::kExact, error)) << error;
    for (std::size_t k = 0; k < c.changes.size(); ++k) {
      const std::vector<uint8_t> indices(2, static_cast<uint8_t>(k));
      ASSERT_TRUE(writer.add(indices, dac, cyclesAt(c.changes[k]), error)) << error;
    }
    ASSERT_TRUE(writer.finish(cyclesAt(c.end), error)) << error;
    const DecodedGif gif = decode(writer.bytes());
    EXPECT_EQ(gif.delays, c.delays);
    std::vector<int> shown;
    for (const Picture& frame : gif.frames) {
      shown.push_back(static_cast<int>(frame[0] >> 16) / (platform::dacTo8Bit(20)));
    }
    EXPECT_EQ(shown, c.shown);
  }
}

// Each mode's picture in the window's 4:3 shape: every column twice (or once), rows repeated as
// nearest-neighbour mapping spreads them.
TEST(GifWriterAspect, EveryModeFillsFourByThree) {
  std::vector<uint8_t> dac(768);
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>((i * 13) % 64);
  for (const auto& [width, height] : {std::pair{320, 200}, {320, 400}, {640, 480}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    std::vector<uint8_t> indices(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      indices[i] = static_cast<uint8_t>(i % width + i / width * 7);
    }
    GifWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(width, height, 1, GifAspect::kFourByThree, error)) << error;
    ASSERT_TRUE(writer.add(indices, dac, 0, error)) << error;
    ASSERT_TRUE(writer.finish(platform::kPitHz, error)) << error;
    const DecodedGif gif = decode(writer.bytes());
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0], shaped(pictureOf(indices, dac), width, 640, 480, 1));
  }
  GifWriter tooLarge;
  std::string error;
  EXPECT_FALSE(tooLarge.open(320, 200, 103, GifAspect::kFourByThree, error));
  EXPECT_NE(error.find("65535"), std::string::npos) << error;
}

// A palette change (a fade, a help page) is a local colour table: every pixel whose colour
// changed is stored again, and the colours are the DAC's exactly; the screen's table comes back
// with the first palette.
TEST(GifWriterPalette, APaletteChangeComesOutInALocalTable) {
  constexpr int kWidth = 4;
  constexpr int kHeight = 2;
  const std::vector<uint8_t> indices = {0, 1, 1, 0, 2, 2, 1, 0};
  std::vector<uint8_t> dark(768, 0);
  std::vector<uint8_t> light(768, 0);
  for (std::size_t i = 0; i < 768; ++i) light[i] = static_cast<uint8_t>((i * 7) % 64);
  dark[3] = 20;  // colour 1 is dark red in the first palette
  GifWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(kWidth, kHeight, 1, GifAspect::kExact, error)) << error;
  const uint64_t second = platform::kPitHz;
  ASSERT_TRUE(writer.add(indices, dark, 0, error)) << error;
  ASSERT_TRUE(writer.add(indices, light, second / 2, error)) << error;
  ASSERT_TRUE(writer.add(indices, dark, second, error)) << error;
  ASSERT_TRUE(writer.finish(second * 3 / 2, error)) << error;
  EXPECT_EQ(writer.framesWritten(), 3);

  const DecodedGif gif = decode(writer.bytes());
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0], pictureOf(indices, dark));
  EXPECT_EQ(gif.frames[1], pictureOf(indices, light));
  EXPECT_EQ(gif.frames[2], pictureOf(indices, dark));
  EXPECT_EQ(gif.delays, (std::vector<int>{50, 50, 50}));
  EXPECT_EQ(gif.localTables, (std::vector<bool>{false, true, false}));
}

TEST_F(ReplayGif, RunsToTheLastStepUnlessTold) {
  const ReplayOptions quitResume = game("quit_resume", 4660);
  uint64_t lastStep = 0;
  ReplayOptions counted = quitResume;
  counted.afterRisingStep = [&](uint64_t step) { lastStep = step; };
  std::ostringstream ignored;
  std::string error;
  ASSERT_EQ(runReplay(counted, ignored, error), 0) << error;
  ASSERT_EQ(runReplayWithGif(quitResume, {gifPath_, lastStep - 1, 0, 1}, ignored, error), 0)
      << error;
  const std::vector<uint8_t> toLast = fileBytes(gifPath_);
  ASSERT_EQ(runReplayWithGif(quitResume, {gifPath_, lastStep - 1, lastStep, 1}, ignored, error), 0)
      << error;
  EXPECT_FALSE(toLast.empty());
  EXPECT_EQ(toLast, fileBytes(gifPath_));
}

// A GIF that cannot be made writes nothing: a file already there keeps its bytes, and none is
// created (nor a temporary one left) when there was none.
TEST_F(ReplayGif, StepsTheReplayLacksAreRefusedAndLeaveTheFileAsItWas) {
  struct Case {
    uint64_t from;
    uint64_t to;
    const char* message;
  };
  const ReplayOptions quitResume = game("quit_resume", 4660);
  const std::vector<uint8_t> before = {'o', 'l', 'd'};
  for (const Case& c :
       {Case{100000, 0, "rising steps"}, Case{5, 100000, "ended before rising step 100000"},
        Case{5, 4, "--from must be a rising step from 1 up to --to"}}) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.message << (existing ? ", file there" : ""));
      if (existing) {
        std::ofstream(gifPath_, std::ios::binary).write("old", 3);
      } else {
        std::filesystem::remove(gifPath_);
      }
      std::ostringstream ignored;
      std::string error;
      EXPECT_EQ(runReplayWithGif(quitResume, {gifPath_, c.from, c.to, 1}, ignored, error), 2);
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      const auto names = std::distance(std::filesystem::directory_iterator(directory_), {});
      EXPECT_EQ(names, existing ? 1 : 0);
      if (existing) {
        EXPECT_EQ(fileBytes(gifPath_), before);
      }
    }
  }
}

}  // namespace
