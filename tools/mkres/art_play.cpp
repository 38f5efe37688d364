#include <algorithm>
#include <cmath>
#include <string>

#include "library/picture_names.h"
#include "mkres/artwork.h"
#include "platform/pc/video_mode.h"
#include "screens/play_layout.h"

// The play screen: the sprite sheet (tiles, markers, boxes), the background with its eight
// wells, and the two game-over pictures, all in one palette.
namespace mkres {

namespace {

const Rgb kTileHuesA[8] = {{63, 10, 10}, {63, 34, 4},  {60, 58, 8},  {12, 54, 12},
                           {8, 50, 60},  {14, 22, 63}, {42, 14, 62}, {62, 12, 44}};
// The second set: jewel colours of other hues, so the two sets never look alike.
const Rgb kTileHuesB[8] = {{58, 30, 44}, {52, 44, 20}, {34, 58, 40}, {24, 44, 58},
                           {48, 34, 60}, {60, 40, 22}, {30, 56, 56}, {54, 54, 54}};

Rgb scale(Rgb c, double f) {
  return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}
Rgb towardWhite(Rgb c, double f) {
  return {static_cast<int>(c.r + (63 - c.r) * f), static_cast<int>(c.g + (63 - c.g) * f),
          static_cast<int>(c.b + (63 - c.b) * f)};
}

// Shade levels 0 (darkest) .. 7 (lightest) of the two tile looks.
constexpr int kRaised[6][6] = {{6, 7, 7, 7, 7, 5}, {7, 7, 6, 6, 5, 3}, {7, 6, 5, 5, 4, 2},
                               {7, 6, 5, 4, 3, 2}, {6, 5, 4, 3, 3, 1}, {4, 3, 2, 2, 1, 0}};
constexpr int kGem[6][6] = {{0, 1, 1, 1, 1, 0}, {1, 4, 7, 6, 3, 1}, {1, 7, 6, 5, 3, 1},
                            {1, 6, 5, 4, 2, 1}, {1, 3, 3, 2, 2, 1}, {0, 1, 1, 1, 1, 0}};

// A box frame: steel bevel, a gradient face, a thin gold inner line.
void drawBoxFrame(IndexedImage& image, const SpriteImage& box, const Ramp& face) {
  static_assert(kBoxWidth == 138 && kBoxHeight == 55, "the frame is drawn for 138x55 boxes");
  const int x0 = box.x;
  const int y0 = box.topY();
  const Rect outer{x0, y0, x0 + kBoxWidth - 1, y0 + kBoxHeight - 1};
  fillRect(image, outer, play::kBlack);
  verticalGradient(image, {x0 + 3, y0 + 3, x0 + 134, y0 + 51}, face, 0.55, 0.1);
  bevel(image, outer, play::kSteel.at(15), play::kSteel.at(3), 1);
  bevel(image, {x0 + 1, y0 + 1, x0 + 136, y0 + 53}, play::kSteel.at(12), play::kSteel.at(5), 1);
  bevel(image, {x0 + 2, y0 + 2, x0 + 135, y0 + 52}, play::kSteel.at(9), play::kSteel.at(7), 1);
  frameRect(image, {x0 + 5, y0 + 5, x0 + 132, y0 + 49}, play::kGold.at(9));
}

BigTextStyle boxTitle(int sx, int sy) {
  BigTextStyle style;
  style.sx = sx;
  style.sy = sy;
  style.ramp = {play::kGold.first + 4, 12};
  style.outline = play::kBlack;
  style.shadow = play::kBlack;
  return style;
}

// The shelf under the wells (y 177..198) is shaded row by row, without dithering, so that the
// current-well marker can carry exactly the shelf behind it wherever it is put.
uint8_t shelfColour(int row) {
  static constexpr int kShades[22] = {1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5,
                                      5, 5, 5, 4, 4, 4, 3, 3, 2, 2, 1};
  return play::kPanel.at(kShades[std::clamp(row, 0, 21)]);
}

void drawCurrentWellMarker(IndexedImage& image, int x0, int y0) {
  for (int row = 0; row < 22; ++row) {
    for (int x = x0; x <= x0 + 34; ++x) image.set(x, y0 + row, shelfColour(row));
  }
  const double cx = x0 + 17.5;
  auto inArrow = [&](int x, int y) {
    const double dy = y - y0;
    const double dx = std::abs(x + 0.5 - cx);
    if (dy >= 2 && dy <= 11) return dx <= (dy - 1) * 1.45;  // the head
    if (dy > 11 && dy <= 19) return dx <= 5;                // the stem
    return false;
  };
  for (int y = y0; y <= y0 + 21; ++y) {
    for (int x = x0; x <= x0 + 34; ++x) {
      if (inArrow(x, y)) {
        const double level = 1.0 - static_cast<double>(y - y0 - 2) / 18.0;
        image.set(x, y, play::kGold.dithered(level, x, y));
      } else if (inArrow(x - 1, y) || inArrow(x + 1, y) || inArrow(x, y - 1) || inArrow(x, y + 1)) {
        image.set(x, y, play::kBlack);
      }
    }
  }
  // A bright edge on the head's left side catches the light.
  for (int dy = 3; dy <= 11; ++dy) {
    const int x = static_cast<int>(std::ceil(cx - (dy - 1) * 1.45 - 0.5));
    image.set(x, y0 + dy, play::kGold.at(15));
  }
}

void drawBlockedWellMarker(IndexedImage& image, int x0, int y0, int well) {
  const Rect area{x0, y0, x0 + 35, y0 + 18};
  // Hazard stripes under a steel rim.
  for (int y = area.y0; y <= area.y1; ++y) {
    for (int x = area.x0; x <= area.x1; ++x) {
      const bool stripe = ((x - x0) + (y - y0)) % 8 < 4;
      image.set(x, y, stripe ? play::kHazardYellow : play::kHazardDark);
    }
  }
  bevel(image, area, play::kSteel.at(14), play::kSteel.at(2), 1);
  // The well's number on a red plate in the middle.
  const Rect plate{x0 + 11, y0 + 4, x0 + 24, y0 + 14};
  fillRect(image, plate, play::kHazardRed);
  bevel(image, plate, play::kWarm.at(31), play::kWarm.at(6), 1);
  drawText(image, x0 + 13, y0 + 6, std::to_string(well), play::kBlack);
  drawText(image, x0 + 12, y0 + 5, std::to_string(well), play::kText);
}

}  // namespace

Palette playPalette() {
  PaletteBuilder p;
  p.set(play::kBlack, {0, 0, 0});
  p.ramp(play::kSteel.first, play::kSteel.count, {5, 6, 10}, {60, 62, 63});
  p.ramp3(play::kBackdrop.first, play::kBackdrop.count, {2, 2, 12}, {12, 6, 26}, {26, 10, 34});
  p.set(play::kWellInside, {2, 3, 9});
  p.set(play::kShelf, {9, 10, 18});
  p.set(play::kHazardRed, {50, 6, 6});
  p.set(play::kText, {63, 60, 24});
  p.set(play::kHazardDark, {8, 7, 6});
  p.set(play::kHazardYellow, {58, 46, 4});
  p.set(play::kShelfLight, {20, 22, 34});
  for (int t = 1; t <= 8; ++t) {
    const Rgb a = kTileHuesA[t - 1];
    const Ramp ra = play::tileShades(0, t);
    p.ramp3(ra.first, 8, scale(a, 0.28), a, towardWhite(a, 0.7));
    const Rgb b = kTileHuesB[t - 1];
    const Ramp rb = play::tileShades(1, t);
    p.ramp3(rb.first, 8, scale(b, 0.7), towardWhite(b, 0.3), towardWhite(b, 0.85));
  }
  p.ramp3(play::kWarm.first, play::kWarm.count, {4, 0, 2}, {46, 6, 4}, {63, 44, 10});
  p.ramp3(play::kCool.first, play::kCool.count, {0, 2, 8}, {6, 24, 44}, {40, 60, 63});
  p.ramp3(play::kGold.first, play::kGold.count, {24, 12, 0}, {58, 44, 8}, {63, 63, 44});
  p.ramp(play::kPanel.first, play::kPanel.count, {4, 4, 10}, {18, 18, 30});
  return p.palette();
}

void drawTile(IndexedImage& image, int x, int y, const Ramp& shades, int set) {
  const auto& pattern = set == 0 ? kRaised : kGem;
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) image.set(x + i, y + j, shades.at(pattern[j][i]));
  }
}

