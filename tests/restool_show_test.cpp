/*
 * Checks the show command by packing a picture, showing it, and reading back both outputs: the raw
 * dump of page indices followed by 768 DAC bytes, and the PNG decoded with stb_image. ResToolShow
 * splits the dump into page and dac and loads the PNG into Png, whose pixels are compared with the
 * image's colours through the DAC-to-8-bit conversion. Tests cover a full 16-colour screen, a
 * placed 256-colour picture, flags 1, a missing name, an entry that is not a PCX and a missing
 * library.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>
#include <vector>

#include "library_fixtures.h"
#include "platform/pc/default_palette.h"
#include "platform/video/frame.h"
#include "res/commands.h"
#include "restool_fixture.h"

namespace {

using namespace library_test;

// rgb holds 3 bytes per pixel, row by row; at packs them as 0xRRGGBB, so at width 2 the pixel (1,
// 0) starts at byte 3.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

Png loadPng(const std::string& path) {
  Png png;
  int channels = 0;
  // The last argument asks stb_image for 3 channels whatever the file holds; on failure the Png is
  // returned with no pixels.
  unsigned char* pixels = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
  if (pixels == nullptr) return png;
  png.rgb.assign(pixels, pixels + static_cast<std::size_t>(png.width) * png.height * 3);
  stbi_image_free(pixels);
  return png;
}

// The colour a 6-bit DAC entry is seen in.
uint32_t seenColour(const mkres::Palette& palette, int index) {
  // Each 6-bit component goes through dacTo8Bit and is packed as 0xRRGGBB, the same layout Png::at
  // gives.
  return (uint32_t{platform::dacTo8Bit(palette[index * 3])} << 16) |
         (uint32_t{platform::dacTo8Bit(palette[index * 3 + 1])} << 8) |
         platform::dacTo8Bit(palette[index * 3 + 2]);
}

class ResToolShow : public ResToolTest {
 protected:
  // Packs one picture as P.PCX and shows it; the raw dump split into page and DAC.
  int packAndShow(const std::vector<uint8_t>& pcx, int16_t mode, int16_t flags, const char* name) {
    const std::string input = writeFile("P.PCX", pcx);
    EXPECT_EQ(restool::runPack(path("p.res"), {input}, err), 0) << err.str();
    restool::ShowRequest request;
    request.libraryPath = path("p.res");
    request.name = name;
    request.mode = mode;
    request.flags = flags;
    request.pngPath = path("screen.png");
    request.rawPath = path("screen.bin");
    const int status = restool::runShow(request, out, err);
    const std::vector<uint8_t> raw = readFile(request.rawPath);
    // The dump is split only when it holds at least a DAC; otherwise page and dac keep their
    // earlier contents.
    if (raw.size() >= 768) {
      page.assign(raw.begin(), raw.end() - 768);
      dac.assign(raw.end() - 768, raw.end());
    }
    png = loadPng(request.pngPath);
    return status;
  }

  std::vector<uint8_t> page;
  std::vector<uint8_t> dac;
  Png png;
};

TEST_F(ResToolShow, A640x480PictureIn16ColoursFillsTheScreenWithItsHeaderPalette) {
  mkres::IndexedImage image(640, 480);
  for (int y = 0; y < 480; ++y) {
    // The formula keeps every index within 0 to 15, the range of a 16-colour picture.
    for (int x = 0; x < 640; ++x) image.set(x, y, static_cast<uint8_t>((x + 3 * y + x / 16) % 16));
  }
  const mkres::Palette palette = rulePalette(5);
  // The lower-case name p.pcx still finds the entry stored as P.PCX.
  ASSERT_EQ(packAndShow(mkres::encodePcx16(image, palette), platform::kMode640x480x16, 0, "p.pcx"),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "result 0\n");
  ASSERT_EQ(page.size(), 640u * 480u);
  EXPECT_EQ(page, image.pixels);
  const auto& standard = platform::defaultPalette();
  EXPECT_EQ(std::vector<uint8_t>(dac.begin(), dac.begin() + 48), paletteBytes(palette, 16));
  // Past the 16 header colours the DAC is the default palette from byte 48 on.
  EXPECT_EQ(std::vector<uint8_t>(dac.begin() + 48, dac.end()),
            std::vector<uint8_t>(standard.begin() + 48, standard.end()));

  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  for (const auto& [x, y] :
       {std::pair{0, 0}, {639, 0}, {17, 3}, {0, 479}, {639, 479}, {333, 222}}) {
    EXPECT_EQ(png.at(x, y), seenColour(palette, image.at(x, y))) << x << "," << y;
  }
}

TEST_F(ResToolShow, A320x400PictureLandsAtItsPlaceWithItsPaletteBlock) {
  mkres::PcxOptions place;
  place.xMin = 7;
  place.yMin = 100;
  const mkres::IndexedImage image = distinctImage(300, 250, 1, 256);
  const mkres::Palette palette = rulePalette(6);
  ASSERT_EQ(packAndShow(mkres::encodePcx256(image, palette, place), platform::kMode320x400x256, 0,
                        "P.PCX"),
            0)
      << err.str();
  ASSERT_EQ(page.size(), 320u * 400u);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The 300x250 picture at (7, 100) covers x 7 to 306 and y 100 to 349; every other pixel must
      // stay 0.
      const bool inside = x >= 7 && x < 307 && y >= 100 && y < 350;
      const uint8_t expected = inside ? image.at(x - 7, y - 100) : 0;
      wrong += page[static_cast<std::size_t>(y) * 320 + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(dac, paletteBytes(palette, 256));
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 400);
  EXPECT_EQ(png.at(7, 100), seenColour(palette, image.at(0, 0)));
  EXPECT_EQ(png.at(306, 349), seenColour(palette, image.at(299, 249)));
  EXPECT_EQ(png.at(0, 0), seenColour(palette, 0));
}

TEST_F(ResToolShow, FlagsOneKeepsThePaletteOfTheFreshMode) {
  const mkres::IndexedImage image = distinctImage(16, 8, 40, 256);
  ASSERT_EQ(packAndShow(mkres::encodePcx256(image, rulePalette(7)), platform::kMode320x200x256, 1,
                        "P.PCX"),
            0);
  const auto& standard = platform::defaultPalette();
  // With flags 1 the DAC stays the default palette, while the pixels are still drawn.
  EXPECT_EQ(dac, std::vector<uint8_t>(standard.begin(), standard.end()));
  EXPECT_EQ(page[0], image.at(0, 0));
  // Row width 320, so index 7 * 320 + 15 is the pixel at (15, 7).
  EXPECT_EQ(page[7 * 320 + 15], image.at(15, 7));
}

TEST_F(ResToolShow, AMissingNameGivesMinusTwoAnEmptyScreenAndStatusOne) {
  EXPECT_EQ(packAndShow(mkres::encodePcx256(distinctImage(8, 4), rulePalette(8)),
                        platform::kMode320x200x256, 0, "OTHER.PCX"),
            1);
  // The show result -2 is printed and the command's status is 1, but an all-zero 320x200 page and
  // its PNG are still written.
  EXPECT_EQ(out.str(), "result -2\n");
  EXPECT_EQ(page, std::vector<uint8_t>(320u * 200u, 0));
  EXPECT_EQ(png.width, 320);
}

TEST_F(ResToolShow, AnEntryThatIsNoPictureGivesMinusThree) {
  std::vector<uint8_t> notPcx = mkres::encodePcx256(distinctImage(8, 4), rulePalette(8));
  notPcx[0] = 0x0B;
  writeFile("n.res", resfile::buildLibrary({pcxEntry("N.PCX", notPcx)}));
  restool::ShowRequest request{path("n.res"), "N.PCX", platform::kMode320x200x256, 0,
                               path("n.png"), ""};
  EXPECT_EQ(restool::runShow(request, out, err), 1);
  EXPECT_EQ(out.str(), "result -3\n");
}

TEST_F(ResToolShow, AMissingLibraryIsToldAndNothingIsWritten) {
  restool::ShowRequest request{path("none.res"), "P.PCX",      platform::kMode320x200x256, 0,
                               path("n.png"),    path("n.bin")};
  EXPECT_EQ(restool::runShow(request, out, err), 1);
  EXPECT_NE(err.str().find("cannot open " + path("none.res")), std::string::npos);
  // A missing library is reported before anything is written: neither the PNG nor the raw dump
  // exists.
  EXPECT_TRUE(filesInDirectory().empty());
}

}  // namespace
