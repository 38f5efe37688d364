// quiventa-replay's animated GIFs, decoded with giflib: the frame count, each frame's picture and
// the delays against the replay's own pictures and clock, and the first frame against --frame.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "bot/replay.h"
#include "platform/backend.h"
#include "platform/clock.h"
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

// Each pixel `scale` x `scale`, as the GIF stores it.
Picture enlarged(const Picture& picture, int width, int scale) {
  const int height = static_cast<int>(picture.size()) / width;
  Picture out(picture.size() * scale * scale);
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      out[static_cast<std::size_t>(y) * width * scale + x] =
          picture[static_cast<std::size_t>(y / scale) * width + x / scale];
    }
  }
  return out;
}

struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<Picture> frames;  // each as it looks once drawn over the ones before
  std::vector<int> delays;      // hundredths of a second
};

DecodedGif decode(const std::string& path) {
  DecodedGif decoded;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return decoded;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot decode " << path;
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
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    decoded.delays.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

class ReplayGif : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream keys(kGoldenDir / "quit_resume.keys");
    std::ostringstream script;
    script << keys.rdbuf();
    options_.seed = 4660;
    options_.keyScript = script.str();
    const std::string unique =
        std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(::getpid());
    gifPath_ = (std::filesystem::temp_directory_path() / ("quiventa_" + unique + ".gif")).string();
    framePath_ =
        (std::filesystem::temp_directory_path() / ("quiventa_" + unique + ".frame")).string();
  }
  void TearDown() override {
    std::filesystem::remove(gifPath_);
    std::filesystem::remove(framePath_);
  }

  ReplayOptions options_;
  std::string gifPath_;
  std::string framePath_;
};

TEST_F(ReplayGif, FramesAndDelaysFollowTheReplaysPicturesAndClock) {
  constexpr uint64_t kFrom = 3;
  constexpr uint64_t kTo = 15;
  constexpr int kScale = 2;
  // The replay's own pictures: the one after step kFrom, then each retrace's that differs, with
  // its time, up to the end of step kTo.
  ReplayOptions watched = options_;
  watched.frames.push_back({kFrom, framePath_});
  std::vector<std::pair<uint64_t, Picture>> changes;
  uint64_t endCycles = 0;
  bool watching = false;
  int width = 0;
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

  int written = 0;
  ASSERT_EQ(runReplayWithGif(options_, {gifPath_, kFrom, kTo, kScale}, ignored, error, &written), 0)
      << error;
  const DecodedGif gif = decode(gifPath_);
  ASSERT_EQ(static_cast<int>(gif.frames.size()), written);
  EXPECT_EQ(gif.width, width * kScale);

  // A picture replaced within the same hundredth of a second is never shown: the GIF holds the
  // last picture of each hundredth in which the picture changed.
  const uint64_t start = changes.front().first;
  auto hundredths = [&](uint64_t cycles) { return (cycles - start) * 100 / platform::kPitHz; };
  std::map<uint64_t, const Picture*> shownAt;
  for (const auto& [cycles, picture] : changes) shownAt[hundredths(cycles)] = &picture;
  ASSERT_EQ(gif.frames.size(), shownAt.size());
  int total = 0;
  std::size_t k = 0;
  for (auto at = shownAt.begin(); at != shownAt.end(); ++at, ++k) {
    EXPECT_EQ(gif.frames[k], enlarged(*at->second, width, kScale)) << "frame " << k;
    const auto next = std::next(at);
    const uint64_t until = next == shownAt.end() ? hundredths(endCycles) : next->first;
    EXPECT_EQ(static_cast<uint64_t>(gif.delays[k]), until - at->first) << "frame " << k;
    total += gif.delays[k];
  }
  EXPECT_EQ(static_cast<uint64_t>(total), hundredths(endCycles));

  // The first frame is --frame's picture of the same step.
  std::ifstream frameFile(framePath_, std::ios::binary);
  std::vector<uint8_t> frame((std::istreambuf_iterator<char>(frameFile)), {});
  ASSERT_EQ(frame.size(), 64000u + 768u);
  const Picture framePicture =
      pictureOf(std::span(frame).first(64000), std::span(frame).subspan(64000));
  EXPECT_EQ(gif.frames.front(), enlarged(framePicture, width, kScale));
}

// A palette change (a fade, a help page) is a local colour table: every pixel whose colour
// changed is stored again, and the colours are the DAC's exactly.
TEST_F(ReplayGif, APaletteChangeComesOutInALocalTable) {
  constexpr int kWidth = 4;
  constexpr int kHeight = 2;
  const std::vector<uint8_t> indices = {0, 1, 1, 0, 2, 2, 1, 0};
  std::vector<uint8_t> dark(768, 0);
  std::vector<uint8_t> light(768, 0);
  for (std::size_t i = 0; i < 768; ++i) light[i] = static_cast<uint8_t>((i * 7) % 64);
  dark[3] = 20;  // colour 1 is dark red in the first palette
  GifWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(gifPath_, kWidth, kHeight, 1, error)) << error;
  const uint64_t second = platform::kPitHz;
  ASSERT_TRUE(writer.add(indices, dark, 0, error)) << error;
  ASSERT_TRUE(writer.add(indices, light, second / 2, error)) << error;
  ASSERT_TRUE(writer.finish(second, error)) << error;
  EXPECT_EQ(writer.framesWritten(), 2);

  const DecodedGif gif = decode(gifPath_);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0], pictureOf(indices, dark));
  EXPECT_EQ(gif.frames[1], pictureOf(indices, light));
  EXPECT_EQ(gif.delays, (std::vector<int>{50, 50}));
  int code = 0;
  GifFileType* file = DGifOpenFileName(gifPath_.c_str(), &code);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(DGifSlurp(file), GIF_OK);
  EXPECT_EQ(file->SavedImages[0].ImageDesc.ColorMap, nullptr);
  EXPECT_NE(file->SavedImages[1].ImageDesc.ColorMap, nullptr);
  DGifCloseFile(file, &code);
}

TEST_F(ReplayGif, RunsToTheLastStepUnlessTold) {
  uint64_t lastStep = 0;
  ReplayOptions counted = options_;
  counted.afterRisingStep = [&](uint64_t step) { lastStep = step; };
  std::ostringstream ignored;
  std::string error;
  ASSERT_EQ(runReplay(counted, ignored, error), 0) << error;
  int toLast = 0;
  ASSERT_EQ(runReplayWithGif(options_, {gifPath_, lastStep - 1, 0, 1}, ignored, error, &toLast), 0)
      << error;
  int toExplicit = 0;
  ASSERT_EQ(runReplayWithGif(options_, {gifPath_, lastStep - 1, lastStep, 1}, ignored, error,
                             &toExplicit),
            0)
      << error;
  EXPECT_GT(toLast, 0);
  EXPECT_EQ(toLast, toExplicit);
}

TEST_F(ReplayGif, StepsTheReplayLacksAreRefusedAndLeaveNoFile) {
  std::ostringstream ignored;
  std::string error;
  EXPECT_EQ(runReplayWithGif(options_, {gifPath_, 100000, 0, 1}, ignored, error), 2);
  EXPECT_NE(error.find("rising steps"), std::string::npos) << error;
  EXPECT_EQ(runReplayWithGif(options_, {gifPath_, 5, 100000, 1}, ignored, error), 2);
  EXPECT_NE(error.find("ended before rising step 100000"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(gifPath_));
  EXPECT_EQ(runReplayWithGif(options_, {gifPath_, 5, 4, 1}, ignored, error), 2);
}

}  // namespace
