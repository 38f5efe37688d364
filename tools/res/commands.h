#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The commands of quiventa-res. Each writes its normal output to `out` and its errors, one line
// each starting with "quiventa-res: ", to `err`, and returns the exit status: 0 done, 1 failed.
namespace restool {

// One line per entry: name, type, length and, for a PCX picture, its size, place, planes, bits
// per pixel, version and whether the 256-colour palette block is there; then a line naming the
// game's pictures the game cannot find in it, if any.
int runList(const std::string& libraryPath, std::ostream& out, std::ostream& err);

// The data bytes of the entry the game would find under `name`, unchanged, into `outputPath`.
int runExtract(const std::string& libraryPath, const std::string& name,
               const std::string& outputPath, std::ostream& err);

// A library of the given PCX files, each stored under its file name in upper case. Every picture
// is checked before anything is written; a failed pack leaves `outputPath` as it was. An output
// that is one of the pictures or an existing PCX picture is a wrong call: status 2. A name the
// game never shows and the game's pictures left out are warned about; `strict` makes them errors.
int runPack(const std::string& outputPath, const std::vector<std::string>& picturePaths,
            std::ostream& err, bool strict = false);

// Every entry the game can find, each into `directory` (made if need be) under its stored name.
int runExtractAll(const std::string& libraryPath, const std::string& directory, std::ostream& err);

struct ShowRequest {
  std::string libraryPath;
  std::string name;
  int16_t mode = 0;
  int16_t flags = 0;
  std::string pngPath;
  std::string rawPath;  // none when empty
};

// Sets the mode, shows the entry on page 0 with the game's own display, prints the display's
// result and writes the screen as PNG (and the page's indices and the DAC as raw bytes). 0 only
// when the result is 0.
int runShow(const ShowRequest& request, std::ostream& out, std::ostream& err);

}  // namespace restool
