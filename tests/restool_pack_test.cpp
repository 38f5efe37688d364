/*
 * Checks the pack command: which pictures it refuses, with what message and status, and that a
 * refused pack writes nothing and leaves an existing library and its directory unchanged.
 * picture256 and picture16 make valid PCX pictures through mkres, and the refusals table spoils
 * them one header byte at a time or builds bad ones outright. Further tests cover names that clash
 * once upper-cased, upper-case storage, the missing-palette-block warning, outputs that are really
 * pictures or inputs, unreadable inputs, and the warnings about the game's picture names, which
 * --strict turns into errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "library/picture_names.h"
#include "library_fixtures.h"
#include "res/commands.h"
#include "restool_fixture.h"

namespace {

using namespace library_test;

// A 256-colour PCX of distinct indices placed at xMin,yMin on the screen.
std::vector<uint8_t> picture256(int width, int height, int xMin = 0, int yMin = 0) {
  mkres::PcxOptions options;
  options.xMin = xMin;
  options.yMin = yMin;
  return mkres::encodePcx256(distinctImage(width, height, 1, 100), rulePalette(3), options);
}

std::vector<uint8_t> picture16(int width, int height) {
  return mkres::encodePcx16(distinctImage(width, height, 1, 16), rulePalette(4));
}

// One bad input: a label for the trace, the file name it is written under, a maker for its bytes,
// and the message expected after "path: ".
struct Refusal {
  const char* what;
  std::string fileName;
  std::function<std::vector<uint8_t>()> make;
  std::string message;
};

std::vector<Refusal> refusals() {
  // Takes the bytes by value, so each case spoils its own copy. The PCX header offsets used below
  // are 0 manufacturer, 2 encoding, 3 bits per pixel, 65 plane count and 66 bytes per line.
  auto spoiled = [](std::vector<uint8_t> bytes, std::size_t offset, uint8_t value) {
    bytes[offset] = value;
    return bytes;
  };
  return {
      {"wrong manufacturer", "BAD.PCX", [=] { return spoiled(picture256(8, 4), 0, 0x0B); },
       "not a PCX picture: the manufacturer byte is 0x0B, not 0x0A"},
      {"three 8-bit planes", "BAD.PCX", [=] { return spoiled(picture256(8, 4), 65, 3); },
       "unsupported variant: 3 plane(s) of 8 bit(s) per pixel"},
      {"one 4-bit plane", "BAD.PCX", [=] { return spoiled(picture256(8, 4), 3, 4); },
       "unsupported variant: 1 plane(s) of 4 bit(s) per pixel"},
      {"four 8-bit planes", "BAD.PCX", [=] { return spoiled(picture16(8, 4), 3, 8); },
       "unsupported variant: 4 plane(s) of 8 bit(s) per pixel"},
      {"not run-length encoded", "BAD.PCX", [=] { return spoiled(picture256(8, 4), 2, 0); },
       "not run-length encoded (encoding byte 0)"},
      {"256 colours, too wide", "BAD.PCX", [] { return picture256(321, 2); },
       "too big: 321x2 at (0, 0) does not fit the 320x400 screen of 256-colour pictures"},
      {"256 colours, placed too low", "BAD.PCX", [] { return picture256(20, 20, 0, 381); },
       "too big: 20x20 at (0, 381) does not fit the 320x400 screen of 256-colour pictures"},
      {"16 colours, too tall", "BAD.PCX", [] { return picture16(16, 481); },
       "too big: 16x481 at (0, 0) does not fit the 640x480 screen of 16-colour pictures"},
      {"lines shorter than the width", "BAD.PCX", [=] { return spoiled(picture256(10, 4), 66, 4); },
       "4 bytes per line are too few for a width of 10 pixels"},
      {"data cut short", "BAD.PCX",
       [] {
         // The header is 128 bytes and each line here is 10 single-byte pixels, so 55 data bytes
         // hold 5 whole lines and half of the sixth.
         std::vector<uint8_t> bytes = picture256(10, 10);
         bytes.resize(128 + 55);  // five and a half lines of single-byte pixels, no palette block
         return bytes;
       },
       "the picture data ends after 5 of 10 lines"},
      {"shorter than a header", "BAD.PCX", [] { return std::vector<uint8_t>(100, 0x0A); },
       "too short for a PCX header (100 bytes, not 128)"},
      {"name too long", "LONGERTHAN13.PCX", [] { return picture256(8, 4); },
       "name too long: LONGERTHAN13.PCX has 16 characters; a library entry name holds at most 13"},
  };
}

// Each case packs a good picture and then the bad one, so one bad input must stop the whole pack,
// not just skip itself.
TEST_F(ResToolTest, PackRefusesPicturesTheGameCannotShowAndWritesNothing) {
  for (const Refusal& refusal : refusals()) {
    SCOPED_TRACE(refusal.what);
    // The directory is recreated so the file listing below sees only this case's files.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    const std::string good = writeFile("GOOD.PCX", picture256(8, 4));
    const std::string bad = writeFile(refusal.fileName, refusal.make());

    err.str("");
    EXPECT_EQ(restool::runPack(path("new.res"), {good, bad}, err), 1);
    // Errors take the form "quiventa-res: <input path>: <message>".
    EXPECT_NE(err.str().find("quiventa-res: " + bad + ": " + refusal.message), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(path("new.res")));

    // An existing library stays exactly as it was, and no temporary file is left behind.
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    writeFile("old.res", old);
    EXPECT_EQ(restool::runPack(path("old.res"), {good, bad}, err), 1);
    EXPECT_EQ(readFile(path("old.res")), old);
    // Sorted to match the listing: the two inputs and old.res, and nothing else, so no temporary
    // file is left behind.
    const std::vector<std::string> expected = [&] {
      std::vector<std::string> names = {"GOOD.PCX", refusal.fileName, "old.res"};
      std::sort(names.begin(), names.end());
      return names;
    }();
    EXPECT_EQ(filesInDirectory(), expected);
  }
}

// a.pcx and other/A.PCX both become A.PCX when upper-cased; the error names the second input.
TEST_F(ResToolTest, PackRefusesTwoPicturesThatWouldShareAName) {
  std::filesystem::create_directory(path("other"));
  const std::string first = writeFile("a.pcx", picture256(8, 4));
  const std::string second = writeFile("other/A.PCX", picture256(6, 3));
  EXPECT_EQ(restool::runPack(path("new.res"), {first, second}, err), 1);
  EXPECT_NE(err.str().find(second + ": a second picture named A.PCX"), std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(path("new.res")));
}

TEST_F(ResToolTest, PackStoresEachPictureUnchangedUnderItsNameInUpperCase) {
  const std::vector<uint8_t> menu = picture256(320, 200);
  const std::vector<uint8_t> splash = picture16(640, 480);
  // Width 20 from x 300 reaches x 319 and height 10 from y 390 reaches y 399, the last column and
  // row of 320x400.
  const std::vector<uint8_t> corner = picture256(20, 10, 300, 390);  // just fits 320x400
  const std::string longest = "ABCDEFGHI.PCX";                       // 13 characters
  const std::vector<std::string> inputs = {writeFile("menuscrn.pcx", menu),
                                           writeFile("Mirantek.pcx", splash),
                                           writeFile(longest, corner)};
  // Names are stored upper-cased and the picture bytes go in unchanged, in input order.
  ASSERT_EQ(restool::runPack(path("new.res"), inputs, err), 0) << err.str();
  EXPECT_EQ(readFile(path("new.res")),
            resfile::buildLibrary({pcxEntry("MENUSCRN.PCX", menu), pcxEntry("MIRANTEK.PCX", splash),
                                   pcxEntry(longest, corner)}));
}

TEST_F(ResToolTest, PackWarnsAboutA256ColourPictureWithoutItsPaletteBlock) {
  mkres::PcxOptions oldVersion;
  // With version 4 the picture is still packed byte for byte and the status is 0, but a warning is
  // written.
  oldVersion.version = 4;
  const std::vector<uint8_t> bytes =
      mkres::encodePcx256(distinctImage(8, 4), rulePalette(1), oldVersion);
  const std::string input = writeFile("OLD.PCX", bytes);
  ASSERT_EQ(restool::runPack(path("new.res"), {input}, err), 0);
  EXPECT_NE(err.str().find(input + ": warning: no 256-colour palette block"), std::string::npos)
      << err.str();
  EXPECT_EQ(readFile(path("new.res")), resfile::buildLibrary({pcxEntry("OLD.PCX", bytes)}));
}

TEST_F(ResToolTest, PackRefusesAnOutputThatIsAPictureOrOneOfItsInputs) {
  const std::string menu = writeFile("MENUSCRN.PCX", picture256(8, 4));
  const std::string sprites = writeFile("SPRITES.PCX", picture256(6, 3));
  ASSERT_EQ(restool::runPack(path("old.res"), {menu}, err), 0) << err.str();
  const std::string library = path("old.res");
  // A relative link to SPRITES.PCX, so the output is an input under another name.
  std::filesystem::create_symlink("SPRITES.PCX", path("link.pcx"));
  const struct {
    const char* what;
    std::string output;
    std::vector<std::string> inputs;
    std::string message;
  } table[] = {
      {"OUT forgotten: the first picture",
       menu,
       {sprites},
       menu + " is a PCX picture, not a library"},
      {"the library among its inputs",
       library,
       {menu, library},
       library + " is also one of the pictures to pack"},
      {"an input by another name",
       path("link.pcx"),
       {menu, sprites},
       path("link.pcx") + " is also one of the pictures to pack"},
  };
  for (const auto& c : table) {
    const std::vector<std::string> before = filesInDirectory();
    // Read beforehand so the check after the failed run shows the output untouched.
    const std::vector<uint8_t> kept = readFile(c.output);
    std::ostringstream said;
    // Status 2, not 1: these are refused as wrong arguments before any picture is read.
    EXPECT_EQ(restool::runPack(c.output, c.inputs, said), 2) << c.what;
    EXPECT_NE(said.str().find(c.message + ": nothing written; the library comes first: "
                                          "quiventa-res pack [--strict] OUT.res IN.pcx..."),
              std::string::npos)
        << c.what << ": " << said.str();
    EXPECT_EQ(readFile(c.output), kept) << c.what;
    // No file is added or removed by the refused run.
    EXPECT_EQ(filesInDirectory(), before) << c.what;
  }
}

TEST_F(ResToolTest, PackSaysWhenAPictureCannotBeRead) {
  // An unreadable input fails with status 1 and no library is created.
  EXPECT_EQ(restool::runPack(path("new.res"), {path("MISSING.PCX")}, err), 1);
  EXPECT_NE(err.str().find("cannot open " + path("MISSING.PCX")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("new.res")));
}

// A name the game never shows (a misspelling, say) and the game's pictures left out: warnings,
// the library still written; with --strict errors, nothing written.
TEST_F(ResToolTest, PackWarnsAboutNamesTheGameNeverShowsAndPicturesLeftOut) {
  std::vector<std::string> inputs;
  for (const char* name : library::kAllPictures) {
    const std::string stored = resfile::upperCase(name);
    // HELP3 and NAMES are left out and HELP2 is written as HLEP2, so three of the game's pictures
    // are missing and one name is unknown.
    if (stored == "HELP3.PCX" || stored == "NAMES.PCX") continue;
    inputs.push_back(writeFile(stored == "HELP2.PCX" ? "HLEP2.PCX" : stored, picture256(8, 4)));
  }
  const std::string misspelt = path("HLEP2.PCX");
  struct Case {
    bool strict;
    int status;
    std::string told;
  };
  // The full err text is compared: without --strict both lines are warnings and the library is
  // written; with it they are errors followed by "nothing written".
  const Case cases[] = {
      {false, 0,
       "quiventa-res: " + misspelt +
           ": warning: the game never shows a picture named HLEP2.PCX\n"
           "quiventa-res: warning: " +
           path("new.res") +
           " would lack 3 of the game's pictures: NAMES.PCX, HELP2.PCX, HELP3.PCX\n"},
      {true, 1,
       "quiventa-res: " + misspelt +
           ": the game never shows a picture named HLEP2.PCX\n"
           "quiventa-res: " +
           path("new.res") +
           " would lack 3 of the game's pictures: NAMES.PCX, HELP2.PCX, HELP3.PCX\n"
           "quiventa-res: nothing written to " +
           path("new.res") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strict ? "strict" : "not strict");
    // Removed first, so the exists check reflects only this run.
    std::filesystem::remove(path("new.res"));
    err.str("");
    EXPECT_EQ(restool::runPack(path("new.res"), inputs, err, c.strict), c.status);
    EXPECT_EQ(err.str(), c.told);
    EXPECT_EQ(std::filesystem::exists(path("new.res")), !c.strict);
  }
  // Every picture of the game, under the right names: not a word.
  for (std::string& input : inputs) {
    if (input == misspelt) input = writeFile("HELP2.PCX", picture256(8, 4));
  }
  inputs.push_back(writeFile("HELP3.PCX", picture256(8, 4)));
  inputs.push_back(writeFile("NAMES.PCX", picture256(8, 4)));
  err.str("");
  EXPECT_EQ(restool::runPack(path("new.res"), inputs, err, true), 0);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
