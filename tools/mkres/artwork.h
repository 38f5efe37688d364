#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkres/canvas.h"
#include "mkres/indexed_image.h"
#include "mkres/palette_builder.h"
#include "screens/play_layout.h"

// Every picture of the game's image library, drawn procedurally.
namespace mkres {

struct Picture {
  std::string name;  // as the game passes it; stored in upper case
  int16_t mode = 0;  // the video mode it is shown in
  IndexedImage image;
  Palette palette{};
};

// --- the play screen's palette, shared by the sprite sheet, the background and the game-over
// pictures (which are shown with the palette of the play screen)
namespace play {
inline constexpr uint8_t kBlack = 0;
inline constexpr Ramp kSteel{1, 16};
inline constexpr Ramp kBackdrop{17, 16};
inline constexpr uint8_t kWellInside = 33;
inline constexpr uint8_t kShelf = 34;
inline constexpr uint8_t kHazardRed = 35;
inline constexpr uint8_t kText = kInfoTextColour;  // the colour the game writes its texts in
inline constexpr uint8_t kHazardDark = 37;
inline constexpr uint8_t kHazardYellow = 38;
inline constexpr uint8_t kShelfLight = 39;
inline Ramp tileShades(int set, int tile) {
  return {40 + set * 64 + 8 * (tile - 1), 8};
}
inline constexpr Ramp kWarm{168, 32};
inline constexpr Ramp kCool{200, 32};
inline constexpr Ramp kGold{232, 16};
inline constexpr Ramp kPanel{248, 8};
}  // namespace play

// The main menu's panel, around the four items.
inline constexpr Rect kMenuPanel{44, 62, 275, 174};
// A help page's main panel and the footer under it.
inline constexpr Rect kHelpPanel{6, 26, 313, 170};
inline constexpr Rect kHelpFooter{6, 174, 313, 197};
// Where the columns of help page 1 start (keys, what they do, the controller's buttons), and the
// top of its first row under the headings; rows come every kHelpRowStep.
inline constexpr int kHelpKeyX = 14;
inline constexpr int kHelpActionX = 118;
inline constexpr int kHelpPadX = 256;
inline constexpr int kHelpFirstRowY = 45;
inline constexpr int kHelpRowStep = 12;

Palette playPalette();
// A 6x6 tile with its top-left at (x, y): set 0 raised glossy blocks, set 1 outlined gems.
void drawTile(IndexedImage& image, int x, int y, const Ramp& shades, int set);

Picture drawSprites();
Picture drawMainScreen();
Picture drawEndGame(int look);  // 1 or 2
Picture drawMenuScreen();
Picture drawHelpPage(int page);  // 1..3
Picture drawHighScoreScreen();
Picture drawLevelPicture(int level);  // 1..10
Picture drawMakerSplash();
Picture drawTitle();
Picture drawCredits();
Picture drawIcon();  // for desktops, not in the library

std::vector<Picture> drawAllPictures();
// The picture as a PCX file: four planes in the 16-colour mode, else one 8-bit plane.
std::vector<uint8_t> encodePicture(const Picture& picture);
// The whole library: every picture under its name in upper case, as type 1 entries.
std::vector<uint8_t> buildGameLibrary(const std::vector<Picture>& pictures);

}  // namespace mkres
