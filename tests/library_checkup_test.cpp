// A damaged or incomplete image library is told about at start, in one line naming its path and
// what is wrong; a copy in the current directory that wins over the installed one is named so.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "library_directory.h"
#include "resfile/library_writer.h"

namespace {

namespace fs = std::filesystem;

// The smallest PCX picture the checkup takes: a 1x1 header and one byte of data.
std::vector<uint8_t> tinyPcx() {
  std::vector<uint8_t> pcx(129, 0);
  pcx[0] = 0x0A;  // manufacturer
  pcx[1] = 5;     // version
  pcx[2] = 1;     // run-length encoded
  pcx[3] = 8;     // bits per pixel
  pcx[65] = 1;    // planes
  pcx[66] = 1;    // bytes per line
  return pcx;
}

std::vector<resfile::LibraryEntry> everyPicture() {
  std::vector<resfile::LibraryEntry> entries;
  for (const char* name : library::kAllPictures) {
    resfile::LibraryEntry entry;
    entry.name = resfile::upperCase(name);
    entry.data = tinyPcx();
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<resfile::LibraryEntry> without(std::vector<std::string> names) {
  std::vector<resfile::LibraryEntry> entries;
  for (resfile::LibraryEntry& entry : everyPicture()) {
    if (std::find(names.begin(), names.end(), entry.name) == names.end()) {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::vector<resfile::LibraryEntry> changed(const std::string& name,
                                           const std::function<void(resfile::LibraryEntry&)>& how) {
  std::vector<resfile::LibraryEntry> entries = everyPicture();
  for (resfile::LibraryEntry& entry : entries) {
    if (entry.name == name) how(entry);
  }
  return entries;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string allNames() {
  std::string names;
  for (const char* name : library::kAllPictures) {
    names += (names.empty() ? "" : ", ") + resfile::upperCase(name);
  }
  return names;
}

constexpr const char* kGoesOn = "; the game goes on without what is missing";

TEST(LibraryWarning, NamesThePathAndWhatIsWrong) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string warning;  // after the path and a space; empty: no warning
  };
  std::vector<uint8_t> cutShort = resfile::buildLibrary(everyPicture());
  cutShort.resize(cutShort.size() - 9);
  std::vector<uint8_t> trailing = resfile::buildLibrary(everyPicture());
  trailing.insert(trailing.end(), 5, 0x20);
  const Case cases[] = {
      {"every picture", resfile::buildLibrary(everyPicture()), ""},
      {"two missing", resfile::buildLibrary(without({"HELP2.PCX", "HIGHSCRN.PCX"})),
       std::string("lacks 2 of the game's 22 pictures (HELP2.PCX, HIGHSCRN.PCX)") + kGoesOn},
      {"a name in lower case, never found",
       resfile::buildLibrary(changed("HELP1.PCX", [](auto& e) { e.name = "help1.pcx"; })),
       std::string("lacks 1 of the game's 22 pictures (HELP1.PCX)") + kGoesOn},
      {"an entry of another type",
       resfile::buildLibrary(changed("SPRITES.PCX", [](auto& e) { e.type = 7; })),
       std::string("cannot show SPRITES.PCX: type 7, not a PCX picture") + kGoesOn},
      {"data that is not a PCX picture",
       resfile::buildLibrary(changed("LEVEL03.PCX", [](auto& e) { e.data.assign(200, 0x41); })),
       std::string("cannot show LEVEL03.PCX: not a PCX picture") + kGoesOn},
      {"the last picture cut short", cutShort,
       std::string("cannot show HIGHSCRN.PCX: cut short, 120 of 129 bytes") + kGoesOn},
      {"bytes after the last entry", trailing,
       std::string("the last 5 bytes are not a whole entry") + kGoesOn},
      {"an empty file", {}, "lacks 22 of the game's 22 pictures (" + allNames() + ")" + kGoesOn},
  };
  const gametest::LibraryDirectory directory(gametest::LibraryDirectory::Holding::kNothing);
  const fs::path path = directory.path() / kGameLibraryFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path, c.bytes);
    const std::string told = kit::libraryWarning(kGameLibraryFileName);
    EXPECT_EQ(told,
              c.warning.empty() ? "" : "the image library " + path.string() + " " + c.warning);
  }
}

// With an installed library: a copy in the current directory wins, and says so when it is
// incomplete or cannot be read at all.
TEST(LibraryWarning, ACopyInTheCurrentDirectoryIsNamedAsSuch) {
  const gametest::LibraryDirectory directory(gametest::LibraryDirectory::Holding::kNothing);
  const fs::path installedDir = directory.path() / "share";
  fs::create_directories(installedDir);
  const fs::path installed = installedDir / kGameLibraryFileName;
  writeFile(installed, resfile::buildLibrary(everyPicture()));
  const std::string previous = kit::libraryDataDirectory();
  kit::setLibraryDataDirectory(installedDir.string());
  const fs::path here = directory.path() / kGameLibraryFileName;

  EXPECT_EQ(kit::libraryWarning(kGameLibraryFileName), "") << "only the installed one";

  writeFile(here, resfile::buildLibrary(without({"MENUSCRN.PCX"})));
  EXPECT_EQ(kit::libraryWarning(kGameLibraryFileName),
            "the image library " + here.string() + " (in the current directory, used before " +
                installed.string() + ") lacks 1 of the game's 22 pictures (MENUSCRN.PCX)" +
                kGoesOn);

  fs::remove(here);
  fs::create_directory(here);
  // What cannot be opened as a regular file is passed over for the installed library, and that
  // is said with the reason.
  const std::string name = kGameLibraryFileName;
  EXPECT_EQ(kit::libraryWarning(kGameLibraryFileName),
            here.string() + " in the current directory cannot be read (" + name +
                " is a directory, not a regular file), so " + installed.string() + " is used");
  fs::remove(here);
  fs::create_symlink(here, here);
  EXPECT_EQ(kit::libraryWarning(kGameLibraryFileName),
            here.string() + " in the current directory cannot be read (cannot open " + name + ": " +
                std::strerror(ELOOP) + "), so " + installed.string() + " is used");
  kit::setLibraryDataDirectory(previous);
}

}  // namespace
