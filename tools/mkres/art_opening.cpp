#include <algorithm>
#include <cmath>
#include <string>

#include "library/picture_names.h"
#include "mkres/artwork.h"
#include "platform/pc/video_mode.h"

// The opening pictures: the maker's splash (640x480, 16 colours) and the title (320x400).
namespace mkres {

namespace {

const Rgb kHues[8] = {{63, 10, 10}, {63, 34, 4},  {60, 58, 8},  {12, 54, 12},
                      {8, 50, 60},  {14, 22, 63}, {42, 14, 62}, {62, 12, 44}};

// A bevelled block of any size: light rim top-left, dark rim bottom-right, a glint.
void bigTile(IndexedImage& image, Rect r, const Ramp& shades) {
  verticalGradient(image, r, shades, 0.75, 0.35);
  bevel(image, r, shades.at(7), shades.at(0), 1);
  bevel(image, {r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1}, shades.at(6), shades.at(2), 1);
  image.set(r.x0 + 2, r.y0 + 2, shades.at(7));
  image.set(r.x0 + 3, r.y0 + 2, shades.at(7));
}

}  // namespace

Picture drawMakerSplash() {
  // 0 black, 1..6 blues, 7..11 golds, 12 white, 13 steel, 14 cyan, 15 deep red.
  PaletteBuilder p;
  p.ramp(1, 6, {2, 3, 12}, {14, 26, 60});
  p.ramp3(7, 5, {30, 14, 0}, {58, 42, 6}, {63, 62, 40});
  p.set(12, {63, 63, 63});
  p.set(13, {34, 38, 46});
  p.set(14, {20, 56, 63});
  p.set(15, {40, 4, 8});
  Picture picture{library::kMakerSplashPicture, platform::kMode640x480x16,
                  IndexedImage(640, 480, 0), p.palette()};
  IndexedImage& image = picture.image;
  const Ramp blues{1, 6};
  // A glow behind the emblem, falling off to black at the edges.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const double d = std::hypot((x - 320) / 380.0, (y - 170) / 300.0);
      const double level = std::clamp(1.0 - d, 0.0, 1.0) * 0.85;
      image.set(x, y, level < 0.08 ? 0 : blues.dithered(level, x, y));
    }
  }
  // A floor grid running to the horizon.
  for (int y = 330; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) image.set(x, y, 0);
  }
  for (int k = 0; k < 12; ++k) {
    const int y = 330 + static_cast<int>(150.0 * (k * k) / 121.0);
    for (int x = 0; x < 640; ++x) image.set(x, y, k < 3 ? 2 : 3);
  }
  for (int k = -20; k <= 20; ++k) line(image, 320 + k * 8, 330, 320 + k * 64, 479, 3);
  for (int x = 0; x < 640; ++x) image.set(x, 330, 14);

  // The emblem: a diamond of gold rings around a dark core holding an M.
  const int cx = 320;
  const int cy = 150;
  for (int y = cy - 110; y <= cy + 110; ++y) {
    for (int x = cx - 130; x <= cx + 130; ++x) {
      const double d = std::abs(x - cx) / 130.0 + std::abs(y - cy) / 110.0;
      if (d > 1.0) continue;
      if (d > 0.9) {
        image.set(x, y, 0);
      } else if (d > 0.72) {
        const double level = (y - (cy - 110)) / 220.0;
        image.set(x, y, Ramp{7, 5}.dithered(1.0 - level, x, y));
      } else if (d > 0.66) {
        image.set(x, y, 0);
      } else {
        image.set(x, y, blues.dithered(0.3 + 0.5 * (1.0 - d), x, y));
      }
    }
  }
  BigTextStyle emblem;
  emblem.sx = 10;
  emblem.sy = 10;
  emblem.ramp = {7, 5};
  emblem.outline = 0;
  emblem.shadow = 0;
  drawBigTextCentred(image, cx, cy - 36, "M", emblem);

  BigTextStyle name;
  name.sx = 9;
  name.sy = 9;
  name.ramp = {7, 5};
  name.outline = 15;
  name.shadow = 0;
  drawBigTextCentred(image, 320, 284, "MIRANTEK", name);
  BigTextStyle small;
  small.sx = 3;
  small.sy = 3;
  small.ramp = {13, 2};
  small.shadow = 0;
  drawBigTextCentred(image, 320, 378, "SOFTWARE", small);
  drawText(image, centredX("presents", 320, 2), 430, "presents", 14, 2, 2);
  return picture;
}

