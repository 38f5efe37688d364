/*
 * Lists an image library the way the game walks it: from offset 0, each entry header followed by
 * its data, with the next header right after. Each entry becomes one line with its name, type and
 * length. A picture description is added when the data is whole and the type is 1, and a note when
 * the game's lookup can never find the name. Names with no such note are collected and compared
 * with the game's catalogue at the end. A trailing partial header, a failed read or a data block
 * cut short stops the listing with status 1.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "library/library_lookup.h"
#include "library/pcx_display.h"
#include "library/pcx_header.h"
#include "res/commands.h"
#include "res/game_pictures.h"
#include "res/library_file.h"
#include "res/pcx_rules.h"

namespace restool {

namespace {

// A type byte that matches none of the cases falls past the switch to "unknown".
const char* typeName(uint8_t type) {
  switch (static_cast<library::EntryType>(type)) {
    case library::EntryType::kPcx:
      return "PCX";
    case library::EntryType::kPixelRuns:
      return "pixel runs, not shown by the game";
    case library::EntryType::kPackedPixelRuns:
      return "packed pixel runs, not shown by the game";
    case library::EntryType::kGif:
      return "GIF, not shown by the game";
  }
  return "unknown, not shown by the game";
}

// Names the game can never find: it looks names up in upper case, up to a NUL in the field.
std::string nameNote(const library::LibraryEntryHeader& header) {
  // A field filled to its end with no NUL is reported before any lower-case letter; lower case is
  // only looked for up to the NUL.
  bool terminated = false;
  bool lowerCase = false;
  for (uint8_t byte : header.name) {
    if (byte == 0) {
      terminated = true;
      break;
    }
    lowerCase = lowerCase || (byte >= 'a' && byte <= 'z');
  }
  if (!terminated) return "  never found: the name field has no NUL";
  if (lowerCase) return "  never found: the name has lower-case letters";
  return {};
}

std::string describePcx(const std::vector<uint8_t>& data) {
  // Data shorter than a PCX header, or whose first byte is not the manufacturer byte, gets no
  // further description.
  if (data.size() < library::kPcxHeaderBytes || data[0] != library::kPcxManufacturer) {
    return "  not a PCX picture";
  }
  std::array<uint8_t, library::kPcxHeaderBytes> bytes{};
  std::copy_n(data.begin(), bytes.size(), bytes.begin());
  const library::PcxHeader header = library::parsePcxHeader(bytes);
  // snprintf cuts the line at 159 characters rather than writing past `text`.
  char text[160];
  std::snprintf(text, sizeof text,
                "  %dx%d at %d,%d  planes %u  bits %u  version %u  palette block %s",
                header.width(), header.height(), header.xMin, header.yMin, header.planes,
                header.bitsPerPixel, header.version, hasPaletteBlock(data) ? "yes" : "no");
  std::string line = text;
  // checkPicture's refusal, if any, is appended to the same line so that each entry stays on one
  // line.
  const PictureCheck check = checkPicture(data);
  if (!check.refusal.empty()) line += "  problem: " + check.refusal;
  return line;
}

}  // namespace

int runList(const std::string& libraryPath, std::ostream& out, std::ostream& err) {
  std::string error;
  OpenFile file = openForReading(libraryPath, error);
  if (!file) {
    err << "quiventa-res: " << error << '\n';
    return 1;
  }
  const uint64_t size = files::openFileSize(file.get());
  library::FileSource source(file.get());
  // The same walk as the game's lookup: header, data, header, ... to the end of the file.
  uint64_t position = 0;
  std::set<std::string> found;  // the names the game's lookup can find
  while (position < size) {
    if (size - position < library::kEntryHeaderBytes) {
      err << "quiventa-res: " << libraryPath << ": the last " << size - position
          << " bytes are not a whole entry header\n";
      return 1;
    }
    std::array<uint8_t, library::kEntryHeaderBytes> bytes{};
    if (!source.seek(position) || source.read(bytes) != bytes.size()) {
      err << "quiventa-res: cannot read " << libraryPath << '\n';
      return 1;
    }
    const library::LibraryEntryHeader header = library::parseEntryHeader(bytes);
    const uint64_t dataOffset = position + library::kEntryHeaderBytes;
    // The data is read before the cut-short check so that the entry's own line, with its header
    // values, is printed before the error.
    const std::vector<uint8_t> data = readBytes(source, dataOffset, header.length);

    char text[256];
    std::snprintf(text, sizeof text, "%-13s  type %u (%s)  length %u",
                  printableName(header).c_str(), header.type, typeName(header.type), header.length);
    std::string line = text;
    // Only an entry whose data is whole and whose type is 1 gets a picture description; a
    // cut-short entry shows its header fields only.
    if (data.size() == header.length && header.type == 1) line += describePcx(data);
    const std::string note = nameNote(header);
    out << line << note << '\n';
    // Only names the lookup can find count as present when the missing list is built.
    if (note.empty()) found.insert(printableName(header));
    if (data.size() < header.length) {
      err << "quiventa-res: " << libraryPath << ": the data of " << printableName(header)
          << " is cut short: " << data.size() << " of " << header.length << " bytes\n";
      return 1;
    }
    // The same step as the game's walk: the next header starts right after this entry's data.
    position = dataOffset + header.length;
  }
  // Reached only when the walk ends exactly at the end of the file.
  const std::vector<std::string> missing = missingGamePictures(found);
  if (!missing.empty()) {
    out << "missing, of the game's pictures: " << listed(missing) << '\n';
  }
  return 0;
}

}  // namespace restool
