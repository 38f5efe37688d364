/*
 * Packs PCX files into a game library. runPack first refuses an output path that is one of the
 * inputs or is itself a PCX picture. It then checks each picture's name, its uniqueness, whether
 * the game uses it, and its contents, and reports every complaint on `err`. The library is built
 * in one piece and written whole only when no picture was refused, and, with --strict, no picture
 * of the game is missing. Exit code 2 means the library was not given first, 1 a refused picture
 * or a failed write, and 0 success.
 */
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "files/read_file.h"
#include "files/write_file.h"
#include "library/pcx_header.h"
#include "res/commands.h"
#include "res/game_pictures.h"
#include "res/library_file.h"
#include "res/pcx_rules.h"
#include "resfile/library_writer.h"

namespace restool {

namespace {

// Why `outputPath` must not become the library, or empty: an OUT forgotten on the command line
// makes the first picture the output, and packing would turn it into a library of the others.
std::string outputRefusal(const std::string& outputPath,
                          const std::vector<std::string>& picturePaths) {
  struct stat output {};
  // A path that cannot be stat'ed, as a library not yet made, has nothing to protect, so there is
  // no refusal.
  if (::stat(outputPath.c_str(), &output) != 0) return {};
  for (const std::string& path : picturePaths) {
    struct stat input {};
    // Device and inode together identify the file, so another spelling of the same path, or a hard
    // link to it, is caught too.
    if (::stat(path.c_str(), &input) == 0 && input.st_dev == output.st_dev &&
        input.st_ino == output.st_ino) {
      return outputPath + " is also one of the pictures to pack";
    }
  }
  std::string error;
  uint8_t start[3] = {};
  // Only three bytes are read: the manufacturer byte and, third, the encoding byte, which is 1 in
  // every picture checkPicture accepts.
  if (OpenFile file = files::openRegularStream(outputPath, error);
      file && std::fread(start, 1, sizeof start, file.get()) == sizeof start &&
      start[0] == library::kPcxManufacturer && start[2] == 1) {
    return outputPath + " is a PCX picture, not a library";
  }
  return {};
}

}  // namespace

int runPack(const std::string& outputPath, const std::vector<std::string>& picturePaths,
            std::ostream& err, bool strict) {
  if (const std::string refusal = outputRefusal(outputPath, picturePaths); !refusal.empty()) {
    err << "quiventa-res: " << refusal << ": nothing written; the library comes first: "
        << "quiventa-res pack [--strict] OUT.res IN.pcx...\n";
    return 2;
  }
  std::vector<resfile::LibraryEntry> entries;
  std::set<std::string> names;
  bool refused = false;
  // Every picture is checked, and every problem told, before anything is written.
  for (const std::string& path : picturePaths) {
    auto refuse = [&](const std::string& reason) {
      err << "quiventa-res: " << path << ": " << reason << '\n';
      refused = true;
    };
    // Only the file name, upper-cased, becomes the entry name, so pictures from different
    // directories, or differing only in case, collide below.
    const std::string name = resfile::upperCase(std::filesystem::path(path).filename().string());
    if (name.size() > resfile::kMaxEntryNameChars) {
      refuse("name too long: " + name + " has " + std::to_string(name.size()) +
             " characters; a library entry name holds at most 13");
      continue;
    }
    if (!names.insert(name).second) {
      refuse("a second picture named " + name + "; the game would only ever find the first");
      continue;
    }
    resfile::LibraryEntry entry;
    entry.name = name;
    std::string error;
    // The read error is printed as readWholeFile words it, not through refuse, which would prefix
    // the path.
    if (!readWholeFile(path, entry.data, error)) {
      err << "quiventa-res: " << error << '\n';
      refused = true;
      continue;
    }
    // A picture the game never asks for, or a misspelt one: a warning, or with --strict an error.
    if (!isGamePicture(name)) {
      const std::string never = "the game never shows a picture named " + name;
      if (strict) {
        refuse(never);
        continue;
      }
      err << "quiventa-res: " << path << ": warning: " << never << '\n';
    }
    const PictureCheck check = checkPicture(entry.data);
    if (!check.refusal.empty()) {
      refuse(check.refusal);
      continue;
    }
    if (!check.warning.empty())
      err << "quiventa-res: " << path << ": warning: " << check.warning << '\n';
    entries.push_back(std::move(entry));
  }
  // Names enter the set before their files are read, so a refused picture still counts as present
  // here; that only shapes this message, since any refusal stops the write.
  const std::vector<std::string> missing = missingGamePictures(names);
  if (!missing.empty()) {
    err << "quiventa-res: " << (strict ? "" : "warning: ") << outputPath << " would lack "
        << missing.size() << " of the game's pictures: " << listed(missing) << '\n';
    refused = refused || strict;
  }
  if (refused) {
    err << "quiventa-res: nothing written to " << outputPath << '\n';
    return 1;
  }
  std::string error;
  if (!files::writeFileWhole(outputPath, resfile::buildLibrary(entries), error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace restool