Picture drawSprites() {
  Picture picture{library::kSpritesPicture, platform::kMode320x200x256, IndexedImage(320, 200, 0),
                  playPalette()};
  IndexedImage& image = picture.image;
  for (int set = 0; set < 2; ++set) {
    for (int t = 1; t <= 8; ++t) {
      drawTile(image, tileSpriteX(t, 64 * set), kTileSpriteBottomY - kTileSize + 1,
               play::tileShades(set, t), set);
    }
  }
  drawCurrentWellMarker(image, kCurrentMarker.x, kCurrentMarker.topY());
  for (int well = 1; well <= 8; ++well) {
    const SpriteImage marker = blockedMarker(well);
    drawBlockedWellMarker(image, marker.x, marker.topY(), well);
  }

  // The texts are centred on a box's middle column, at heights from its top line.
  constexpr int kMiddle = kBoxWidth / 2;
  drawBoxFrame(image, kQuitBox, play::kWarm);
  {
    const int x = kQuitBox.x + kMiddle;
    const int y0 = kQuitBox.topY();
    drawBigTextCentred(image, x, y0 + 9, "Quit game?", boxTitle(1, 2));
    drawBigTextCentred(image, x, y0 + 29, "Y / N", boxTitle(2, 2));
  }
  drawBoxFrame(image, kLevelCompleteBox, play::kCool);
  {
    const int x = kLevelCompleteBox.x + kMiddle;
    const int y0 = kLevelCompleteBox.topY();
    drawBigTextCentred(image, x, y0 + 8, "LEVEL", boxTitle(2, 2));
    drawBigTextCentred(image, x, y0 + 26, "COMPLETE!", boxTitle(1, 2));
    drawText(image, centredX("+1000 BONUS", x), y0 + 43, "+1000 BONUS", play::kText);
  }
  drawBoxFrame(image, kGetReadyBox, play::kBackdrop);
  {
    const int x = kGetReadyBox.x + kMiddle;
    const int y0 = kGetReadyBox.topY();
    drawBigTextCentred(image, x, y0 + 8, "GET", boxTitle(1, 2));
    drawBigTextCentred(image, x, y0 + 27, "READY!", boxTitle(2, 2));
    // A row of the eight tiles along the bottom.
    for (int t = 1; t <= 8; ++t) {
      drawTile(image, kGetReadyBox.x + 37 + (t - 1) * 8, y0 + 46, play::tileShades(0, t), 0);
    }
  }
  return picture;
}

