#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/standard_output.h"
#include "files/user_folders.h"
#include "files/write_file.h"
#include "mkres/artwork.h"
#include "mkres/fuzz_seeds.h"
#include "mkres/icon_sizes.h"
#include "mkres/pcx_encoder.h"
#include "mkres/preview.h"
#include "platform/video/frame.h"
#include "platform/video/png_file.h"
#include "resfile/library_writer.h"

// mkres OUTPUT.res [--png DIR]
// mkres --fuzz-seeds DIR
// Draws every picture of the game and writes the image library; with --png also each picture
// as a PNG, in its own palette, for review: 320-pixel-wide pictures are widened to 640 (and the
// 200-line ones made 400 tall) so that they look about as they do on a 4:3 screen; and a few
// screens put together from the library as the game shows them.
namespace {

// The picture in its own palette, every pixel repeated scaleX times across and scaleY down.
platform::Frame frameOf(const mkres::Picture& picture) {
  platform::Frame frame;
  frame.width = picture.image.width;
  frame.height = picture.image.height;
  frame.argb.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (std::size_t i = 0; i < frame.argb.size(); ++i) {
    const int index =
        picture.image.at(static_cast<int>(i % frame.width), static_cast<int>(i / frame.width));
    frame.argb[i] =
        0xFF000000u |
        (static_cast<uint32_t>(platform::dacTo8Bit(picture.palette[index * 3])) << 16) |
        (static_cast<uint32_t>(platform::dacTo8Bit(picture.palette[index * 3 + 1])) << 8) |
        platform::dacTo8Bit(picture.palette[index * 3 + 2]);
  }
  return frame;
}

bool writeImagePng(const mkres::Picture& picture, int scaleX, int scaleY, const std::string& path,
                   std::string& error) {
  platform::Frame enlarged;
  platform::enlargeFrame(frameOf(picture), scaleX, scaleY, enlarged);
  return platform::writePng(enlarged, path, error);
}

bool writePicturePng(const mkres::Picture& picture, const std::string& directory,
                     std::string& error) {
  return writeImagePng(picture, picture.image.width <= 320 ? 2 : 1,
                       picture.image.height <= 200 ? 2 : 1,
                       directory + "/" + resfile::upperCase(picture.name) + ".png", error);
}

void usage(std::FILE* to) {
  std::fputs(
      "usage: mkres OUTPUT.res [--png DIR]\n"
      "       mkres --fuzz-seeds DIR\n"
      "       mkres --icon OUTPUT.png [SIZE]\n"
      "       mkres --icons DIR\n"
      "Draws every picture of the game into the image library OUTPUT.res; with --png also\n"
      "each picture and a few screens put together from it, as PNG files in DIR; --icon\n"
      "draws the program's 64 x 64 icon for desktops, or SIZE x SIZE for a SIZE that is a\n"
      "multiple of 64 (192 and 512 for a web page's installers); --icons draws it at every\n"
      "hicolor size, as DIR/NxN/apps/quiventa.png for N from 16 to 256.\n",
      to);
}

// A file or directory argument never starts with '-': a mistyped option must not become a file.
bool isFileArgument(const std::string& argument) {
  return !argument.empty() && argument[0] != '-';
}

// A folder for the files asked for, made with its parents when missing.
bool makeFolder(const std::string& directory, std::string& error) {
  return files::makeFolders(directory, error);
}

// The status of a run that wrote files: 0 only when every file was written and standard output
// took all it was given.
int finish(bool written, const std::string& error) {
  if (!written) std::fprintf(stderr, "mkres: %s\n", error.c_str());
  const bool outputKept = files::finishStandardOutput("mkres");
  return written && outputKept ? 0 : 1;
}

int wrongCall(const std::string& argument) {
  if (!argument.empty())
    std::fprintf(stderr, "mkres: cannot use argument \"%s\"\n", argument.c_str());
  usage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    usage(stdout);
    return files::finishStandardOutput("mkres") ? 0 : 1;
  }
  std::string error;
  if (argc >= 2 && std::string(argv[1]) == "--icon") {
    if (argc < 3 || argc > 4 || !isFileArgument(argv[2]))
      return wrongCall(argc > 2 ? argv[2] : "--icon");
    int times = 1;
    if (argc == 4) {
      // Whole multiples of the 64 x 64 drawing keep its pixels square-edged.
      const std::string size = argv[3];
      const int value = std::atoi(size.c_str());
      if (size.find_first_not_of("0123456789") != std::string::npos || value < 64 || value > 1024 ||
          value % 64 != 0)
        return wrongCall(size);
      times = value / 64;
    }
    return finish(writeImagePng(mkres::drawIcon(), times, times, argv[2], error), error);
  }
  if (argc >= 2 && std::string(argv[1]) == "--icons") {
    if (argc != 3 || !isFileArgument(argv[2])) return wrongCall(argc > 2 ? argv[2] : "--icons");
    const platform::Frame icon = frameOf(mkres::drawIcon());
    for (int size : mkres::kIconSizes) {
      const std::string folder =
          std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      if (!makeFolder(folder, error) ||
          !platform::writePng(mkres::iconAtSize(icon, size), folder + "/quiventa.png", error)) {
        return finish(false, error);
      }
    }
    return finish(true, error);
  }
  if (argc >= 2 && std::string(argv[1]) == "--fuzz-seeds") {
    if (argc != 3 || !isFileArgument(argv[2]))
      return wrongCall(argc > 2 ? argv[2] : "--fuzz-seeds");
    return finish(makeFolder(argv[2], error) && mkres::writeFuzzSeeds(argv[2], error), error);
  }
  std::string output;
  std::string pngDirectory;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--png" && i + 1 < argc && pngDirectory.empty() &&
        isFileArgument(argv[i + 1])) {
      pngDirectory = argv[++i];
    } else if (output.empty() && isFileArgument(argument)) {
      output = argument;
    } else {
      return wrongCall(argument);
    }
  }
  if (output.empty()) return wrongCall("");
  // The folder first: nothing is written when the PNGs asked for could not be.
  if (!pngDirectory.empty() && !makeFolder(pngDirectory, error)) return finish(false, error);
  const std::vector<mkres::Picture> pictures = mkres::drawAllPictures();
  const std::vector<uint8_t> library = mkres::buildGameLibrary(pictures);
  if (!files::writeFileWhole(output, library, error)) return finish(false, error);
  if (!pngDirectory.empty()) {
    for (const mkres::Picture& picture : pictures) {
      if (!writePicturePng(picture, pngDirectory, error)) return finish(false, error);
    }
    if (!mkres::writePreviews(library, pngDirectory, error)) return finish(false, error);
  }
  return finish(true, error);
}
