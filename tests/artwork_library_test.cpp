/*
 * Checks the picture library the build wrote, read once into memory. factsOf finds an entry and
 * reads its PCX header in place, and shown draws a picture onto a fresh emulated VGA so that its
 * pixels and palette can be examined. grab, distinctColours and the two luminance helpers turn
 * page rectangles into the counts and brightness figures that the tests compare. Some tests show
 * two pictures together: the sprites picture supplies the play palette, and the background or
 * game-over picture supplies the pixels checked against it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "library/byte_source.h"
#include "library/library_file.h"
#include "library/library_lookup.h"
#include "library/picture_names.h"
#include "library/show_picture.h"
#include "mkres/artwork.h"
#include "platform/pc/vga.h"
#include "platform/pc/video_mode.h"
#include "platform/video/frame.h"
#include "screens/high_score_layout.h"
#include "screens/play_layout.h"

// Checks on the library the build drew: names, modes and sizes, and the places and colours the
// game relies on.
namespace {

// Reads the file on first call into a static buffer that every test shares. A missing file gives
// an empty vector, which the first test stops on.
const std::vector<uint8_t>& gameLibrary() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream file(std::string(QUIVENTA_BUILD_DIR) + "/" + kGameLibraryFileName,
                       std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

// Header fields of a stored PCX image: the window origin, the window's inclusive extent turned
// into sizes, the colour-plane count and the format version.
struct PcxFacts {
  int xMin, yMin, width, height, planes, version;
};

// Reads the little-endian header words where they lie in the buffer: bytes 4..11 hold xMin, yMin,
// xMax and yMax, byte 65 the plane count and byte 1 the version. For example, xMin 0 and xMax 319
// give width 319 - 0 + 1 = 320.
PcxFacts factsOf(const char* name) {
  library::MemorySource source(gameLibrary());
  library::FoundEntry entry;
  EXPECT_EQ(library::findEntry(source, name, entry), library::LookupResult::kFound) << name;
  const uint8_t* pcx = gameLibrary().data() + entry.dataOffset;
  auto word = [&](int offset) { return pcx[offset] | (pcx[offset + 1] << 8); };
  return {word(4), word(6), word(8) - word(4) + 1, word(10) - word(6) + 1, pcx[65], pcx[1]};
}

// Shows `name` on the active page of a fresh VGA in `mode`.
platform::Vga shown(const char* name, int16_t mode, int16_t flags = 0) {
  platform::Vga vga;
  vga.setMode(mode);
  library::MemorySource source(gameLibrary());
  // A nonzero result is recorded as a failure, but the VGA is still returned, so the checks that
  // follow see whatever was drawn.
  EXPECT_EQ(library::showPicture(source, name, flags, vga), 0) << name;
  return vga;
}

// Weights the red, green and blue DAC values of a palette index by 0.299, 0.587 and 0.114. It uses
// the raw DAC scale, which relativeLuminance converts to 8 bits first, so the thresholds given to
// this helper below are on that raw scale.
double luminance(std::span<const uint8_t> dac, int index) {
  return 0.299 * dac[index * 3] + 0.587 * dac[index * 3 + 1] + 0.114 * dac[index * 3 + 2];
}

// What a stored picture must be: the mode it is shown in, its size and its plane count. A picture
// given only a name and a mode is 320 x 200 with one plane.
struct Expected {
  const char* name;
  int16_t mode;
  int width = 320;
  int height = 200;
  int planes = 1;
};

// Every picture the game shows. The length of this list is also the number of distinct names the
// library must hold.
const Expected kPictures[] = {
    {.name = library::kMakerSplashPicture,
     .mode = platform::kMode640x480x16,
     .width = 640,
     .height = 480,
     .planes = 4},
    {.name = library::kTitlePicture, .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::kCreditsPicture, .mode = platform::kMode320x200x256},
    {.name = library::kMenuPicture, .mode = platform::kMode320x200x256},
    {.name = library::kPlayBackgroundPicture, .mode = platform::kMode320x200x256},
    {.name = library::kSpritesPicture, .mode = platform::kMode320x200x256},
    {.name = library::levelIntroPicture(1), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(2), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(3), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(4), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(5), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(6), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(7), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(8), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(9), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::levelIntroPicture(10), .mode = platform::kMode320x400x256, .height = 400},
    {.name = library::helpPicture(1), .mode = platform::kMode320x200x256},
    {.name = library::helpPicture(2), .mode = platform::kMode320x200x256},
    {.name = library::helpPicture(3), .mode = platform::kMode320x200x256},
    {.name = library::gameOverPicture(1), .mode = platform::kMode320x200x256},
    {.name = library::gameOverPicture(2), .mode = platform::kMode320x200x256},
    {.name = library::kHighScoresPicture, .mode = platform::kMode320x200x256},
};

TEST(ArtworkLibrary, EveryPictureIsThereInItsModeAndSize) {
  // Stops here, because every lookup below would fail on an empty buffer.
  ASSERT_FALSE(gameLibrary().empty()) << "the build did not write quiventa.res";
  for (const Expected& picture : kPictures) {
    SCOPED_TRACE(picture.name);
    const PcxFacts facts = factsOf(picture.name);
    // An origin of 0,0 makes the size alone fix the picture's extent.
    EXPECT_EQ(facts.xMin, 0);
    EXPECT_EQ(facts.yMin, 0);
    EXPECT_EQ(facts.width, picture.width);
    EXPECT_EQ(facts.height, picture.height);
    EXPECT_EQ(facts.planes, picture.planes);
    EXPECT_GE(facts.version, 5);
    const platform::Vga vga = shown(picture.name, picture.mode);
    // Not a flat placeholder: many colours on the page.
    std::set<uint8_t> colours(vga.pagePixels(0).begin(), vga.pagePixels(0).end());
    // Four-plane pictures are shown in the 16-colour mode, so they need only 8 distinct indices;
    // the others need at least 24.
    EXPECT_GE(colours.size(), picture.planes == 4 ? 8u : 24u);
  }
}

TEST(ArtworkLibrary, NamesAreStoredInUpperCaseOnceEachInTheCataloguesOrder) {
  library::MemorySource source(gameLibrary());
  std::set<std::string> names;
  std::size_t index = 0;
  uint64_t position = 0;
  std::array<uint8_t, library::kEntryHeaderBytes> bytes{};
  // Entries lie back to back, each header followed by its data, so the next header starts
  // kEntryHeaderBytes plus length further on. The walk ends when a seek fails or a full header
  // cannot be read.
  while (source.seek(position) && source.read(bytes) == bytes.size()) {
    const library::LibraryEntryHeader header = library::parseEntryHeader(bytes);
    // The name is taken up to its first zero byte.
    const std::string name(reinterpret_cast<const char*>(header.name.data()));
    EXPECT_EQ(header.type, 1) << name;
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << name;
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    // Only entries the catalogue reaches are compared by name; any extra entry still counts toward
    // index and fails the count check below.
    if (index < library::kAllPictures.size()) {
      std::string catalogued = library::kAllPictures[index];
      for (char& c : catalogued) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(name, catalogued) << "entry " << index;
    }
    ++index;
    position += library::kEntryHeaderBytes + header.length;
  }
  // The walk must land exactly on the buffer's end, with no trailing bytes and no truncated entry.
  EXPECT_EQ(position, gameLibrary().size());
  // Because names are unique, this says the library holds exactly as many pictures as kPictures
  // lists.
  EXPECT_EQ(names.size(), std::size(kPictures));
  EXPECT_EQ(index, library::kAllPictures.size());
}

// The pixels of a rectangle of page 0, row by row.
std::vector<uint8_t> grab(const platform::Vga& vga, int x0, int y0, int x1, int y1) {
  // Both corners are inclusive: x0..x1 by y0..y1 gives (x1-x0+1)*(y1-y0+1) pixels, for example 36
  // for a 6 x 6 tile.
  std::vector<uint8_t> pixels;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) pixels.push_back(vga.pixel(0, x, y));
  }
  return pixels;
}

int distinctColours(const std::vector<uint8_t>& pixels) {
  return static_cast<int>(std::set<uint8_t>(pixels.begin(), pixels.end()).size());
}

TEST(ArtworkLibrary, SpriteItemsAreDrawnAtTheirPlacesAndDiffer) {
  const platform::Vga vga = shown(library::kSpritesPicture, platform::kMode320x200x256);
  std::set<std::vector<uint8_t>> items;
  // The second argument to tileSpriteX picks the set, 0 or 64.
  for (int set : {0, 64}) {
    for (int t = 1; t <= 8; ++t) {
      SCOPED_TRACE(testing::Message() << "tile " << t << " of set " << set);
      const int x = tileSpriteX(t, set);
      // Each tile is the 6 x 6 block on rows 1..6.
      const std::vector<uint8_t> tile = grab(vga, x, 1, x + 5, 6);
      EXPECT_GE(distinctColours(tile), 3) << "a tile is bevelled, not flat";
      // Tiles, markers and boxes all go into one set, so every item must differ from every other
      // item, not only from items of its own kind.
      EXPECT_TRUE(items.insert(tile).second) << "tiles must all differ";
    }
  }
  // The two sets differ in look, not only in colour: their shading patterns differ.
  auto pattern = [&](int x) {
    std::vector<int> ranks;
    const std::vector<uint8_t> tile = grab(vga, x, 1, x + 5, 6);
    for (uint8_t value : tile) ranks.push_back(value == tile[0]);
    return ranks;
  };
  // Compares tile 1 of each set, at columns 1 and 65.
  EXPECT_NE(pattern(1), pattern(65));

  // The current-well marker covers columns 1..35 and rows 9..30.
  const std::vector<uint8_t> current = grab(vga, 1, 9, 35, 30);
  EXPECT_GE(distinctColours(current), 4);
  EXPECT_TRUE(items.insert(current).second);
  for (int w = 1; w <= 8; ++w) {
    SCOPED_TRACE(testing::Message() << "blocked-well marker " << w);
    const std::vector<uint8_t> blocked =
        grab(vga, blockedMarker(w).x, 52, blockedMarker(w).x + 35, 70);
    EXPECT_GE(distinctColours(blocked), 4);
    EXPECT_TRUE(items.insert(blocked).second) << "each well has its own marker";
  }
  for (const SpriteImage& box : {kQuitBox, kLevelCompleteBox, kGetReadyBox}) {
    SCOPED_TRACE(testing::Message() << "box at " << box.x << ", " << box.topY());
    // Each box runs from topY() down to bottomY, and from x to x + width - 1.
    const std::vector<uint8_t> pixels =
        grab(vga, box.x, box.topY(), box.x + box.width - 1, box.bottomY);
    EXPECT_GE(distinctColours(pixels), 8);
    EXPECT_TRUE(items.insert(pixels).second);
  }
}

TEST(ArtworkLibrary, WellsAreFramedAndDarkInside) {
  const platform::Vga vga = shown(library::kPlayBackgroundPicture, platform::kMode320x200x256);
  const platform::Vga sprites = shown(library::kSpritesPicture, platform::kMode320x200x256);
  const auto dac = sprites.dac();  // the palette in force during play
  // The pixel at (5, 54) gives the inside colour of the wells. A luminance under 10 on the raw DAC
  // scale means near black.
  const uint8_t inside = vga.pixel(0, 5, 54);
  EXPECT_LT(luminance(dac, inside), 10.0);
  for (int w = 1; w <= 8; ++w) {
    SCOPED_TRACE(testing::Message() << "well " << w);
    const std::vector<uint8_t> well =
        grab(vga, wellLeftX(w), kWellTopY, wellRightX(w), kWellBottomY);
    // The whole inside of each well, edges included, is that one colour.
    EXPECT_EQ(distinctColours(well), 1);
    EXPECT_EQ(well[0], inside);
    // A frame on both sides and above and below.
    for (int y : {60, 120, 170}) {
      EXPECT_NE(vga.pixel(0, wellLeftX(w) - 1, y), inside);
      EXPECT_NE(vga.pixel(0, wellRightX(w) + 1, y), inside);
    }
    // Column wellLeftX + 18 samples the frame just above and just below the well.
    EXPECT_NE(vga.pixel(0, wellLeftX(w) + 18, kWellTopY - 1), inside);
    EXPECT_NE(vga.pixel(0, wellLeftX(w) + 18, kWellBottomY + 1), inside);
    // The current-well marker sits on the shelf without a seam: its edge pixels are the shelf's.
    for (int row = 0; row < 22; ++row) {
      EXPECT_EQ(sprites.pixel(0, 1, 9 + row), vga.pixel(0, markerX(w), 177 + row));
      EXPECT_EQ(sprites.pixel(0, 35, 9 + row), vga.pixel(0, markerX(w) + 34, 177 + row));
    }
  }
  // Each of the 12 next-piece boxes is an 18 x 18 block on rows 14..31 in a single colour.
  for (int i = 1; i <= 12; ++i) {
    const int x = nextPieceX(i);
    EXPECT_EQ(distinctColours(grab(vga, x, 14, x + 17, 31)), 1) << "next-piece box " << i;
  }
}

// Every background pixel under a text line (rows y-7 .. y from column x, `characters` wide)
// differs clearly in brightness from the text colour.
void expectReadable(const platform::Vga& vga, std::span<const uint8_t> dac, int textColour, int x,
                    int y, int characters, double minimum) {
  for (int py = y - 7; py <= y; ++py) {
    // Text is 8 pixels per character, and the span is clipped at column 319 so that a long line
    // near the right edge stays on the page.
    for (int px = x; px < std::min(320, x + 8 * characters); ++px) {
      const double contrast =
          std::abs(luminance(dac, vga.pixel(0, px, py)) - luminance(dac, textColour));
      // Only the first weak pixel is reported, so one unreadable line adds one failure instead of
      // hundreds.
      if (contrast < minimum) {
        ADD_FAILURE() << "weak contrast at (" << px << ", " << py << "): " << contrast;
        return;
      }
    }
  }
}

TEST(ArtworkLibrary, PlayTextsInColour36Read) {
  const platform::Vga sprites = shown(library::kSpritesPicture, platform::kMode320x200x256);
  // Copied out of the sprites VGA so that the play palette can be checked against pixels from the
  // other pictures.
  const std::vector<uint8_t> play(sprites.dac().begin(), sprites.dac().end());
  // Colour 36 itself must be bright enough to stand out from dark backgrounds.
  EXPECT_GT(luminance(play, 36), 40.0);
  for (const char* name : {library::kPlayBackgroundPicture, library::gameOverPicture(1),
                           library::gameOverPicture(2)}) {
    SCOPED_TRACE(name);
    // The game-over pictures are shown in the palette already loaded.
    const platform::Vga vga = shown(name, platform::kMode320x200x256, 1);
    // "WAVE: 10" or "LEVEL: 999"; "SCORE: " and its digits.
    expectReadable(vga, play, kInfoTextColour, kWaveTextX, kInfoTextY, 6 + 5, 25.0);
    // Seven characters of label and seven of digits, 112 pixels wide.
    expectReadable(vga, play, kInfoTextColour, kScoreTextX, kInfoTextY, 7 + 7, 25.0);
  }
}

// Text on the help pages keeps clear of the panels' frames, and on page 1 every column of text
// ends before the next begins: just inside each frame, and in the two pixels before each column,
// there is nothing but the panel's face.
TEST(ArtworkLibrary, HelpTextKeepsClearOfFramesAndOfTheNextColumn) {
  // The panel face is a run of palette indices; a pixel counts as face when its index is at least
  // first and less than first + count.
  const mkres::Ramp face = mkres::play::kPanel;
  auto onlyFace = [&](const platform::Vga& vga, int x0, int y0, int x1, int y1) {
    for (const uint8_t pixel : grab(vga, x0, y0, x1, y1)) {
      if (pixel < face.first || pixel >= face.first + face.count) return false;
    }
    return true;
  };
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(testing::Message() << "help page " << page);
    const platform::Vga vga = shown(library::helpPicture(page), platform::kMode320x200x256);
    for (const mkres::Rect& panel : {mkres::kHelpPanel, mkres::kHelpFooter}) {
      // One-pixel lines just inside the top, bottom, left and right edges of both the panel and
      // the footer.
      EXPECT_TRUE(onlyFace(vga, panel.x0 + 1, panel.y0 + 1, panel.x1 - 1, panel.y0 + 1)) << "top";
      EXPECT_TRUE(onlyFace(vga, panel.x0 + 1, panel.y1 - 1, panel.x1 - 1, panel.y1 - 1))
          << "bottom";
      EXPECT_TRUE(onlyFace(vga, panel.x0 + 1, panel.y0 + 1, panel.x0 + 1, panel.y1 - 1)) << "left";
      EXPECT_TRUE(onlyFace(vga, panel.x1 - 1, panel.y0 + 1, panel.x1 - 1, panel.y1 - 1)) << "right";
    }
    // Only page 1 lays its text out in columns.
    if (page != 1) continue;
    for (int row = 0; row < 10; ++row) {
      // Ten text rows, each 8 pixels tall from y. The two columns left of each column's start must
      // be pure face.
      const int y = mkres::kHelpFirstRowY + row * mkres::kHelpRowStep;
      for (const int column : {mkres::kHelpActionX, mkres::kHelpPadX}) {
        EXPECT_TRUE(onlyFace(vga, column - 2, y, column - 1, y + 7))
            << "row " << row << ", before column " << column;
      }
    }
  }
}

// Game over blacks out the next-piece boxes (rows 14..31): the rows just above and below the
// band are whole lines of one colour each, with no dashes of the slots' rims left over.
TEST(ArtworkLibrary, TheBandGameOverBlacksOutLeavesNoDashesAround) {
  const platform::Vga vga = shown(library::kPlayBackgroundPicture, platform::kMode320x200x256);
  const PixelRectangle band = kGameOverQueueBlackout;
  for (const int y : {band.minY - 1, band.maxY + 1}) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    // From two columns left of the first box to two columns right of the last box, a box spanning
    // x..x+17.
    const int left = nextPieceX(1) - 2;
    const int right = nextPieceX(12) + 19;
    EXPECT_EQ(distinctColours(grab(vga, left, y, right, y)), 1);
  }
}

// WCAG's relative luminance of palette colour `index` (0 black .. 1 white).
double relativeLuminance(std::span<const uint8_t> dac, int index) {
  // Each DAC component is converted to 8 bits and then linearised with the sRGB curve: divided by
  // 12.92 up to 0.03928, raised to the power 2.4 above it. Red, green and blue are then weighted
  // 0.2126, 0.7152 and 0.0722.
  double linear[3];
  for (int c = 0; c < 3; ++c) {
    const double level = platform::dacTo8Bit(dac[index * 3 + c]) / 255.0;
    linear[c] = level <= 0.03928 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

double contrastRatio(double a, double b) {
  // Divides the brighter value by the darker, each plus 0.05, so the order of the arguments does
  // not matter. White on black gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Each tile against the inside of the wells: WCAG's contrast ratio of the tile's mean relative
// luminance over its 36 pixels and the well's. The second set reads as well as the first: its
// weakest tile is no weaker than the first set's weakest, and on the whole it is as strong.
TEST(ArtworkLibrary, TheSecondTileSetReadsOnTheWellsAsWellAsTheFirst) {
  const platform::Vga sprites = shown(library::kSpritesPicture, platform::kMode320x200x256);
  const platform::Vga background =
      shown(library::kPlayBackgroundPicture, platform::kMode320x200x256);
  const auto dac = sprites.dac();
  // The inside colour of the wells, sampled at the top-left inner pixel of well 1.
  const double well = relativeLuminance(dac, background.pixel(0, wellLeftX(1), kWellTopY));
  // Starts above the largest possible ratio (21), so the first tile of each set replaces it.
  double weakest[2] = {100, 100};
  double mean[2] = {0, 0};
  for (int set = 0; set < 2; ++set) {
    for (int t = 1; t <= 8; ++t) {
      const int x = tileSpriteX(t, 64 * set);
      double sum = 0;
      for (uint8_t pixel : grab(sprites, x, 1, x + 5, 6)) sum += relativeLuminance(dac, pixel);
      // Averages the luminance of the 36 pixels rather than the luminance of an average colour.
      const double ratio = contrastRatio(sum / 36, well);
      weakest[set] = std::min(weakest[set], ratio);
      // Each of the 8 tiles adds an eighth, so after the loop this holds the set's average ratio.
      mean[set] += ratio / 8;
    }
  }
  // The figures are printed for reference; only the two expectations below decide the test.
  std::printf(
      "tile contrast on the wells: set 1 weakest %.2f mean %.2f; set 2 weakest %.2f mean "
      "%.2f\n",
      weakest[0], mean[0], weakest[1], mean[1]);
  EXPECT_GE(weakest[1], weakest[0]);
  // Set 2's average may fall up to 5% short of set 1's.
  EXPECT_GE(mean[1], mean[0] * 0.95);
}

TEST(ArtworkLibrary, TheTwoGameOverLooksDiffer) {
  const platform::Vga one = shown(library::gameOverPicture(1), platform::kMode320x200x256, 1);
  const platform::Vga two = shown(library::gameOverPicture(2), platform::kMode320x200x256, 1);
  int different = 0;
  // Compares the two pictures pixel by pixel over the whole 320 x 200 page; more than 32000 of the
  // 64000 pixels must differ.
  for (int i = 0; i < 320 * 200; ++i) different += one.pagePixels(0)[i] != two.pagePixels(0)[i];
  EXPECT_GT(different, 320 * 200 / 2);
}

TEST(ArtworkLibrary, HighScoreRowsReadInColour0) {
  const platform::Vga vga = shown(library::kHighScoresPicture, platform::kMode320x200x256);
  const std::vector<uint8_t> dac(vga.dac().begin(), vga.dac().end());
  // Seven table rows, each with a name field (12 characters), a score field (6) and a level field
  // (2), all read against colour 0 with a stricter minimum of 35.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    const int y = highScoreRowBottomY(i);
    expectReadable(vga, dac, 0, kHighScoreNameX, y, 12, 35.0);
    expectReadable(vga, dac, 0, kHighScoreScoreX, y, 6, 35.0);
    expectReadable(vga, dac, 0, kHighScoreLevelX, y, 2, 35.0);
  }
}

TEST(ArtworkLibrary, MenuItemsKeepClearOfThePanelsRightEdge) {
  const platform::Vga vga = shown(library::kMenuPicture, platform::kMode320x200x256);
  const std::vector<uint8_t> dac(vga.dac().begin(), vga.dac().end());
  const mkres::Rect panel = mkres::kMenuPanel;
  // Eight columns inside the right bevel hold nothing but the dark panel.
  for (int y = panel.y0 + 2; y <= panel.y1 - 2; ++y) {
    for (int x = panel.x1 - 9; x <= panel.x1 - 2; ++x) {
      EXPECT_LT(luminance(dac, vga.pixel(0, x, y)), 20.0) << "(" << x << ", " << y << ")";
    }
  }
}

TEST(ArtworkLibrary, LevelPicturesAllDiffer) {
  std::set<std::vector<uint8_t>> pages;
  for (int level = 1; level <= 10; ++level) {
    const char* name = library::levelIntroPicture(level);
    const platform::Vga vga = shown(name, platform::kMode320x400x256);
    const auto page = vga.pagePixels(0);
    // The key is the page's pixels followed by the palette, so two levels with identical pixels
    // still differ if their palettes differ.
    std::vector<uint8_t> key(page.begin(), page.end());
    key.insert(key.end(), vga.dac().begin(), vga.dac().end());
    EXPECT_TRUE(pages.insert(key).second) << name;
  }
}

}  // namespace
