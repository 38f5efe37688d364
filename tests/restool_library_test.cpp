/*
 * Checks the resource tool's list, extract, extract-all and show commands against libraries built
 * in the ResToolTest fixture's directory. Each test makes library bytes with resfile::buildLibrary
 * or mkres, sometimes cuts or pads them, runs one restool command, and compares its status, the
 * text it wrote to out or err, and the files it left behind. List output is compared line by line
 * through the lines helper. The game's own picture names from library::kAllPictures supply the
 * expected "missing" line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/picture_names.h"
#include "library_fixtures.h"
#include "mkres/artwork.h"
#include "res/commands.h"
#include "restool_fixture.h"

namespace {

using namespace library_test;

// The game's 22 pictures as the library stores them, "A, B, ...".
std::string allGamePictures() {
  // The separator goes in only once names holds something, so there is no leading comma: names A
  // then B give "A, B".
  std::string names;
  for (const char* name : library::kAllPictures) {
    names += (names.empty() ? "" : ", ") + resfile::upperCase(name);
  }
  return names;
}

// Splits on newlines with getline, so a final newline adds no empty line: "a\nb\n" gives {"a",
// "b"}, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// The game's own artwork through the tool and back: packing mkres's pictures gives mkres's
// library byte for byte, extract gives each picture back, and show draws each one as drawn.
TEST_F(ResToolTest, TheGamesPicturesGoThroughPackListExtractAndShowUnchanged) {
  // Inputs keep the order of drawAllPictures, and the listing checks below pair listed[i] with
  // pictures[i], so pack and list must both keep that order.
  const std::vector<mkres::Picture> pictures = mkres::drawAllPictures();
  std::vector<std::string> inputs;
  for (const mkres::Picture& picture : pictures) {
    inputs.push_back(writeFile(picture.name, mkres::encodePicture(picture)));
  }
  ASSERT_EQ(restool::runPack(path("game.res"), inputs, err), 0) << err.str();
  EXPECT_EQ(readFile(path("game.res")), mkres::buildGameLibrary(pictures));

  ASSERT_EQ(restool::runList(path("game.res"), out, err), 0) << err.str();
  const std::vector<std::string> listed = lines(out.str());
  ASSERT_EQ(listed.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const mkres::Picture& picture = pictures[i];
    SCOPED_TRACE(picture.name);
    // 16-colour pictures are expected as 4 planes of 1 bit with no 256-colour palette block; every
    // other mode as 1 plane of 8 bits with the block.
    const bool sixteen = picture.mode == platform::kMode640x480x16;
    const std::string facts =
        "type 1 (PCX)  length " + std::to_string(mkres::encodePicture(picture).size()) + "  " +
        std::to_string(picture.image.width) + "x" + std::to_string(picture.image.height) +
        " at 0,0  planes " + (sixteen ? "4  bits 1" : "1  bits 8") + "  version 5  palette block " +
        (sixteen ? "no" : "yes");
    // The upper-case name must start the line, and the search is limited to its first 13
    // characters, the longest name an entry holds.
    EXPECT_EQ(listed[i].substr(0, 13).find(resfile::upperCase(picture.name)), 0u) << listed[i];
    EXPECT_NE(listed[i].find(facts), std::string::npos) << listed[i];
    EXPECT_EQ(listed[i].find("problem"), std::string::npos) << listed[i];

    ASSERT_EQ(restool::runExtract(path("game.res"), picture.name, path("out.pcx"), err), 0);
    EXPECT_EQ(readFile(path("out.pcx")), mkres::encodePicture(picture));

    // Fields in order: library, entry name, mode, flags 0, PNG path and raw dump path.
    restool::ShowRequest request{path("game.res"),   picture.name,      picture.mode, 0,
                                 path("screen.png"), path("screen.bin")};
    std::ostringstream result;
    ASSERT_EQ(restool::runShow(request, result, err), 0) << result.str();
    const std::vector<uint8_t> raw = readFile(path("screen.bin"));
    // The raw dump is the page's pixel indices followed by the 768 DAC bytes.
    ASSERT_EQ(raw.size(), picture.image.pixels.size() + 768);
    EXPECT_TRUE(std::equal(picture.image.pixels.begin(), picture.image.pixels.end(), raw.begin()));
    // A 16-colour header palette gives only the first 16 colours (48 bytes), so only those are
    // compared with the picture's palette.
    const std::size_t paletteBytes = sixteen ? 48 : 768;
    EXPECT_TRUE(std::equal(picture.palette.begin(), picture.palette.begin() + paletteBytes,
                           raw.end() - 768));
  }
}

TEST_F(ResToolTest, ListTellsEachEntryAndWhatTheGameWillMakeOfIt) {
  mkres::PcxOptions place;
  place.xMin = 3;
  place.yMin = 4;
  const std::vector<uint8_t> menu =
      mkres::encodePcx256(distinctImage(10, 6), rulePalette(1), place);
  const std::vector<uint8_t> splash =
      mkres::encodePcx16(distinctImage(24, 2, 1, 16), rulePalette(2));
  const std::vector<uint8_t> wide = mkres::encodePcx256(distinctImage(330, 1), rulePalette(3));
  // With type 2 the list line gives only the type and length and none of the PCX facts.
  resfile::LibraryEntry runs = pcxEntry("RUNS", {1, 2, 3});
  runs.type = 2;
  writeFile("l.res",
            resfile::buildLibrary({pcxEntry("MENU.PCX", menu), pcxEntry("SPLASH.PCX", splash),
                                   pcxEntry("WIDE.PCX", wide), runs, pcxEntry("lower.pcx", menu),
                                   pcxEntry("JUNK", {0, 1})}));
  ASSERT_EQ(restool::runList(path("l.res"), out, err), 0) << err.str();
  const auto length = [](const std::vector<uint8_t>& bytes) {
    return std::to_string(bytes.size());
  };
  // Names are padded to 15 columns; none of the six names is one of the game's pictures, so the
  // last line names all of them.
  const std::vector<std::string> expected = {
      "MENU.PCX       type 1 (PCX)  length " + length(menu) +
          "  10x6 at 3,4  planes 1  bits 8  version 5  palette block yes",
      "SPLASH.PCX     type 1 (PCX)  length " + length(splash) +
          "  24x2 at 0,0  planes 4  bits 1  version 5  palette block no",
      "WIDE.PCX       type 1 (PCX)  length " + length(wide) +
          "  330x1 at 0,0  planes 1  bits 8  version 5  palette block yes  problem: too big: 330x1 "
          "at (0, 0) does not fit the 320x400 screen of 256-colour pictures",
      "RUNS           type 2 (pixel runs, not shown by the game)  length 3",
      "lower.pcx      type 1 (PCX)  length " + length(menu) +
          "  10x6 at 3,4  planes 1  bits 8  version 5  palette block yes  never found: the name "
          "has lower-case letters",
      "JUNK           type 1 (PCX)  length 2  not a PCX picture",
      "missing, of the game's pictures: " + allGamePictures(),
  };
  EXPECT_EQ(lines(out.str()), expected);
}

TEST_F(ResToolTest, ListStopsWithAnErrorWhereTheLibraryIsCutShort) {
  std::vector<uint8_t> bytes = resfile::buildLibrary(
      {pcxEntry("A.PCX", {0x0A, 1, 2}), pcxEntry("B.PCX", std::vector<uint8_t>(50, 7))});
  // B's 50 bytes come last, so dropping 20 bytes leaves 30 of them.
  bytes.resize(bytes.size() - 20);
  writeFile("cut.res", bytes);
  EXPECT_EQ(restool::runList(path("cut.res"), out, err), 1);
  EXPECT_EQ(lines(out.str()).size(), 2u);
  EXPECT_NE(err.str().find("the data of B.PCX is cut short: 30 of 50 bytes"), std::string::npos)
      << err.str();

  bytes = resfile::buildLibrary({pcxEntry("A.PCX", {0x0A, 1, 2})});
  // Sixty bytes after the last entry, too few to be read as a whole header.
  bytes.resize(bytes.size() + 60);  // part of a header
  writeFile("tail.res", bytes);
  // Cleared so the search below sees only this run's message.
  err.str("");
  EXPECT_EQ(restool::runList(path("tail.res"), out, err), 1);
  EXPECT_NE(err.str().find("the last 60 bytes are not a whole entry header"), std::string::npos);
}

TEST_F(ResToolTest, ExtractFindsWhatTheGameFindsAndWritesNothingElse) {
  const std::vector<uint8_t> first = {0x0A, 1, 2, 3};
  const std::vector<uint8_t> second = {0x0A, 9};
  std::vector<uint8_t> bytes = resfile::buildLibrary(
      {pcxEntry("TWIN.PCX", first), pcxEntry("TWIN.PCX", second), pcxEntry("CUT.PCX", {1, 2, 3})});
  // Drops the last byte of CUT.PCX's data, leaving 2 of its 3 bytes.
  bytes.pop_back();
  writeFile("x.res", bytes);

  // The lower-case name still finds TWIN.PCX, and of the two entries with that name the first
  // one's bytes are written.
  EXPECT_EQ(restool::runExtract(path("x.res"), "twin.pcx", path("twin.pcx"), err), 0);
  EXPECT_EQ(readFile(path("twin.pcx")), first);

  EXPECT_EQ(restool::runExtract(path("x.res"), "NONE.PCX", path("none.pcx"), err), 1);
  EXPECT_NE(err.str().find("has no entry named NONE.PCX"), std::string::npos);
  EXPECT_EQ(restool::runExtract(path("x.res"), "CUT.PCX", path("cut.pcx"), err), 1);
  EXPECT_NE(err.str().find("the data of CUT.PCX is cut short: 2 of 3 bytes"), std::string::npos);
  // A failed extract creates no output file at all.
  EXPECT_FALSE(std::filesystem::exists(path("none.pcx")));
  EXPECT_FALSE(std::filesystem::exists(path("cut.pcx")));
}

TEST_F(ResToolTest, ListNamesTheGamesPicturesALibraryLacks) {
  std::vector<resfile::LibraryEntry> entries;
  for (const char* name : library::kAllPictures) {
    const std::string stored = resfile::upperCase(name);
    if (stored == "HELP2.PCX") continue;
    // Stored in lower case, the game never finds it.
    entries.push_back(pcxEntry(stored == "HIGHSCRN.PCX" ? "highscrn.pcx" : stored, {0x0A, 5}));
  }
  writeFile("l.res", resfile::buildLibrary(entries));
  ASSERT_EQ(restool::runList(path("l.res"), out, err), 0) << err.str();
  EXPECT_EQ(lines(out.str()).back(), "missing, of the game's pictures: HELP2.PCX, HIGHSCRN.PCX");
}

TEST_F(ResToolTest, ExtractAllWritesEveryEntryTheGameCanFindUnderItsName) {
  const std::vector<uint8_t> first = {0x0A, 1, 2, 3};
  writeFile("x.res", resfile::buildLibrary(
                         {pcxEntry("MENUSCRN.PCX", first), pcxEntry("TWIN.PCX", {0x0A, 7}),
                          pcxEntry("TWIN.PCX", {0x0A, 8}), pcxEntry("../UP.PCX", {0x0A, 9})}));
  // Status 1 because entries were left out; the nested output directory is not made by the test,
  // so extract-all creates it.
  EXPECT_EQ(restool::runExtractAll(path("x.res"), path("all/pictures"), err), 1);
  EXPECT_EQ(readFile(path("all/pictures/MENUSCRN.PCX")), first);
  EXPECT_EQ(readFile(path("all/pictures/TWIN.PCX")), (std::vector<uint8_t>{0x0A, 7}));
  EXPECT_NE(err.str().find("a second entry named TWIN.PCX is left out"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("the entry ../UP.PCX is left out: its name is not a plain file name"),
            std::string::npos)
      << err.str();
  // The ../ name must not place a file outside the output directory.
  EXPECT_FALSE(std::filesystem::exists(path("all/UP.PCX")));
  int files = 0;
  for (const auto& found : std::filesystem::directory_iterator(path("all/pictures"))) {
    ++files;
    (void)found;
  }
  // Only MENUSCRN.PCX and the first TWIN.PCX were written.
  EXPECT_EQ(files, 2);

  // A sound library: everything out, status 0.
  err.str("");
  writeFile("y.res", resfile::buildLibrary({pcxEntry("A.PCX", first)}));
  // Nothing is left out here, so the status is 0.
  EXPECT_EQ(restool::runExtractAll(path("y.res"), path("y"), err), 0) << err.str();
  EXPECT_EQ(readFile(path("y/A.PCX")), first);
}

}  // namespace
