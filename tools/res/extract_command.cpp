#include "files/write_file.h"
#include "library/library_lookup.h"
#include "res/commands.h"
#include "res/library_file.h"

namespace restool {

int runExtract(const std::string& libraryPath, const std::string& name,
               const std::string& outputPath, std::ostream& err) {
  std::string error;
  OpenFile file = openForReading(libraryPath, error);
  if (!file) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  library::FileSource source(file.get());
  // The game's own lookup: case ignored, the first of two equal names wins.
  library::FoundEntry entry;
  if (library::findEntry(source, name.c_str(), entry) != library::LookupResult::kFound) {
    err << "quiventa-res: " << libraryPath << " has no entry named " << name << '\n';
    return 1;
  }
  const std::vector<uint8_t> data = readBytes(source, entry.dataOffset, entry.header.length);
  if (data.size() != entry.header.length) {
    err << "quiventa-res: " << libraryPath << ": the data of " << name
        << " is cut short: " << data.size() << " of " << entry.header.length << " bytes\n";
    return 1;
  }
  if (!files::writeFileWhole(outputPath, data, error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace restool
