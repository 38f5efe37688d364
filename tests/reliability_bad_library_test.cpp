// The whole program on damaged image libraries: it never crashes, a picture it cannot show leaves
// its page as it was, and the bot still plays a game to its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "library/picture_names.h"
#include "library_directory.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/video_mode.h"
#include "reliability_support.h"
#include "resfile/library_writer.h"
#include "rules/game_state.h"

namespace {

using reliability::entryOffset;
using reliability::gameEntries;
using Event = reliability::WatchedBackend::Event;

// The entry of the picture `name`, which is stored in upper case.
std::size_t entryIndex(const std::string& name) {
  const auto& entries = gameEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == resfile::upperCase(name)) return i;
  }
  ADD_FAILURE() << "no entry " << name;
  return 0;
}

std::vector<uint8_t> libraryOf(const std::vector<resfile::LibraryEntry>& entries) {
  return resfile::buildLibrary(entries);
}

std::vector<uint8_t> wholeLibrary() {
  return libraryOf(gameEntries());
}

// The library with the PCX header words (Xmin, Ymin, Xmax, Ymax) of one picture replaced.
std::vector<uint8_t> withPictureBounds(const std::string& name, uint16_t xMin, uint16_t yMin,
                                       uint16_t xMax, uint16_t yMax) {
  std::vector<resfile::LibraryEntry> entries = gameEntries();
  std::vector<uint8_t>& pcx = entries[entryIndex(name)].data;
  const uint16_t words[4] = {xMin, yMin, xMax, yMax};
  for (int i = 0; i < 4; ++i) {
    pcx[4 + 2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    pcx[5 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
  }
  return libraryOf(entries);
}

bool anyInk(const platform::Vga& vga, int16_t page) {
  const std::span<const uint8_t> pixels = vga.pagePixels(page);
  return std::any_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p != 0; });
}

std::vector<uint8_t> pageCopy(const platform::Vga& vga, int16_t page) {
  const std::span<const uint8_t> pixels = vga.pagePixels(page);
  return {pixels.begin(), pixels.end()};
}

// What the screens showed, picture by picture, while the program ran: a screen's picture counts
// as shown when its page holds anything at all (every screen but help is drawn on a page just
// cleared), and a help page when the page changed from the one before.
struct Shown {
  bool splash = false;      // "MIRANTEK.PCX": a 640x480 frame not all black
  bool title = false;       // "VENKO.PCX": a 320x400 frame before the menu not all black
  bool credits = false;     // "NAMES.PCX": a 320x200 frame before the menu not all black
  bool menu = false;        // "menuscrn.pcx": page 0 not all black at the first menu read
  bool help[3] = {};        // "HELPn.PCX": the help page changed at its read
  bool levelIntro = false;  // "LEVEL01.PCX": a frame of the first level's intro not all black
  bool background = false;  // "mainscrn.pcx": page 2 not all black at the first poll
  bool sprites = false;     // "sprites.pcx": page 3 not all black at the first poll
  bool table = false;       // "highscrn.pcx": page 0 not all black at the table's read
  reliability::GamesSeen games;
  int status = -1;
};

// Runs the program on `library` with the bot for one game, after paging through help once from
// the menu (F1, Down, Down, Esc). The game ends once the second level has begun (every well
// blocked), so that each case passes through every screen of a game without playing for long.
Shown runOn(const std::vector<uint8_t>& library) {
  const gametest::LibraryDirectory directory(gametest::LibraryDirectory::Holding::kNothing);
  reliability::writeLibraryHere(library);
  reliability::ProgramUnderTest program;
  reliability::GameWatch watch;
  platform::HeadlessBackend& headless = program.backend.headless;
  for (const char* key : {"F1", "Down", "Down", "Esc"}) {
    headless.typeWhenAwaited(*platform::keyCodeFromName(key));
  }
  attachBot(headless, 1);
  watch.afterRisingStep = [] {
    if (gameState.level >= 2) reliability::blockEveryWell();
  };

  Shown shown;
  int reads = 0;
  bool polled = false;
  bool tableSeen = false;
  std::vector<uint8_t> lastPage0;
  program.backend.watch = [&](Event event, platform::Machine& machine) {
    const platform::Vga& vga = machine.vga;
    const int16_t mode = vga.mode().number;
    // Frames are looked at only where a picture may be on view, to keep the run quick.
    const bool opening = reads == 0;
    const bool firstIntro = reads > 0 && mode == platform::kMode320x400x256 && gameState.level == 1;
    if (event == Event::kRetrace && (opening || firstIntro)) {
      bool* flag = firstIntro                           ? &shown.levelIntro
                   : mode == platform::kMode640x480x16  ? &shown.splash
                   : mode == platform::kMode320x400x256 ? &shown.title
                                                        : &shown.credits;
      if (!*flag) *flag = anyInk(vga, vga.visualPage());
    }
    if (event == Event::kPoll && !polled) {
      polled = true;
      shown.background = anyInk(vga, 2);
      shown.sprites = anyInk(vga, 3);
    }
    if (event == Event::kAwaitKey && !vga.mode().text) {
      ++reads;
      std::vector<uint8_t> page0 = pageCopy(vga, 0);
      // The credits leave page 0 black for the menu.
      if (reads == 1) shown.menu = anyInk(vga, 0);
      if (reads >= 2 && reads <= 4) shown.help[reads - 2] = page0 != lastPage0;
      if (watch.seen.gamesEnded == 1 && watch.seen.tablesShown == 1 && !tableSeen) {
        tableSeen = true;
        shown.table = anyInk(vga, 0);
      }
      lastPage0 = std::move(page0);
    }
  };
  shown.status = program.run();
  shown.games = watch.seen;
  return shown;
}

