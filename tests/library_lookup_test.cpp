/*
 * Checks how showPicture finds an entry by name in an in-memory library and what it returns: 0
 * when drawn, -2 when no entry matches, -3 when a match cannot be shown, -1 when the source cannot
 * be rewound. Every picture is a one-pixel marker whose pixel and palette both come from one
 * value, so after a show the pixel at (0, 0) and the DAC tell which entry was drawn. A failure
 * must leave every page pixel at the sentinel and the DAC as it was, so a failed show draws
 * nothing and loads no palette.
 */
#include "library/library_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_fixtures.h"

namespace {

using namespace library_test;

// A one-pixel picture at (0, 0) whose only pixel is `value`, with its own palette.
std::vector<uint8_t> marker(uint8_t value) {
  // Pixel 11 comes with rulePalette(11), so a DAC equal to rulePalette(11) proves that both came
  // from the same entry.
  return mkres::encodePcx256(filledImage(1, 1, value), rulePalette(value));
}

resfile::LibraryEntry typed(const std::string& name, uint8_t type, std::vector<uint8_t> data) {
  resfile::LibraryEntry entry = pcxEntry(name, std::move(data));
  entry.type = type;
  return entry;
}

struct LookupCase {
  const char* label;
  std::vector<uint8_t> library;
  const char* query;
  int16_t expected;
  // With -1 the test checks instead that no pixel left the sentinel and that the DAC is unchanged.
  int shownValue;  // the pixel at (0, 0) after a show; -1 when nothing may be drawn
};

std::vector<LookupCase> lookupCases() {
  using resfile::buildLibrary;
  std::vector<LookupCase> cases;
  cases.push_back({.label = "lower-case query finds the upper-case entry",
                   .library = buildLibrary({pcxEntry("MENUSCRN.PCX", marker(11))}),
                   .query = "menuscrn.pcx",
                   .expected = 0,
                   .shownValue = 11});
  cases.push_back({.label = "mixed-case query",
                   .library = buildLibrary({pcxEntry("LEVEL01.PCX", marker(12))}),
                   .query = "Level01.Pcx",
                   .expected = 0,
                   .shownValue = 12});
  // The query is upper-cased before comparing, but stored names are not, so a lower-case stored
  // name can never match.
  cases.push_back({.label = "a stored lower-case name is never found",
                   .library = buildLibrary({pcxEntry("menuscrn.pcx", marker(13))}),
                   .query = "menuscrn.pcx",
                   .expected = -2,
                   .shownValue = -1});
  // The scan stops at the first match: marker 14 is drawn and marker 15 is never reached.
  cases.push_back({.label = "the first of two equal names wins",
                   .library = buildLibrary(
                       {pcxEntry("TWIN.PCX", marker(14)), pcxEntry("TWIN.PCX", marker(15))}),
                   .query = "twin.pcx",
                   .expected = 0,
                   .shownValue = 14});
  // A and B are passed by adding each entry's length to the position, and C is still found and
  // drawn.
  cases.push_back(
      {.label = "entries before the match are skipped by their length",
       .library = buildLibrary({pcxEntry("A.PCX", marker(16)), pcxEntry("B.PCX", marker(17)),
                                pcxEntry("C.PCX", marker(18))}),
       .query = "C.PCX",
       .expected = 0,
       .shownValue = 18});
  cases.push_back({.label = "a missing name",
                   .library = buildLibrary({pcxEntry("A.PCX", marker(19))}),
                   .query = "Z.PCX",
                   .expected = -2,
                   .shownValue = -1});
  cases.push_back({.label = "an empty file",
                   .library = {},
                   .query = "A.PCX",
                   .expected = -2,
                   .shownValue = -1});
  // 100 bytes are fewer than one entry header, so even an empty query finds nothing and gives -2.
  cases.push_back({.label = "a header cut short",
                   .library = std::vector<uint8_t>(100, 0),
                   .query = "",
                   .expected = -2,
                   .shownValue = -1});
  {
    std::vector<uint8_t> cut = buildLibrary({pcxEntry("A.PCX", marker(20))});
    // The entry header is 128 bytes here, so 127 bytes leave it one byte short, and A.PCX counts
    // as missing rather than damaged.
    cut.resize(127);
    cases.push_back({.label = "the only header one byte short",
                     .library = cut,
                     .query = "A.PCX",
                     .expected = -2,
                     .shownValue = -1});
  }
  cases.push_back({.label = "a prefix of a stored name does not match",
                   .library = buildLibrary({pcxEntry("AB.PCX", marker(21))}),
                   .query = "AB.PC",
                   .expected = -2,
                   .shownValue = -1});
  cases.push_back({.label = "a stored prefix of the query does not match",
                   .library = buildLibrary({pcxEntry("AB.PC", marker(22))}),
                   .query = "AB.PCX",
                   .expected = -2,
                   .shownValue = -1});
  // makeSearchKey refuses a 14-character query, so this name can never be looked up, while 13
  // characters fit the field, as the next case shows.
  cases.push_back({.label = "a name too long for the field is never found",
                   .library = buildLibrary({pcxEntry("ABCDEFGHIJKLM", marker(23))}),
                   .query = "ABCDEFGHIJKLMN",
                   .expected = -2,
                   .shownValue = -1});
  cases.push_back({.label = "a thirteen-character name is found",
                   .library = buildLibrary({pcxEntry("ABCDEFGHIJKLM", marker(24))}),
                   .query = "abcdefghijklm",
                   .expected = 0,
                   .shownValue = 24});
  {
    resfile::LibraryEntry lying = pcxEntry("A.PCX", marker(25));
    // Adding 0xFFFFFFF0 goes past the end of the file, so the scan stops before B.PCX and gives -2
    // instead of wrapping around.
    lying.length = 0xFFFFFFF0u;
    cases.push_back({.label = "a skip past the end of the file ends the scan",
                     .library = buildLibrary({lying, pcxEntry("B.PCX", marker(26))}),
                     .query = "B.PCX",
                     .expected = -2,
                     .shownValue = -1});
  }
  // Every type value listed here, 1 being left out, gives -3 after the name matches, and nothing
  // is drawn.
  for (uint8_t type : {0, 2, 3, 4, 5, 6, 7, 8, 255}) {
    cases.push_back({.label = "an unsupported type",
                     .library = buildLibrary({typed("T.PCX", type, marker(27))}),
                     .query = "T.PCX",
                     .expected = -3,
                     .shownValue = -1});
  }
  {
    std::vector<uint8_t> notPcx = marker(28);
    // A PCX file must begin with 0x0A; with 0x0B the entry is found but cannot be shown.
    notPcx[0] = 0x0B;
    cases.push_back({.label = "data that does not begin with 0x0A",
                     .library = buildLibrary({pcxEntry("N.PCX", notPcx)}),
                     .query = "N.PCX",
                     .expected = -3,
                     .shownValue = -1});
  }
  // An entry with no bytes at all is still found, but it holds no PCX data, so the show gives -3.
  cases.push_back({.label = "an empty entry",
                   .library = buildLibrary({pcxEntry("E.PCX", {})}),
                   .query = "E.PCX",
                   .expected = -3,
                   .shownValue = -1});
  return cases;
}

// A fresh VGA for each case, holding the sentinel, so nothing left over from an earlier case
// counts; a success must change exactly one pixel and load all 256 colours of the marker's
// palette.
TEST(LibraryLookup, ResultsAndTheEntryShown) {
  for (const LookupCase& c : lookupCases()) {
    SCOPED_TRACE(c.label);
    platform::Vga vga;
    prepareVga(vga, platform::kMode320x200x256);
    const std::vector<uint8_t> before = dacOf(vga);
    EXPECT_EQ(show(c.library, c.query, 0, vga), c.expected);
    if (c.shownValue < 0) {
      EXPECT_EQ(changedPixels(vga), 0);
      EXPECT_EQ(dacOf(vga), before);
    } else {
      EXPECT_EQ(vga.pixel(0, 0, 0), c.shownValue);
      EXPECT_EQ(changedPixels(vga), 1);
      EXPECT_EQ(dacOf(vga), paletteBytes(rulePalette(c.shownValue), 256));
    }
  }
}

// The lookup comes before the mode check: a missing name still gives -2 in text mode, but a found
// entry gives -3, and neither touches the DAC.
TEST(LibraryLookup, TextModeFailsOnceTheEntryIsFound) {
  platform::Vga vga;  // starts in the text mode
  const auto library = resfile::buildLibrary({pcxEntry("A.PCX", marker(30))});
  const std::vector<uint8_t> before = dacOf(vga);
  EXPECT_EQ(show(library, "A.PCX", 0, vga), -3);
  EXPECT_EQ(show(library, "B.PCX", 0, vga), -2);
  EXPECT_EQ(dacOf(vga), before);
}

// Only a to z are upper-cased, and the key ends in a zero byte, so it reads back as a C string; a
// null name or 14 characters give no key.
TEST(LibraryLookup, SearchKeyUpperCasesLettersOnly) {
  const auto key = library::makeSearchKey("az.09_{~}");
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key->data())), "AZ.09_{~}");
  EXPECT_FALSE(library::makeSearchKey(nullptr).has_value());
  EXPECT_FALSE(library::makeSearchKey("ABCDEFGHIJKLMN").has_value());
}

// A source that cannot be positioned at all.
class UnseekableSource final : public library::ByteSource {
 public:
  bool seek(uint64_t) override { return false; }
  std::size_t read(std::span<uint8_t>) override { return 0; }
};

// The failed rewind gives -1 before any name is compared, and no pixel leaves the sentinel.
TEST(LibraryLookup, RewindFailureGivesMinusOne) {
  platform::Vga vga;
  prepareVga(vga, platform::kMode320x200x256);
  UnseekableSource source;
  EXPECT_EQ(library::showPicture(source, "A.PCX", 0, vga), -1);
  EXPECT_EQ(changedPixels(vga), 0);
}

}  // namespace
