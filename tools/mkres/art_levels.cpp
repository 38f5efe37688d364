/*
 * Paints the ten 320x400 level-intro pictures, one landscape per level, for a 256-colour mode.
 * drawLevelPicture picks a Theme by level and fills a palette whose slots are fixed by the ramp
 * and index constants below. It then paints the sky gradient, stars and sun, and calls drawGround
 * for the lower landscape. Last it draws the big "LEVEL", the number and the motto on its plate.
 * All drawing names palette slots, not colours, so the constants and the palette set-up must stay
 * in step.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "library/picture_names.h"
#include "mkres/artwork.h"
#include "platform/pc/video_mode.h"

// The ten level pictures (320x400): a landscape of its own for every level and its big number.
namespace mkres {

namespace {

// Selects the branch of drawGround that paints the landscape; hills, dunes, peaks and volcano
// share one branch of three ranges.
enum class Ground {
  kHills,
  kSea,
  kDunes,
  kPeaks,
  kIce,
  kCity,
  kVolcano,
  kCrystals,
  kPlanet,
  kRays
};

// Colour components in the table run from 0 to 63; sunX and sunY are pixel positions also used by
// the sea glitter and the kRays fan; stars is a count of dots; motto is printed on the bottom
// plate.
struct Theme {
  Rgb skyTop, skyMiddle, skyBottom;
  Rgb groundDark, groundLight;
  Rgb sun;
  double sunX, sunY, sunRadius;  // sunRadius 0: no sun
  int stars;
  Ground ground;
  const char* motto;
};

// Indexed by level minus one; levels outside 1 to 10 are clamped to the ends before lookup.
const Theme kThemes[10] = {
    {{4, 4, 20},
     {40, 18, 36},
     {63, 38, 20},
     {2, 10, 4},
     {16, 40, 12},
     {63, 56, 30},
     220,
     230,
     44,
     20,
     Ground::kHills,
     "First light"},
    {{10, 26, 50},
     {28, 44, 60},
     {50, 58, 63},
     {0, 8, 24},
     {10, 36, 54},
     {63, 63, 56},
     90,
     150,
     26,
     0,
     Ground::kSea,
     "Open water"},
    {{34, 16, 6},
     {60, 36, 10},
     {63, 54, 30},
     {30, 14, 4},
     {60, 40, 16},
     {63, 62, 48},
     160,
     120,
     34,
     0,
     Ground::kDunes,
     "The dunes"},
    {{2, 4, 14},
     {10, 18, 36},
     {30, 34, 52},
     {6, 8, 16},
     {46, 50, 60},
     {58, 60, 63},
     240,
     80,
     20,
     70,
     Ground::kPeaks,
     "High peaks"},
    {{0, 4, 8},
     {2, 24, 22},
     {8, 12, 30},
     {18, 28, 40},
     {52, 60, 63},
     {0, 0, 0},
     0,
     0,
     0,
     90,
     Ground::kIce,
     "Northern lights"},
    {{8, 2, 20},
     {36, 8, 34},
     {60, 24, 26},
     {2, 2, 6},
     {20, 14, 30},
     {63, 44, 24},
     160,
     240,
     50,
     30,
     Ground::kCity,
     "City at dusk"},
    {{6, 0, 0},
     {34, 6, 2},
     {58, 24, 4},
     {4, 2, 2},
     {24, 8, 4},
     {63, 40, 10},
     0,
     0,
     0,
     10,
     Ground::kVolcano,
     "Fire mountain"},
    {{2, 0, 10},
     {12, 2, 26},
     {24, 6, 40},
     {6, 2, 18},
     {40, 30, 63},
     {0, 0, 0},
     0,
     0,
     0,
     0,
     Ground::kCrystals,
     "Crystal caves"},
    {{0, 0, 2},
     {2, 2, 12},
     {8, 6, 22},
     {20, 10, 4},
     {60, 40, 20},
     {0, 0, 0},
     0,
     0,
     0,
     180,
     Ground::kPlanet,
     "Deep space"},
    {{20, 8, 0},
     {52, 34, 4},
     {63, 60, 36},
     {30, 18, 2},
     {63, 52, 18},
     {63, 63, 63},
     160,
     300,
     60,
     0,
     Ground::kRays,
     "The summit"},
};

// Palette places of every level picture.
constexpr Ramp kSky{1, 64};
// The ramps sit back to back with no overlap: sky 1-64, ground 65-96, sun 97-112, gold 113-128,
// then single entries 129-133, accent 134-149 and pale 150-157.
constexpr Ramp kGround{65, 32};
constexpr Ramp kSun{97, 16};
constexpr Ramp kGold{113, 16};
constexpr uint8_t kOutline = 129;
constexpr uint8_t kShadow = 130;
constexpr uint8_t kStar = 131;
constexpr uint8_t kWhite = 132;
constexpr uint8_t kWindow = 133;
constexpr Ramp kAccent{134, 16};
constexpr Ramp kPale{150, 8};

// Weights 0.5, 0.3 and 0.2 keep the sum within -1 to 1; at x = 0 it gives about 0.3*sin(1.3) +
// 0.2*sin(2.1), roughly 0.46.
double hills(double x, double a, double b, double c) {
  return std::sin(x * a) * 0.5 + std::sin(x * b + 1.3) * 0.3 + std::sin(x * c + 2.1) * 0.2;
}

void drawGround(IndexedImage& image, const Theme& theme, int level) {
  // Seeded with level * 97 (291 for level 3), a different seed from the one drawLevelPicture uses
  // for stars.
  Scatter scatter(static_cast<uint32_t>(level * 97));
  switch (theme.ground) {
    case Ground::kHills:
    case Ground::kDunes:
    case Ground::kPeaks:
    case Ground::kVolcano: {
      // Three ranges from far (lighter) to near (darker).
      for (int range = 0; range < 3; ++range) {
        // Far range has its base at 250, then 295 and 340; nearer ranges are painted later so they
        // cover the far ones.
        const double base = 250 + range * 45;
        for (int x = 0; x < 320; ++x) {
          double h;
          const double t = x / 320.0 * 6.283;
          if (theme.ground == Ground::kPeaks || theme.ground == Ground::kVolcano) {
            // A triangle wave with a period of 110 pixels, shifted 57 pixels per range; at x = 0
            // in range 0 it gives 55 * 1.6 = 88 before the ripple.
            h = std::abs(std::fmod(x + range * 57.0, 110.0) - 55.0) * (1.6 - range * 0.3) +
                hills(t, 3 + range, 7, 13) * 10;
          } else if (theme.ground == Ground::kDunes) {
            h = 30 + hills(t, 1.5 + range, 3.1, 5.3) * 25;
          } else {
            h = 40 + hills(t, 1 + range * 0.7, 2.3, 4.1) * 30;
          }
          if (theme.ground == Ground::kVolcano && range == 1) {
            // Raises the middle range into a cone peak at x = 170: height 110 there, 74 at x =
            // 200.
            h = std::max(h, 110.0 - std::abs(x - 170.0) * 1.2);
          }
          const int top = static_cast<int>(base - h);
          // The start row is clamped to 0 so a height above base cannot give a negative row.
          for (int y = std::max(top, 0); y < 400; ++y) {
            const double shade = 0.85 - range * 0.3 - (y - top) / 400.0;
            image.set(x, y, kGround.dithered(shade, x, y));
          }
          // Snow caps only on the far range: a peak of height 88 gets (88 - 50) / 2 = 19 white
          // rows.
          if (theme.ground == Ground::kPeaks && range == 0 && h > 50) {
            for (int y = top; y < top + (static_cast<int>(h) - 50) / 2; ++y)
              image.set(x, y, kWhite);
          }
        }
      }
      if (theme.ground == Ground::kVolcano) {
        // The cone itself, in front of the ranges, with a glowing crater.
        for (int y = 236; y < 400; ++y) {
          // Half-width is 16 at the crater row and grows by 0.95 per row, about 171 at the bottom
          // row.
          const double half = 16 + (y - 236) * 0.95;
          for (int x = static_cast<int>(170 - half); x <= 170 + half; ++x) {
            // side runs from 0 at the left edge to 1 at the right, so the left flank is shaded
            // lighter (0.55 against 0.15).
            const double side = (x - (170 - half)) / (2 * half);
            image.set(x, y, kGround.dithered(0.55 - side * 0.4 - (y - 236) / 500.0, x, y));
          }
        }
        for (int x = 155; x <= 185; ++x) {
          // Four crater rows use accent shades 13, 13, 14, 14.
          for (int y = 236; y < 240; ++y) image.set(x, y, kAccent.at(13 + (y - 236) / 2));
        }
        // Lava running down from the crater, and the glow above it.
        for (int i = 0; i < 6; ++i) {
          // Each stream starts near the crater centre and wanders sideways by a random step every
          // row; its shade falls one step per 12 rows, from 15 at row 242 to 2 at row 399.
          int x = 170 + scatter.below(9) - 4;
          for (int y = 242; y < 400; ++y) {
            x += scatter.below(3) - 1;
            image.set(x, y, kAccent.at(15 - (y - 242) / 12));
            image.set(x + 1, y, kAccent.at(12 - (y - 242) / 14));
          }
        }
        for (int i = 0; i < 140; ++i) {
          // Sparks lie within about 45 pixels of the crater centre, above row 240.
          const int x = 170 + static_cast<int>((scatter.unit() - 0.5) * 90);
          const int y = 240 - scatter.below(120);
          image.set(x, y, kAccent.at(8 + scatter.below(8)));
        }
      }
      break;
    }
    case Ground::kSea: {
      for (int y = 250; y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
          const double depth = (y - 250) / 150.0;
          // Two crossed sine products make a ripple of at most 0.12 on a shade that falls from 0.8
          // at the horizon to 0.2 at the bottom.
          const double wave = std::sin(x * 0.09 + y * 0.6) * std::sin(x * 0.031 - y * 0.2);
          image.set(x, y, kGround.dithered(0.8 - depth * 0.6 + wave * 0.12, x, y));
        }
      }
      // The sun's glitter on the water.
      for (int y = 252; y < 400; y += 3) {
        // The glitter column is centred on the sun and widens with distance: half-width 4 at row
        // 252, 28 at row 397.
        const int half = 4 + (y - 250) / 6;
        for (int x = static_cast<int>(theme.sunX) - half; x <= theme.sunX + half; ++x) {
          if (scatter.below(3) == 0) image.set(x, y, kSun.at(12 + scatter.below(4)));
        }
      }
      break;
    }
    case Ground::kIce: {
      // Curtains of light above a frozen plain: vertical streaks that fade downward.
      for (int x = 0; x < 320; ++x) {
        for (int band = 0; band < 3; ++band) {
          // Three bands whose tops wave 30 rows around rows 50, 95 and 140, each 90 rows tall.
          const double top = 50 + band * 45 + std::sin(x * 0.025 + band * 2.1) * 30;
          const double streak =
              0.55 + 0.45 * std::sin(x * 0.21 + band * 1.7 + std::sin(x * 0.05 + band) * 3);
          for (int y = static_cast<int>(top); y < top + 90; ++y) {
            const double fade = 1.0 - (y - top) / 90.0;
            const double level = std::pow(fade, 1.5) * streak;
            if (level > 0.1) {
              // A pixel not yet in the accent ramp takes the glow; one already in it keeps the
              // higher of the two slots, so overlapping bands do not darken each other.
              const int old = image.at(x, y);
              const uint8_t glow = kAccent.dithered(level, x, y);
              if (old < kAccent.first || glow > old) image.set(x, y, glow);
            }
          }
        }
      }
      // The frozen plain starts at row 290 and covers the lower ends of the curtains.
      for (int y = 290; y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
          image.set(x, y, kGround.dithered(0.9 - (y - 290) / 200.0, x, y));
        }
      }
      for (int i = 0; i < 30; ++i) {
        const int x = scatter.below(320);
        const int y = 300 + scatter.below(100);
        line(image, x, y, x + 10 + scatter.below(20), y + scatter.below(5), kGround.at(12));
      }
      break;
    }
    case Ground::kCity: {
      int x = 0;
      while (x < 320) {
        // Towers are laid left to right until x passes 320, so the last one may run past the edge;
        // each stops two columns short of the next tower's start.
        const int width = 18 + scatter.below(22);
        const int top = 200 + scatter.below(110);
        const Rect tower{x, top, x + width - 2, 399};
        fillRect(image, tower, kGround.at(4 + scatter.below(6)));
        // Windows on a grid 6 pixels across and 9 down; a random share of them stay dark.
        for (int wy = top + 6; wy < 396; wy += 9) {
          for (int wx = x + 3; wx < x + width - 5; wx += 6) {
            if (scatter.below(3) != 0) fillRect(image, {wx, wy, wx + 2, wy + 4}, kWindow);
          }
        }
        x += width;
      }
      break;
    }
    case Ground::kCrystals: {
      // Overwrites the whole picture, sky and stars included, with a dark gradient brightest at
      // row 200 (0.25) and near 0.03 at the top and bottom.
      for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 320; ++x)
          image.set(x, y, kSky.dithered(0.25 - std::abs(y - 200) / 900.0, x, y));
      }
      for (int i = 0; i < 26; ++i) {
        // Even crystals hang from the top, odd ones rise from the bottom; the half-width tapers
        // linearly from width at the base to 0 at the tip.
        const bool hanging = i % 2 == 0;
        const int cx = scatter.below(320);
        const int width = 8 + scatter.below(16);
        const int length = 50 + scatter.below(110);
        for (int k = 0; k < length; ++k) {
          const int half = width * (length - k) / length;
          const int y = hanging ? k : 399 - k;
          for (int dx = -half; dx <= half; ++dx) {
            // Left of the axis the shade fades from about 0.95 toward 0.35; the right side is flat
            // at 0.53.
            const double light = 0.35 + 0.6 * (dx < 0 ? 1.0 - double(-dx) / (half + 1) : 0.3);
            image.set(cx + dx, y, kGround.dithered(light, cx + dx, y));
          }
        }
      }
      break;
    }
    case Ground::kPlanet: {
      // Ellipse radii are 110 across and 180 down, so the planet runs past the bottom edge.
      const double cx = 230;
      const double cy = 300;
      for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
          const double dx = (x - cx) / 110.0;
          const double dy = (y - cy) / 180.0;
          const double d = dx * dx + dy * dy;
          if (d <= 1.0) {
            // Lit from the upper left, with faint horizontal bands from the sine of y.
            const double light = 0.15 + 0.8 * std::clamp(0.6 - dx * 0.5 - dy * 0.5, 0.0, 1.0) *
                                            (0.8 + 0.2 * std::sin(y * 0.15));
            image.set(x, y, kGround.dithered(light, x, y));
          }
        }
      }
      // A ring around it, in front of the planet only below its middle.
      for (double a = 0; a < 6.283; a += 0.002) {
        for (double r = 1.35; r < 1.7; r += 0.05) {
          const int x = static_cast<int>(cx + std::cos(a) * 110 * r);
          const int y = static_cast<int>(cy + std::sin(a) * 40 * r);
          const double dx = (x - cx) / 110.0;
          const double dy = (y - cy) / 180.0;
          // Ring points with a negative sine, the upper half on screen, are skipped where they
          // fall on the disc, so the planet hides the back of the ring.
          if (std::sin(a) < 0 && dx * dx + dy * dy <= 1.0) continue;
          image.set(x, y, kAccent.at(6 + static_cast<int>((r - 1.35) * 25)));
        }
      }
      break;
    }
    case Ground::kRays: {
      for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
          // Angle from the sun with y squeezed by 0.6; adding 6.3 keeps the fmod argument
          // positive, and 0.12 of every 0.3 radians becomes a ray.
          const double angle = std::atan2((y - theme.sunY) * 0.6, x - theme.sunX);
          if (std::fmod(angle + 6.3, 0.3) < 0.12) {
            // Lifts the pixel 10 steps up the sky ramp, capped at the ramp's last slot, 63.
            image.set(x, y, kSky.at(std::min(63, image.at(x, y) - kSky.first + 10)));
          }
        }
      }
      for (int x = 0; x < 320; ++x) {
        // Foreground hills rest at row 330, give or take 14 rows.
        const int top = 330 + static_cast<int>(hills(x / 50.0, 1, 2.2, 3.7) * 14);
        for (int y = top; y < 400; ++y)
          image.set(x, y, kGround.dithered(0.5 - (y - top) / 200.0, x, y));
      }
      break;
    }
  }
}

}  // namespace

Picture drawLevelPicture(int level) {
  // Only the theme lookup is clamped; the picture name and printed number use the level as given.
  const Theme& theme = kThemes[std::clamp(level, 1, 10) - 1];
  PaletteBuilder p;
  p.ramp3(kSky.first, kSky.count, theme.skyTop, theme.skyMiddle, theme.skyBottom);
  p.ramp(kGround.first, kGround.count, theme.groundDark, theme.groundLight);
  // The sun ramp runs from the horizon sky colour through the sun colour to white, so the faint
  // halo blends into the sky.
  p.ramp3(kSun.first, kSun.count, theme.skyBottom, theme.sun, {63, 63, 63});
  p.ramp3(kGold.first, kGold.count, {26, 10, 0}, {60, 44, 6}, {63, 63, 46});
  p.set(kOutline, {0, 0, 0});
  // Shadow is half the top sky colour.
  p.set(kShadow, {theme.skyTop.r / 2, theme.skyTop.g / 2, theme.skyTop.b / 2});
  p.set(kStar, {48, 50, 63});
  p.set(kWhite, {62, 63, 63});
  p.set(kWindow, {63, 54, 24});
  p.ramp(kPale.first, kPale.count, {24, 34, 46}, {63, 63, 63});
  const bool hot = theme.ground == Ground::kVolcano;
  const bool icy = theme.ground == Ground::kIce;
  // Accent ramp: reds for the volcano, greens for the aurora, violets otherwise for the planet
  // ring.
  p.ramp3(kAccent.first, kAccent.count,
          hot   ? Rgb{20, 0, 0}
          : icy ? Rgb{0, 10, 8}
                : Rgb{10, 6, 20},
          hot   ? Rgb{60, 20, 0}
          : icy ? Rgb{10, 60, 30}
                : Rgb{40, 30, 50},
          hot   ? Rgb{63, 60, 20}
          : icy ? Rgb{40, 63, 60}
                : Rgb{63, 60, 63});

  Picture picture{library::levelIntroPicture(level), platform::kMode320x400x256,
                  IndexedImage(320, 400, 0), p.palette()};
  IndexedImage& image = picture.image;
  // The gradient covers every pixel, replacing the zero fill.
  verticalGradient(image, {0, 0, 319, 399}, kSky, 0.0, 1.0);
  Scatter scatter(static_cast<uint32_t>(level));
  // Stars only in the upper 240 rows; every sixth one is white. The ground drawn later may cover
  // them.
  for (int i = 0; i < theme.stars; ++i) {
    image.set(scatter.below(320), scatter.below(240), i % 6 == 0 ? kWhite : kStar);
  }
  if (theme.sunRadius > 0) {
    // In this mode pixels are wide and short: a round sun is an upright ellipse.
    // Rings from a wide faint halo in to the bright disc.
    for (int ring = 0; ring < 16; ++ring) {
      // Radius falls from 1.6 to 1.0 times sunRadius over the 16 rings, each later ring drawn on
      // top. The first eight use sun shades 0 to 3 for the halo, the last eight shades 8 to 15.
      const double r = theme.sunRadius * (1.6 - ring * 0.04);
      disc(image, theme.sunX, theme.sunY, r, r * 1.7, ring < 8 ? kSun.at(ring / 2) : kSun.at(ring));
    }
  }
  drawGround(image, theme, level);

  BigTextStyle word;
  word.sx = 4;
  word.sy = 8;
  word.ramp = kGold;
  word.outline = kOutline;
  word.shadow = kShadow;
  drawBigTextCentred(image, 160, 24, "LEVEL", word);
  // The number copies the word's colours at three times its scale.
  BigTextStyle number = word;
  number.sx = 12;
  number.sy = 24;
  drawBigTextCentred(image, 160, 104, std::to_string(level), number);
  BigTextStyle motto;
  motto.sx = 2;
  motto.sy = 4;
  motto.ramp = kPale;
  motto.darkest = 0.1;
  motto.outline = kOutline;
  // The level's name on a dark plate near the bottom, readable over any landscape.
  const Rect plate{16, 346, 303, 387};
  fillRect(image, plate, kOutline);
  // Gold frame inset two pixels inside the plate.
  frameRect(image, {plate.x0 + 2, plate.y0 + 2, plate.x1 - 2, plate.y1 - 2}, kGold.at(9));
  drawBigTextCentred(image, 160, 352, theme.motto, motto);
  return picture;
}

}  // namespace mkres
