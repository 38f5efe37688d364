/*
 * Gathers the drawn pictures and packs them into the game's library. drawAllPictures fixes the
 * entry order, and buildGameLibrary keeps it, upper-cases each name and encodes each picture with
 * the PCX variant its video mode needs.
 */
#include "mkres/artwork.h"
#include "mkres/pcx_encoder.h"
#include "platform/pc/video_mode.h"
#include "resfile/library_writer.h"

namespace mkres {

std::vector<Picture> drawAllPictures() {
  std::vector<Picture> pictures;
  pictures.push_back(drawMakerSplash());
  pictures.push_back(drawTitle());
  pictures.push_back(drawCredits());
  pictures.push_back(drawMenuScreen());
  pictures.push_back(drawMainScreen());
  pictures.push_back(drawSprites());
  // Ten level pictures, then three help pages, numbered from 1 as the draw functions take them.
  for (int level = 1; level <= 10; ++level) pictures.push_back(drawLevelPicture(level));
  for (int page = 1; page <= 3; ++page) pictures.push_back(drawHelpPage(page));
  pictures.push_back(drawEndGame(1));
  pictures.push_back(drawEndGame(2));
  pictures.push_back(drawHighScoreScreen());
  return pictures;
}

std::vector<uint8_t> encodePicture(const Picture& picture) {
  // Only the 640x480 16-colour mode uses the planar encoder; every other mode gets the 8-bit one.
  return picture.mode == platform::kMode640x480x16 ? encodePcx16(picture.image, picture.palette)
                                                   : encodePcx256(picture.image, picture.palette);
}

std::vector<uint8_t> buildGameLibrary(const std::vector<Picture>& pictures) {
  std::vector<resfile::LibraryEntry> entries;
  for (const Picture& picture : pictures) {
    resfile::LibraryEntry entry;
    entry.name = resfile::upperCase(picture.name);
    entry.data = encodePicture(picture);
    entries.push_back(std::move(entry));
  }
  return resfile::buildLibrary(entries);
}

}  // namespace mkres