Picture drawTitle() {
  // 0 black, 1..48 sky, 49..64 gold, 65..80 steel, 81..144 tiles, 145 white, 146 star, 147..162
  // well insides.
  PaletteBuilder p;
  const Ramp sky = p.ramp3(1, 48, {1, 0, 6}, {14, 4, 28}, {46, 14, 30});
  const Ramp gold = p.ramp3(49, 16, {26, 10, 0}, {60, 44, 6}, {63, 63, 46});
  const Ramp steel = p.ramp(65, 16, {4, 5, 10}, {58, 60, 63});
  for (int t = 1; t <= 8; ++t) {
    const Rgb h = kHues[t - 1];
    p.ramp3(81 + 8 * (t - 1), 8, {h.r / 4, h.g / 4, h.b / 4}, h,
            {h.r + (63 - h.r) * 7 / 10, h.g + (63 - h.g) * 7 / 10, h.b + (63 - h.b) * 7 / 10});
  }
  p.set(145, {63, 63, 63});
  p.set(146, {42, 46, 63});
  const Ramp inside = p.ramp(147, 16, {1, 1, 6}, {6, 5, 18});
  Picture picture{library::kTitlePicture, platform::kMode320x400x256, IndexedImage(320, 400, 0),
                  p.palette()};
  IndexedImage& image = picture.image;
  verticalGradient(image, {0, 0, 319, 399}, sky, 0.0, 1.0);
  Scatter scatter(7);
  for (int i = 0; i < 160; ++i) {
    const int x = scatter.below(320);
    const int y = scatter.below(220);
    image.set(x, y, i % 5 == 0 ? 145 : 146);
    if (i % 23 == 0) {
      image.set(x - 1, y, 146);
      image.set(x + 1, y, 146);
      image.set(x, y - 1, 146);
      image.set(x, y + 1, 146);
    }
  }

  // In this mode a pixel is about twice as wide as it is tall: letters are drawn twice as tall.
  BigTextStyle title;
  title.sx = 4;
  title.sy = 9;
  title.ramp = gold;
  title.outline = 0;
  title.shadow = sky.first + 4;
  drawBigTextCentred(image, 160, 40, "QUIVENTA", title);
  BigTextStyle sub;
  sub.sx = 1;
  sub.sy = 2;
  sub.ramp = steel;
  drawBigTextCentred(image, 160, 124, "A MIRANTEK GAME", sub);

  // Eight wells with their piles, standing along the bottom.
  Scatter piles(3);
  for (int w = 0; w < 8; ++w) {
    const int left = 8 + w * 39;
    const Rect well{left, 176, left + 32, 392};
    verticalGradient(image, well, inside, 0.2, 1.0);
    bevel(image, {left - 2, 172, left + 34, 395}, steel.at(13), steel.at(3), 2);
    // Settled blocks hang from the top; a piece rises from the bottom.
    const int settled = 2 + piles.below(6);
    for (int row = 0; row < settled; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (row == settled - 1 && piles.below(2) == 0) continue;
        const int tile = piles.below(8) + 1;
        bigTile(image,
                {left + 1 + column * 10, 177 + row * 18, left + 10 + column * 10, 194 + row * 18},
                Ramp{81 + 8 * (tile - 1), 8});
      }
    }
    const int tile = w + 1;
    const int baseRow = 9 + piles.below(2);
    const int pattern = piles.below(3);
    for (int k = 0; k < 3; ++k) {
      const int column = pattern == 0 ? k : (k == 2 ? 1 : k);
      const int row = pattern == 0 ? 0 : (k == 2 ? 1 : 0);
      bigTile(image,
              {left + 1 + column * 10, 177 + (baseRow + row) * 18, left + 10 + column * 10,
               194 + (baseRow + row) * 18},
              Ramp{81 + 8 * (tile - 1), 8});
    }
  }
  return picture;
}

}  // namespace mkres
