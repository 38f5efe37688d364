/*
 * Builds the 320x200 menu, help, high-score and credits pictures as indexed images, each with the
 * palette it is drawn in. A Look pairs a palette with the indices to draw in: screenLook takes
 * them from the palette built here, and playLook takes them from the play palette, which only the
 * help pages use. Each draw function starts from screenPicture, which paints a backdrop gradient
 * with scattered stars from a fixed seed. Panels, key caps, tile stacks and text are then layered
 * on top, so anything drawn later overwrites what lies under it.
 */
#include <string>
#include <vector>

#include "library/picture_names.h"
#include "mkres/artwork.h"
#include "platform/pc/video_mode.h"
#include "screens/high_score_layout.h"

// The 320x200 screens around the game: main menu, help pages, high-score backdrop and credits.
// They share one palette and one look: a deep starry backdrop, steel panels, gold lettering.
namespace mkres {

namespace {

namespace screen {
// Index layout of screenPalette: 0 black, 1..16 steel, 17..48 backdrop, 49..64 gold, 65..80 cyan,
// 81..88 panel, 96..159 the eight tile ramps, then single colours 160..166. A Ramp is {first
// index, count}.
constexpr uint8_t kBlack = 0;
constexpr Ramp kSteel{1, 16};
constexpr Ramp kBackdrop{17, 32};
constexpr Ramp kGold{49, 16};
constexpr Ramp kCyan{65, 16};
constexpr Ramp kPanel{81, 8};
// Tile 1..8 gets eight indices from 96 + 8(tile-1): tile 1 is 96..103 and tile 8 is 152..159.
inline Ramp tileShades(int tile) {
  return {96 + 8 * (tile - 1), 8};
}
constexpr uint8_t kWhite = 160;
constexpr uint8_t kLightText = 161;
constexpr uint8_t kRowLight = 162;  // under the high-score rows, where colour 0 is written
constexpr uint8_t kRowLighter = 163;
constexpr uint8_t kRowEdge = 164;
constexpr uint8_t kKeyText = 165;
constexpr uint8_t kStar = 166;
}  // namespace screen

// Each hue is the middle stop of its tile's three-stop ramp in screenPalette.
const Rgb kHues[8] = {{63, 10, 10}, {63, 34, 4},  {60, 58, 8},  {12, 54, 12},
                      {8, 50, 60},  {14, 22, 63}, {42, 14, 62}, {62, 12, 44}};

// Channels run 0..63, and every ramp is written into the index range its screen:: constant names.
// A later set on a shared index would overwrite an earlier one.
Palette screenPalette() {
  PaletteBuilder p;
  p.set(screen::kBlack, {0, 0, 0});
  p.ramp(screen::kSteel.first, screen::kSteel.count, {5, 6, 10}, {60, 62, 63});
  p.ramp3(screen::kBackdrop.first, screen::kBackdrop.count, {1, 1, 8}, {8, 4, 24}, {28, 8, 32});
  p.ramp3(screen::kGold.first, screen::kGold.count, {24, 12, 0}, {58, 44, 8}, {63, 63, 44});
  p.ramp3(screen::kCyan.first, screen::kCyan.count, {0, 8, 16}, {8, 40, 54}, {48, 63, 63});
  p.ramp(screen::kPanel.first, screen::kPanel.count, {3, 3, 9}, {14, 14, 26});
  for (int t = 1; t <= 8; ++t) {
    const Rgb h = kHues[t - 1];
    // Each ramp runs from a quarter of the hue, through the hue itself, to 70% of the way to
    // white. For {63,10,10} that gives {15,2,2}, {63,10,10} and {63,47,47}, since 10+53*7/10 = 47
    // in integer arithmetic.
    p.ramp3(screen::tileShades(t).first, 8, {h.r / 4, h.g / 4, h.b / 4}, h,
            {h.r + (63 - h.r) * 7 / 10, h.g + (63 - h.g) * 7 / 10, h.b + (63 - h.b) * 7 / 10});
  }
  p.set(screen::kWhite, {63, 63, 63});
  p.set(screen::kLightText, {46, 50, 58});
  p.set(screen::kRowLight, {54, 56, 62});
  p.set(screen::kRowLighter, {60, 61, 63});
  p.set(screen::kRowEdge, {36, 38, 50});
  p.set(screen::kKeyText, {8, 10, 24});
  p.set(screen::kStar, {40, 44, 63});
  return p.palette();
}

// The colours the screens are drawn in. The menu, the high scores and the credits have a
// palette of their own; the help pages are drawn in the play screen's, since help shown during
// play leaves its palette in force when play goes on.
struct Look {
  Palette palette;
  uint8_t black;
  Ramp steel;
  Ramp backdrop;
  Ramp gold;
  Ramp cyan;  // 16 colours
  Ramp panel;
  uint8_t white;
  uint8_t lightText;
  uint8_t star;
};

Look screenLook() {
  // Aggregate initialisation, so the values must follow Look's field order.
  return {screenPalette(), screen::kBlack, screen::kSteel, screen::kBackdrop,  screen::kGold,
          screen::kCyan,   screen::kPanel, screen::kWhite, screen::kLightText, screen::kStar};
}

Look playLook() {
  // Cyan in this look is the upper half of the play palette's cool ramp. The help pages read
  // look.cyan up to at(14), so that half needs at least 15 colours.
  const Ramp lightCool{play::kCool.first + play::kCool.count / 2, play::kCool.count / 2};
  // White and light text come from the play steel ramp, and the star colour from the light cool
  // half, because the play palette has no separate entries for them.
  return {playPalette(), play::kBlack, play::kSteel,        play::kBackdrop,     play::kGold,
          lightCool,     play::kPanel, play::kSteel.at(15), play::kSteel.at(11), lightCool.at(12)};
}

// The default argument is evaluated on every call, so each call without a look builds the screen
// palette anew. The shadow uses the backdrop ramp's first index, its darkest stop.
BigTextStyle goldTitle(int sx, int sy, const Look& look = screenLook()) {
  BigTextStyle style;
  style.sx = sx;
  style.sy = sy;
  style.ramp = look.gold;
  style.outline = look.black;
  style.shadow = look.backdrop.first;
  return style;
}

void starryBackdrop(IndexedImage& image, uint32_t seed, const Look& look) {
  // Backdrop shading runs from the ramp's start at the top to its end at the bottom.
  verticalGradient(image, {0, 0, image.width - 1, image.height - 1}, look.backdrop, 0.0, 1.0);
  Scatter scatter(seed);
  for (int i = 0; i < 90; ++i) {
    // Stars stay in the top two-thirds (y below 133 at height 200). Every seventh star, 13 of the
    // 90, is white.
    const int x = scatter.below(image.width);
    const int y = scatter.below(image.height * 2 / 3);
    image.set(x, y, i % 7 == 0 ? look.white : look.star);
  }
}

// A sunken steel panel with a dark inside.
void panel(IndexedImage& image, Rect rect, const Look& look = screenLook()) {
  // The inner bevel puts dark on the top-left and light on the bottom-right, so the panel looks
  // sunken. The outer ring is drawn one pixel outside rect and reverses the order, which gives a
  // raised rim. Rect therefore needs a pixel of room on every side.
  verticalGradient(image, rect, look.panel, 0.1, 0.6);
  bevel(image, rect, look.steel.at(3), look.steel.at(13), 1);
  bevel(image, {rect.x0 - 1, rect.y0 - 1, rect.x1 + 1, rect.y1 + 1}, look.steel.at(12),
        look.steel.at(2), 1);
}

// A keyboard key cap with its label.
void keyCap(IndexedImage& image, int x, int y, int width, const std::string& label) {
  // Caps are 16 pixels tall, lighter at the top, with a raised double bevel. The label sits 4
  // pixels down, centred on the cap's width.
  const Rect cap{x, y, x + width - 1, y + 15};
  verticalGradient(image, cap, screen::kSteel, 0.95, 0.6);
  bevel(image, cap, screen::kWhite, screen::kSteel.at(4), 1);
  bevel(image, {x + 1, y + 1, x + width - 2, y + 14}, screen::kSteel.at(14), screen::kSteel.at(7),
        1);
  drawText(image, centredX(label, x + width / 2), y + 4, label, screen::kKeyText);
}

// A little stack of tiles, as decoration down the side of a screen.
void tileColumn(IndexedImage& image, int x, int yTop, int yBottom, int seed) {
  Scatter scatter(static_cast<uint32_t>(seed));
  // Slots run upward from yBottom-7 in 7-pixel steps, which leaves a one-pixel gap between 6-pixel
  // tiles. For yTop 60 and yBottom 192 that is 18 slots, from 185 to 66.
  for (int y = yBottom - 7; y >= yTop; y -= 7) {
    // About one slot in five stays empty. The skip check draws from the scatter before the tile
    // and look draws, so changing this order changes every later tile.
    if (scatter.below(5) == 0) continue;
    const int tile = scatter.below(8) + 1;
    // About a third of the tiles use the gem look (set 1), the rest the raised one.
    drawTile(image, x, y, screen::tileShades(tile), scatter.below(3) == 0 ? 1 : 0);
  }
}

Picture screenPicture(const char* name, uint32_t seed, const Look& look = screenLook()) {
  Picture picture{name, platform::kMode320x200x256, IndexedImage(320, 200, 0), look.palette};
  starryBackdrop(picture.image, seed, look);
  return picture;
}

// Each line of text in a help page's panels keeps a clear row of the panel's face between it
// and the frame.
void helpFooter(IndexedImage& image, const Look& look) {
  panel(image, kHelpFooter, look);
  const std::string previous = "Up or Page Up: previous page";
  const std::string next = "Down or Page Down: next   Esc: leave";
  drawText(image, centredX(previous, 160), kHelpFooter.y0 + 3, previous, look.lightText);
  drawText(image, centredX(next, 160), kHelpFooter.y0 + 13, next, look.lightText);
}

void helpHeader(IndexedImage& image, const std::string& title, int page, const Look& look) {
  drawBigText(image, 10, 4, title, goldTitle(2, 2, look));
  // The page count is fixed at three. The number is right-aligned so that it ends just before x
  // 309.
  const std::string number = std::to_string(page) + "/3";
  drawText(image, 310 - textWidth(number) - 1, 10, number, look.cyan.at(14));
}

}  // namespace

Picture drawMenuScreen() {
  Picture picture = screenPicture(library::kMenuPicture, 11);
  IndexedImage& image = picture.image;
  // Two columns on each side, 8 pixels apart, each with its own seed and top.
  tileColumn(image, 8, 60, 192, 1);
  tileColumn(image, 16, 90, 192, 2);
  tileColumn(image, 298, 70, 192, 3);
  tileColumn(image, 306, 110, 192, 4);
  drawBigTextCentred(image, 160, 8, "QUIVENTA", goldTitle(4, 4));
  const std::string subtitle = "the puzzle of the eight wells";
  // A black copy one pixel right and down, drawn first, forms a drop shadow under the cyan text.
  drawText(image, centredX(subtitle, 160) + 1, 47, subtitle, screen::kBlack);
  drawText(image, centredX(subtitle, 160), 46, subtitle, screen::kCyan.at(13));

  // Wide enough that the longest item, "View the high scores", keeps a margin from the edge.
  panel(image, {kMenuPanel.x0, kMenuPanel.y0, kMenuPanel.x1, kMenuPanel.y1});
  struct Item {
    const char* key;
    int keyWidth;
    const char* action;
  };
  const Item items[] = {{"S", 18, "Start a new game"},
                        {"V", 18, "View the high scores"},
                        {"F1", 22, "Help and rules"},
                        {"Q", 18, "Quit"}};
  int y = 70;
  for (const Item& item : items) {
    // Caps are right-aligned: 62 + (22 - width) makes every cap end at x 83, so the 18-wide ones
    // start at 66 and F1 starts at 62.
    keyCap(image, 62 + (22 - item.keyWidth), y, item.keyWidth, item.key);
    drawText(image, 96, y + 4, item.action, screen::kWhite);
    // Items sit at y 70, 96, 122 and 148.
    y += 26;
  }
  const std::string footer = "(C) MIRANTEK - PRESS A KEY";
  drawText(image, centredX(footer, 160), 185, footer, screen::kCyan.at(11));
  return picture;
}

Picture drawHelpPage(int page) {
  // Help is drawn in the play palette, as the Look comment explains.
  const Look look = playLook();
  Picture picture =
      screenPicture(library::helpPicture(page), static_cast<uint32_t>(20 + page), look);
  IndexedImage& image = picture.image;
  panel(image, kHelpPanel, look);
  helpFooter(image, look);
  if (page == 1) {
    helpHeader(image, "CONTROLS", 1, look);
    // Each key, what it does, and the game controller's button for it, under their headings;
    // the columns keep at least a character's width apart.
    struct Row {
      const char* key;
      const char* action;
      const char* pad;
    };
    const Row rows[] = {{"F1", "help pages", "Guide"},
                        {"R", "switch tile look", "LT"},
                        {"Z / X", "well left/right", "LB/RB"},
                        {"8 or Up", "hurry one row up", "Up"},
                        {"4 or Left", "move left", "Left"},
                        {"6 or Right", "move right", "Right"},
                        {"5, 2 or Down", "turn a quarter", "B, Dn"},
                        {"Space", "send to the top", "A"},
                        {"T", "sound on / off", "RT"},
                        {"Esc", "quit the game", "Back"}};
    drawText(image, kHelpKeyX, 31, "KEY", look.cyan.at(14));
    drawText(image, kHelpActionX, 31, "DOES", look.cyan.at(14));
    drawText(image, kHelpPadX, 31, "PAD", look.cyan.at(14));
    // A gold rule under the headings, 6 pixels in from each side of the panel.
    for (int x = kHelpPanel.x0 + 6; x <= kHelpPanel.x1 - 6; ++x) image.set(x, 41, look.gold.at(7));
    int y = kHelpFirstRowY;
    for (const Row& row : rows) {
      drawText(image, kHelpKeyX, y, row.key, look.gold.at(13));
      drawText(image, kHelpActionX, y, row.action, look.white);
      drawText(image, kHelpPadX, y, row.pad, look.cyan.at(13));
      y += kHelpRowStep;
    }
  } else if (page == 2) {
    helpHeader(image, "THE RULES", 2, look);
    const char* lines[] = {"Pieces rise from the bottom of",    "eight wells and settle from the",
                           "top down. Z and X pick the well",   "your keys act on: the arrow under",
                           "the wells shows which one.",        "",
                           "A row of six filled cells clears.", "A well whose entry is covered is",
                           "blocked and gets no more pieces.",  "",
                           "The game ends when all eight",      "wells are blocked, or you quit."};
    // Lines are 11 pixels apart from y 32. An empty string leaves a blank line as a paragraph gap.
    int y = 32;
    for (const char* text : lines) {
      drawText(image, 18, y, text, look.white);
      y += 11;
    }
  } else {
    helpHeader(image, "SCORING", 3, look);
    const std::pair<const char*, const char*> rows[] = {{"Start of a game", "20"},
                                                        {"Each spawn attempt", "30 x level"},
                                                        {"Each full row", "100 x level"},
                                                        {"Each level done", "1000"}};
    int y = 34;
    for (const auto& [what, points] : rows) {
      drawText(image, 18, y, what, look.white);
      // The dotted leader assumes 8-pixel characters and starts 4 pixels after the text. For "Each
      // full row" (13 characters) the dots fall at x 126, 130 ... 198, at the text's sixth row.
      for (int x = 18 + 8 * static_cast<int>(std::string(what).size()) + 4; x < 200; x += 4) {
        image.set(x, y + 6, look.steel.at(8));
      }
      drawText(image, 206, y, points, look.gold.at(14));
      y += 14;
    }
    const char* notes[] = {
        "Every spawn attempt scores, also one", "that places nothing because no",
        "well is free. Ten waves of ten",       "attempts make a level, and every",
        "level is faster than the last.",       "Pad: Start plays, L3 table, R3 quits",
        "Pad Y / X: yes / no to quitting"};
    // The notes start below the four score rows (y 34..76) and are spaced 10 apart.
    y = 92;
    for (const char* text : notes) {
      drawText(image, 18, y, text, look.cyan.at(13));
      y += 10;
    }
  }
  return picture;
}

Picture drawHighScoreScreen() {
  Picture picture = screenPicture(library::kHighScoresPicture, 31);
  IndexedImage& image = picture.image;
  drawBigTextCentred(image, 160, 12, "HIGH SCORES", goldTitle(3, 4));
  const std::string subtitle = "the best of this session";
  drawText(image, centredX(subtitle, 160) + 1, 53, subtitle, screen::kBlack);
  drawText(image, centredX(subtitle, 160), 52, subtitle, screen::kCyan.at(13));

  // Column headings over the names, the scores and the levels; the five letters of LEVEL start
  // one character before the level's two digits.
  panel(image, {8, 72, 311, 192});
  drawText(image, kHighScoreNameX, 86, "NAME", screen::kGold.at(13));
  drawText(image, kHighScoreScoreX, 86, "SCORE", screen::kGold.at(13));
  // Starting 8 pixels left places LEVEL one character before the level's digits.
  drawText(image, kHighScoreLevelX - 8, 86, "LEVEL", screen::kGold.at(13));
  for (int x = 30; x <= 305; ++x) image.set(x, 97, screen::kGold.at(7));
  // Seven light rows: row i's text covers the eight lines up to its bottom line; the band leaves
  // one pixel above and below.
  for (int i = 0; i < 7; ++i) {
    // Text on row i covers base-7..base. The band spans base-8..base+1, and its bottom line is
    // redrawn in the edge colour. Even rows use the lighter shade.
    const int base = highScoreRowBottomY(i);
    const Rect band{30, base - 8, 305, base + 1};
    fillRect(image, band, i % 2 == 0 ? screen::kRowLighter : screen::kRowLight);
    for (int x = band.x0; x <= band.x1; ++x) image.set(x, band.y1, screen::kRowEdge);
    const std::string rank = std::to_string(i + 1);
    // The rank numbers 1..7 sit left of the band, on the same baseline as the row's text.
    drawText(image, 14, base - 7, rank, screen::kGold.at(14));
  }
  return picture;
}

Picture drawCredits() {
  Picture picture = screenPicture(library::kCreditsPicture, 41);
  IndexedImage& image = picture.image;
  drawBigTextCentred(image, 160, 10, "QUIVENTA", goldTitle(3, 3));
  const std::string subtitle = "a Mirantek game";
  drawText(image, centredX(subtitle, 160) + 1, 41, subtitle, screen::kBlack);
  drawText(image, centredX(subtitle, 160), 40, subtitle, screen::kCyan.at(13));
  panel(image, {40, 58, 279, 180});
  const std::pair<const char*, const char*> credits[] = {{"Game design", "Mirantek"},
                                                         {"Programming", "Mirantek"},
                                                         {"Artwork", "Mirantek"},
                                                         {"Sound", "Mirantek"},
                                                         {"Port to today", "the Quiventa crew"}};
  // Each credit takes 22 pixels, a role and then the name 10 pixels below. The fifth starts at y
  // 156.
  int y = 68;
  for (const auto& [role, who] : credits) {
    drawText(image, centredX(role, 160), y, role, screen::kGold.at(12));
    drawText(image, centredX(who, 160), y + 10, who, screen::kWhite);
    y += 22;
  }
  for (int t = 1; t <= 8; ++t) {
    // Eight tiles from x 128 to 189 at 8-pixel steps, alternating gem (odd t) and raised (even t)
    // looks.
    drawTile(image, 160 - 32 + (t - 1) * 8, 188, screen::tileShades(t), t % 2);
  }
  return picture;
}

}  // namespace mkres
