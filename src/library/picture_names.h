#pragma once

#include <array>
#include <cstddef>

// The 22 pictures of the game's image library, by the names the game asks for them. Names are
// matched without regard to case; the library stores them in upper case, in the order of
// kAllPictures.
namespace library {

inline constexpr const char* kMakerSplashPicture = "MIRANTEK.PCX";  // 640x480x16
inline constexpr const char* kTitlePicture = "VENKO.PCX";           // 320x400x256
inline constexpr const char* kCreditsPicture = "NAMES.PCX";
inline constexpr const char* kMenuPicture = "menuscrn.pcx";
inline constexpr const char* kPlayBackgroundPicture = "mainscrn.pcx";
inline constexpr const char* kSpritesPicture = "sprites.pcx";
inline constexpr std::array<const char*, 10> kLevelIntroPictures = {  // 320x400x256
    "LEVEL01.PCX", "LEVEL02.PCX", "LEVEL03.PCX", "LEVEL04.PCX", "LEVEL05.PCX",
    "LEVEL06.PCX", "LEVEL07.PCX", "LEVEL08.PCX", "LEVEL09.PCX", "LEVEL10.PCX"};
inline constexpr std::array<const char*, 3> kHelpPictures = {"HELP1.PCX", "HELP2.PCX", "HELP3.PCX"};
// Flashed at game over, in the play screen's palette.
inline constexpr std::array<const char*, 2> kGameOverPictures = {"endgame1.pcx", "endgame2.pcx"};
inline constexpr const char* kHighScoresPicture = "highscrn.pcx";

// Level `level`'s (1..10) intro, help page `page` (1..3), game-over look `look` (1..2).
constexpr const char* levelIntroPicture(int level) {
  return kLevelIntroPictures[static_cast<std::size_t>(level - 1)];
}
constexpr const char* helpPicture(int page) {
  return kHelpPictures[static_cast<std::size_t>(page - 1)];
}
constexpr const char* gameOverPicture(int look) {
  return kGameOverPictures[static_cast<std::size_t>(look - 1)];
}

inline constexpr std::array<const char*, 22> kAllPictures = {
    kMakerSplashPicture,    kTitlePicture,        kCreditsPicture,      kMenuPicture,
    kPlayBackgroundPicture, kSpritesPicture,      levelIntroPicture(1), levelIntroPicture(2),
    levelIntroPicture(3),   levelIntroPicture(4), levelIntroPicture(5), levelIntroPicture(6),
    levelIntroPicture(7),   levelIntroPicture(8), levelIntroPicture(9), levelIntroPicture(10),
    helpPicture(1),         helpPicture(2),       helpPicture(3),       gameOverPicture(1),
    gameOverPicture(2),     kHighScoresPicture};

}  // namespace library