// Every damaged library still lets the bot play its game through level 1 and on to the table.
void expectPlayedThrough(const Shown& shown) {
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.games.gamesEnded, 1);
  EXPECT_EQ(shown.games.highestLevel, 2);
  EXPECT_EQ(shown.games.tablesShown, 1);
}

struct DamageCase {
  const char* what;
  std::vector<uint8_t> (*library)();
  // Which screens show their picture: splash, title, credits, menu, help 1-3, level 1 intro,
  // background, sprites, table.
  std::string shown;
};

std::string shownText(const Shown& s) {
  std::string text;
  for (bool b : {s.splash, s.title, s.credits, s.menu, s.help[0], s.help[1], s.help[2],
                 s.levelIntro, s.background, s.sprites, s.table}) {
    text += b ? 'Y' : '-';
  }
  return text;
}

const DamageCase kDamageCases[] = {
    {"the whole library", wholeLibrary, "YYYYYYYYYYY"},
    {"an empty file", [] { return std::vector<uint8_t>{}; }, "-----------"},
    {"a file cut inside the header of sprites.pcx",
     [] {
       std::vector<uint8_t> bytes = wholeLibrary();
       bytes.resize(entryOffset(entryIndex(library::kSpritesPicture)) + 60);
       return bytes;
     },
     "YYYY----Y--"},
    {"a file cut halfway through mainscrn.pcx",
     [] {
       std::vector<uint8_t> bytes = wholeLibrary();
       const std::size_t index = entryIndex(library::kPlayBackgroundPicture);
       bytes.resize(entryOffset(index) + 128 + gameEntries()[index].data.size() / 2);
       return bytes;
     },
     "YYYY----Y--"},
    {"menuscrn.pcx's length pointing past the end",
     [] {
       std::vector<resfile::LibraryEntry> entries = gameEntries();
       entries[entryIndex(library::kMenuPicture)].length = 0xFFFFFFFFu;
       return libraryOf(entries);
     },
     "YYYY-------"},
    {"sprites.pcx's length one byte past the end, as the last entry",
     [] {
       std::vector<resfile::LibraryEntry> entries = gameEntries();
       const std::size_t index = entryIndex(library::kSpritesPicture);
       std::swap(entries[index], entries.back());
       entries.back().length = static_cast<uint32_t>(entries.back().data.size() + 1);
       return libraryOf(entries);
     },
     "YYYYYYYYYYY"},
    {"menuscrn.pcx claiming 65535 x 65535 pixels",
     [] { return withPictureBounds(library::kMenuPicture, 0, 0, 0xFFFF, 0xFFFF); }, "YYYYYYYYYYY"},
    {"the splash claiming 65535 x 65535 pixels",
     [] { return withPictureBounds(library::kMakerSplashPicture, 0, 0, 0xFFFF, 0xFFFF); },
     "YYYYYYYYYYY"},
    {"mainscrn.pcx with Xmax below Xmin",
     [] { return withPictureBounds(library::kPlayBackgroundPicture, 200, 0, 100, 199); },
     "YYYYYYYY-YY"},
    {"highscrn.pcx with Ymax below Ymin",
     [] { return withPictureBounds(library::kHighScoresPicture, 0, 150, 319, 20); }, "YYYYYYYYYY-"},
    {"LEVEL01.PCX placed wholly off the screen",
     [] { return withPictureBounds(library::levelIntroPicture(1), 400, 500, 719, 899); },
     "YYYYYYY-YYY"},
};

class DamagedLibrary : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLibrary, ShowsWhatItCanAndThePlayGoesOn) {
  const Shown shown = runOn(GetParam().library());
  expectPlayedThrough(shown);
  EXPECT_EQ(shownText(shown), GetParam().shown)
      << "splash, title, credits, menu, help 1-3, level 1 intro, background, sprites, table";
}

INSTANTIATE_TEST_SUITE_P(Reliability, DamagedLibrary, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// Each picture missing in turn: exactly its own screen stays as it was.
class MissingPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingPicture, LeavesItsPageAsItWasAndThePlayGoesOn) {
  const std::string name = GetParam();
  std::vector<resfile::LibraryEntry> entries = gameEntries();
  ASSERT_EQ(entries.size(), library::kAllPictures.size());
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entryIndex(name)));
  const Shown shown = runOn(libraryOf(entries));
  expectPlayedThrough(shown);
  // The screens this run looks at, by their picture; the others must all show.
  const std::vector<std::string> watched = {
      library::kMakerSplashPicture, library::kTitlePicture,        library::kCreditsPicture,
      library::kMenuPicture,        library::helpPicture(1),       library::helpPicture(2),
      library::helpPicture(3),      library::levelIntroPicture(1), library::kPlayBackgroundPicture,
      library::kSpritesPicture,     library::kHighScoresPicture};
  std::string expected(watched.size(), 'Y');
  const auto at = std::find(watched.begin(), watched.end(), name);
  if (at != watched.end()) expected[static_cast<std::size_t>(at - watched.begin())] = '-';
  EXPECT_EQ(shownText(shown), expected) << name << " missing";
}

INSTANTIATE_TEST_SUITE_P(Reliability, MissingPicture, ::testing::ValuesIn(library::kAllPictures),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = resfile::upperCase(info.param);
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
