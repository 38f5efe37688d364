/*
 * Takes entries' data out of an image library: one entry found by the game's own name lookup, or
 * every entry found by walking the headers from the start of the file. Both open the library with
 * openForReading, read an entry's bytes with readBytes and write each output whole with
 * writeFileWhole. A data block shorter than its header's length stops either command with status
 * 1. The walk for all entries skips a repeated name with a warning only, and leaves out a name
 * that is not a plain file name; it goes on with the other entries but ends in status 1.
 */
#include <array>
#include <filesystem>
#include <set>
#include <system_error>

#include "files/read_file.h"
#include "files/user_folders.h"
#include "files/write_file.h"
#include "library/library_lookup.h"
#include "res/commands.h"
#include "res/library_file.h"

namespace restool {

// Status 1 both when the library cannot be opened and when no entry matches; the name is used as
// given, since the lookup ignores case.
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
  // Any lookup result other than kFound is reported as no entry of that name, whatever the
  // lookup's reason was.
  if (library::findEntry(source, name.c_str(), entry) != library::LookupResult::kFound) {
    err << "quiventa-res: " << libraryPath << " has no entry named " << name << '\n';
    return 1;
  }
  // readBytes stops at the end of the file, so a vector shorter than the header's length means the
  // library ends inside this entry's data.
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

namespace restool {

namespace {

// A stored name that is safe as a file name on its own: letters, digits, '.', '_' and '-', and
// not "." or "..".
bool safeFileName(const std::string& name) {
  // With no '/' or '\\' allowed, and "." and ".." refused by name, the joined path stays a single
  // name inside `directory`. Names from printableName with escaped bytes contain '\\', so they are
  // refused too.
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

int runExtractAll(const std::string& libraryPath, const std::string& directory, std::ostream& err) {
  std::string error;
  OpenFile file = openForReading(libraryPath, error);
  if (!file) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  // The size is taken once, before the walk, and bounds every header read below.
  const uint64_t size = files::openFileSize(file.get());
  if (!files::makeFolders(directory, error)) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  library::FileSource source(file.get());
  std::set<std::string> written;
  bool failed = false;
  uint64_t position = 0;
  // Each header says where the next one starts: after a header at position P with length L, the
  // next is at P + kEntryHeaderBytes + L.
  while (position < size) {
    std::array<uint8_t, library::kEntryHeaderBytes> bytes{};
    if (size - position < bytes.size() || !source.seek(position) ||
        source.read(bytes) != bytes.size()) {
      err << "quiventa-res: " << libraryPath << ": the last " << size - position
          << " bytes are not a whole entry header\n";
      return 1;
    }
    const library::LibraryEntryHeader header = library::parseEntryHeader(bytes);
    const uint64_t dataOffset = position + library::kEntryHeaderBytes;
    // position moves on before the checks below, so each `continue` skips a left-out entry's data
    // and lands on the next header.
    position = dataOffset + header.length;
    const std::string name = printableName(header);
    // Of two equal names the game only ever finds the first.
    if (!written.insert(name).second) {
      err << "quiventa-res: " << libraryPath << ": a second entry named " << name
          << " is left out; the game only ever finds the first\n";
      continue;
    }
    // An unsafe name marks the run as failed but does not stop it; the remaining entries are still
    // written.
    if (!safeFileName(name)) {
      err << "quiventa-res: " << libraryPath << ": the entry " << name
          << " is left out: its name is not a plain file name\n";
      failed = true;
      continue;
    }
    const std::vector<uint8_t> data = readBytes(source, dataOffset, header.length);
    // A data block cut short means the file ends here, so no later header can follow and the walk
    // stops at once.
    if (data.size() != header.length) {
      err << "quiventa-res: " << libraryPath << ": the data of " << name
          << " is cut short: " << data.size() << " of " << header.length << " bytes\n";
      return 1;
    }
    const std::string outputPath = (std::filesystem::path(directory) / name).string();
    // A write that fails marks the run as failed; the other entries are still tried.
    if (!files::writeFileWhole(outputPath, data, error)) {
      err << "quiventa-res: " << error << '\n';
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace restool