Picture drawMainScreen() {
  Picture picture{library::kPlayBackgroundPicture, platform::kMode320x200x256,
                  IndexedImage(320, 200, 0), playPalette()};
  IndexedImage& image = picture.image;
  verticalGradient(image, {0, 0, 319, 199}, play::kBackdrop, 0.0, 1.0);
  // A faint diagonal weave over the backdrop.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if ((x + 2 * y) % 11 == 0)
        image.set(x, y, play::kBackdrop.at(image.at(x, y) - play::kBackdrop.first + 2));
    }
  }

  // The title plate at the top left and the info bar where the wave and the score are written
  // (colour 36 on black, characters from x 113 and x 207, rows 4..11).
  fillRect(image, {2, 1, 103, 12}, play::kBlack);
  bevel(image, {2, 1, 103, 12}, play::kSteel.at(4), play::kSteel.at(12), 1);
  BigTextStyle logo;
  logo.sx = 1;
  logo.sy = 1;
  logo.ramp = {play::kGold.first + 3, 13};
  drawBigText(image, centredX("QUIVENTA", 53), 3, "QUIVENTA", logo);
  // The bar runs off the right edge: a long score may reach the last column.
  fillRect(image, {106, 1, 319, 12}, play::kBlack);
  bevel(image, {106, 1, 320, 12}, play::kSteel.at(4), play::kSteel.at(12), 1);

  // The next-piece tray: a raised rail with a sunken slot under every box (x 15+25(i-1) .. +17,
  // y 14..31); the rightmost slot, the next shape to come, gets gold sides. All that sets a slot
  // apart lies in rows 14..31, which game over blacks out: the rail's top and bottom rows stay
  // whole lines around the black band, not dashes.
  fillRect(image, {6, 13, 314, 32}, play::kSteel.at(6));
  bevel(image, {6, 13, 314, 32}, play::kSteel.at(11), play::kSteel.at(2), 1);
  for (int i = 1; i <= 12; ++i) {
    const int x = nextPieceX(i);
    fillRect(image, {x, 14, x + 17, 31}, play::kWellInside);
    const bool next = i == 12;
    for (int k = 14; k <= 31; ++k) {
      image.set(x - 1, k, next ? play::kGold.at(14) : play::kSteel.at(2));
      image.set(x + 18, k, next ? play::kGold.at(8) : play::kSteel.at(11));
    }
  }

  for (int w = 1; w <= 8; ++w) {
    const int left = wellLeftX(w);
    const int right = wellRightX(w);
    // The mouth above the well, where its blocked-well marker goes (y 33..51).
    verticalGradient(image, {left, 33, right, 51}, play::kPanel, 0.0, 0.7);
    // Faint arrows pointing down into the well: pieces settle from the top.
    for (int k = 0; k < 5; ++k) {
      image.set(left + 13 + k, 38 + k, play::kPanel.at(7));
      image.set(right - 13 - k, 38 + k, play::kPanel.at(7));
    }
    // The frame: steel posts one pixel wide beside the well, a two-pixel lintel above it and a
    // sill below; the well's inside is one dark colour.
    fillRect(image, {left - 1, 52, right + 1, 53}, play::kSteel.at(13));
    fillRect(image, {left - 1, 174, right + 1, 176}, play::kSteel.at(7));
    for (int x = left - 1; x <= right + 1; ++x) {
      image.set(x, 52, play::kSteel.at(15));
      image.set(x, 176, play::kSteel.at(3));
    }
    for (int y = 33; y <= 176; ++y) {
      image.set(left - 1, y, y >= 52 ? play::kSteel.at(12) : play::kSteel.at(9));
      image.set(right + 1, y, y >= 52 ? play::kSteel.at(5) : play::kSteel.at(4));
    }
    fillRect(image, {left, 54, right, 173}, play::kWellInside);
  }
  // The shelf for the current-well marker (y 177..198), in the colours behind the marker.
  for (int row = 0; row < 22; ++row) {
    for (int x = 0; x < 320; ++x) image.set(x, 177 + row, shelfColour(row));
  }
  for (int x = 0; x < 320; ++x) {
    image.set(x, 199, play::kShelfLight);
  }
  for (int w = 1; w <= 8; ++w) {
    // Small rivets between the wells on the shelf.
    const int x = wellRightX(w) + 2;
    if (w < 8) {
      image.set(x, 186, play::kSteel.at(12));
      image.set(x, 187, play::kSteel.at(4));
    }
  }
  return picture;
}

