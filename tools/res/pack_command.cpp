#include <filesystem>
#include <set>

#include "res/commands.h"
#include "res/game_pictures.h"
#include "res/library_file.h"
#include "res/pcx_rules.h"
#include "resfile/file_output.h"
#include "resfile/library_writer.h"

namespace restool {

int runPack(const std::string& outputPath, const std::vector<std::string>& picturePaths,
            std::ostream& err, bool strict) {
  std::vector<resfile::LibraryEntry> entries;
  std::set<std::string> names;
  bool refused = false;
  // Every picture is checked, and every problem told, before anything is written.
  for (const std::string& path : picturePaths) {
    auto refuse = [&](const std::string& reason) {
      err << "quiventa-res: " << path << ": " << reason << '\n';
      refused = true;
    };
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
  if (!resfile::writeFileWhole(outputPath, resfile::buildLibrary(entries), error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace restool