Picture drawEndGame(int look) {
  Picture picture{library::gameOverPicture(look), platform::kMode320x200x256,
                  IndexedImage(320, 200, 0), playPalette()};
  IndexedImage& image = picture.image;
  const Ramp& sky = look == 1 ? play::kWarm : play::kCool;
  verticalGradient(image, {0, 14, 319, 199}, sky, look == 1 ? 0.05 : 0.7, look == 1 ? 0.75 : 0.05);
  // The level and score texts go on the black band at the top (rows 4..11).
  fillRect(image, {0, 0, 319, 13}, play::kBlack);
  for (int x = 0; x < 320; ++x) image.set(x, 14, play::kGold.at(10));

  // Rays from behind the lettering, in the first look; rings in the second.
  const double cx = 160;
  const double cy = 100;
  for (int y = 15; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double angle = std::atan2((y - cy) * 1.2, x - cx);
      const double radius = std::hypot(x - cx, (y - cy) * 1.2);
      const bool mark =
          look == 1 ? std::fmod(angle + 3.2, 0.3927) < 0.13 : std::fmod(radius, 18.0) < 5.0;
      if (mark) {
        const int shade = image.at(x, y) - sky.first;
        image.set(x, y, sky.at(shade + (look == 1 ? 4 : -4)));
      }
    }
  }
  BigTextStyle style;
  style.sx = 6;
  style.sy = 6;
  style.ramp = look == 1 ? play::kGold : Ramp{play::kSteel.first + 4, 12};
  style.outline = look == 1 ? play::kBlack : play::kHazardRed;
  style.shadow = play::kBlack;
  style.invertRamp = look == 2;
  drawBigTextCentred(image, 160, 36, "GAME", style);
  drawBigTextCentred(image, 160, 100, "OVER", style);
  // A row of tiles along the bottom, like a well seen from the side.
  for (int i = 0; i < 40; ++i) {
    const int tile = (i * 5 + look) % 8 + 1;
    drawTile(image, i * 8 + 1, 186, play::tileShades(look - 1, tile), look - 1);
    if (i % 3 != look)
      drawTile(image, i * 8 + 1, 179, play::tileShades(look - 1, (tile + 3) % 8 + 1), look - 1);
  }
  return picture;
}

}  // namespace mkres
