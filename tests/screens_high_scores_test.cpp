// The high-score table: its operations as a table of games, the name asked in the text mode, and
// the seven rows drawn over the backdrop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/replay.h"
#include "game/program_reset.h"
#include "game_test_support.h"
#include "library/picture_names.h"
#include "platform/pc/keyboard.h"
#include "screen_test_support.h"
#include "screens/high_score_layout.h"
#include "screens/high_scores.h"

namespace {

// One game's end as the tests feed it to the table. The name is typed key by key, so lower case
// and over-long names go through the same prompt a player uses.
struct Result {
  std::string typed;  // the name line as typed, before Enter
  int16_t level = 0;
  int32_t score = 0;
};

class HighScores : public gametest::GameFixture {
 protected:
  // The base fixture runs first. initHighScores then blanks entries 0 to 7, so each test starts
  // from an empty table while entry 8 keeps whatever it held.
  void SetUp() override {
    GameFixture::SetUp();
    initHighScores();
  }
  // The end of a game as the wave loop makes it, up to the table: qualify, name, sort.
  int16_t endGameWith(const Result& result) {
    // The prompt stores its entry's score and level from gameState, as the prompt test's entry 8
    // shows, so both are set before anything reads them.
    gameState.level = result.level;
    gameState.score = result.score;
    // From the cases below, a score qualifies only if it is above 0 and above entry 6's score. For
    // example, 100 against a ladder whose entry 6 is P1 with 100 gives 0.
    const int16_t qualifies = qualifiesForHighScores(result.score);
    if (qualifies != 0) {
      // The keys are queued before the prompt runs, each delivered at one of its key waits. A
      // character goes as its byte with a zero second byte, and Enter ends the name.
      for (char c : result.typed) backend_.typeWhenAwaited({static_cast<uint8_t>(c), 0});
      backend_.typeWhenAwaited(*platform::keyCodeFromName("Enter"));
      // The prompt writes entry 8 and the sort then moves it into place, so the two must run in
      // this order.
      enterHighScoreName();
      sortHighScores();
    }
    return qualifies;
  }
  // An entry as "NAME|score|level". A blank entry from init reads " |0|0".
  static std::string entryText(int i) {
    const HighScoreEntry& entry = highScoreTable.entries[i];
    return std::string(entry.name) + "|" + std::to_string(entry.score) + "|" +
           std::to_string(entry.level);
  }
  // Only the first kHighScoreRowsShown entries, the rows the screen draws; entries 7 and 8 are
  // checked apart.
  static std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < kHighScoreRowsShown; ++i) rows.push_back(entryText(i));
    return rows;
  }
};

// n earlier results with the scores 100, 200, ... 100 x n, the lowest first, so that each enters.
std::vector<Result> ladder(int n) {
  // Ascending scores make every result qualify in turn: each new one is the best so far and pushes
  // the earlier ones down. The names come back in upper case, as "P1".
  std::vector<Result> results;
  for (int i = 1; i <= n; ++i)
    results.push_back({.typed = "p" + std::to_string(i), .level = 1, .score = 100 * i});
  return results;
}

struct TableCase {
  const char* what;
  std::vector<Result> before;
  Result last;
  int16_t qualifies;
  std::vector<std::string> rows;  // the seven shown rows after the last game
  std::string hidden;             // entry 7 after it
};

const std::string kBlank = " |0|0";

TEST_F(HighScores, GamesEnterTheTableByTheirScores) {
  const std::vector<std::string> ladderRows = {"P7|700|1", "P6|600|1", "P5|500|1", "P4|400|1",
                                               "P3|300|1", "P2|200|1", "P1|100|1"};
  // Tracing the hidden-entry case: ladder(8) leaves P2 with 200 in entry 6 and P1 in entry 7. So
  // 150 beats only P1 and gets 0, and the table is unchanged.
  const TableCase cases[] = {
      {.what = "a blank table takes any score above 0",
       .before = {},
       .last = {.typed = "ann", .level = 2, .score = 20},
       .qualifies = 1,
       .rows = {"ANN|20|2", kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
       .hidden = kBlank},
      {.what = "a score of 0 never qualifies",
       .before = {},
       .last = {.typed = "zed", .level = 1, .score = 0},
       .qualifies = 0,
       .rows = {kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
       .hidden = kBlank},
      {.what = "a score equal to entry 6 does not qualify",
       .before = ladder(7),
       .last = {.typed = "new", .level = 1, .score = 100},
       .qualifies = 0,
       .rows = ladderRows,
       .hidden = kBlank},
      {.what = "a score beating only the hidden entry 7 does not qualify",
       .before = ladder(8),
       .last = {.typed = "new", .level = 1, .score = 150},
       .qualifies = 0,
       .rows = {"P8|800|1", "P7|700|1", "P6|600|1", "P5|500|1", "P4|400|1", "P3|300|1", "P2|200|1"},
       .hidden = "P1|100|1"},
      {.what = "a new best pushes the others down, the eighth-best into entry 7",
       .before = ladder(7),
       .last = {.typed = "top", .level = 9, .score = 1000},
       .qualifies = 1,
       .rows = {"TOP|1000|9", "P7|700|1", "P6|600|1", "P5|500|1", "P4|400|1", "P3|300|1",
                "P2|200|1"},
       .hidden = "P1|100|1"},
      {.what = "of two equal scores the older stays above",
       .before = {{.typed = "ann", .level = 2, .score = 500}},
       .last = {.typed = "bob", .level = 3, .score = 500},
       .qualifies = 1,
       .rows = {"ANN|500|2", "BOB|500|3", kBlank, kBlank, kBlank, kBlank, kBlank},
       .hidden = kBlank},
      {.what = "an empty name",
       .before = {},
       .last = {.typed = "", .level = 4, .score = 300},
       .qualifies = 1,
       .rows = {"|300|4", kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
       .hidden = kBlank},
      {.what = "lower case is stored in upper case, other characters as typed",
       .before = {},
       .last = {.typed = "ann-2b x!", .level = 1, .score = 40},
       .qualifies = 1,
       .rows = {"ANN-2B X!|40|1", kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
       .hidden = kBlank},
      {.what = "of a name of 14 characters the first 11 are kept",
       .before = {},
       .last = {.typed = "abcdefghijklmn", .level = 1, .score = 40},
       .qualifies = 1,
       .rows = {"ABCDEFGHIJK|40|1", kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
       .hidden = kBlank},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Globals and the table are reset for each case so the earlier cases' entries do not carry
    // over.
    resetGameGlobals();
    initHighScores();
    for (const Result& earlier : c.before) endGameWith(earlier);
    EXPECT_EQ(endGameWith(c.last), c.qualifies);
    EXPECT_EQ(shownRows(), c.rows);
    EXPECT_EQ(entryText(7), c.hidden);
  }
}

TEST_F(HighScores, InitSetsEntriesZeroToSevenAndLeavesEntryEight) {
  highScoreTable.entries[8].score = 77;
  highScoreTable.entries[3].score = 55;
  initHighScores();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(entryText(i), kBlank) << i;
  EXPECT_EQ(highScoreTable.entries[8].score, 77);
  // Init does not write entry 8, so its name stays as the fixture found it and the score of 77
  // survives.
  EXPECT_EQ(std::string(highScoreTable.entries[8].name), "");
}

// The text screen's row as a string, trailing blanks dropped.
std::string textRow(int row) {
  const platform::TextScreen& screen = platform::machine().vga.textScreen();
  std::string text;
  for (int column = 0; column < platform::TextScreen::kColumns; ++column) {
    text += static_cast<char>(screen.cell(column, row).character);
  }
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row comes
  // back as "".
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(HighScores, NameIsAskedInTheTextModeWithEchoAndEditing) {
  gameState.level = 6;
  gameState.score = 4321;
  // Traced: a to k fill the 11 places, l and m are refused, and the two Backspaces remove k and j.
  // F1, Esc, Left and Tab add nothing; Z and y make "abcdefghiZy".
  std::vector<std::string> keys = {"a",   "b",    "c",   "d", "e", "f",         "g",         "h",
                                   "i",   "j",    "k",   "l", "m", "Backspace", "Backspace", "F1",
                                   "Esc", "Left", "Tab", "Z", "y", "Enter"};
  std::size_t next = 0;
  std::vector<std::string> screenAtEnter;
  int16_t modeDuringPrompt = -1;
  // Each wait records the video mode and feeds the next key. Just before Enter it copies the first
  // four text rows, as the player sees them.
  backend_.onAwaitKey([&](platform::Machine& machine) {
    modeDuringPrompt = machine.vga.mode().number;
    if (keys[next] == "Enter") {
      for (int row = 0; row < 4; ++row) screenAtEnter.push_back(textRow(row));
    }
    machine.keys.push(*platform::keyCodeFromName(keys[next++]));
    return true;
  });
  enterHighScoreName();
  EXPECT_EQ(next, keys.size());
  EXPECT_EQ(modeDuringPrompt, platform::kModeText80x25);
  // The 12th and 13th characters were refused and not echoed; Backspace took two back; the keys
  // without a printable character did nothing.
  EXPECT_EQ(screenAtEnter,
            (std::vector<std::string>{"Congratulations! you have entered the high scores list",
                                      "Please enter your first name below", "abcdefghiZy", ""}));
  // The echo keeps the case as typed while the stored name is upper-cased. Score and level come
  // from gameState.
  EXPECT_EQ(entryText(8), "ABCDEFGHIZY|4321|6");
  // The prompt leaves the text mode again once the name is taken.
  EXPECT_EQ(kit::getVideoMode(), platform::kMode320x200x256);
}

TEST_F(HighScores, NoEntryIsWrittenWhenTheRunEndsDuringThePrompt) {
  gameState.level = 2;
  gameState.score = 900;
  for (const char* name : {"a", "b"}) backend_.typeWhenAwaited(*platform::keyCodeFromName(name));
  // With no Enter queued, the wait after the second key ends the program by throwing ProgramExit.
  // Entry 8 then keeps its empty name and zeros, not "AB".
  EXPECT_THROW(enterHighScoreName(), platform::ProgramExit);
  EXPECT_EQ(entryText(8), "|0|0");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(entryText(i), kBlank);
}

TEST_F(HighScores, TableShowsSevenRowsInColourZeroOverTheBackdrop) {
  gametest::LibraryDirectory library;
  // The two lowest first, so that they end in the hidden entries 7 and 8.
  const Result results[] = {{.typed = "eight", .level = 1, .score = 1},
                            {.typed = "seven", .level = 1, .score = 2},
                            {.typed = "t", .level = 1, .score = 10},
                            {.typed = "s", .level = 1, .score = 20},
                            {.typed = "r", .level = 1, .score = 30},
                            {.typed = "q", .level = 1, .score = 40},
                            {.typed = "", .level = 3, .score = 50},
                            {.typed = "x", .level = 12, .score = 987654},
                            {.typed = "abcdefghijk", .level = 100, .score = 1000000}};
  for (const Result& result : results) ASSERT_EQ(endGameWith(result), 1) << result.typed;
  ASSERT_EQ(entryText(7), "SEVEN|2|1");
  ASSERT_EQ(entryText(8), "EIGHT|1|1");
  // The backdrop, for comparison, on the sprite page, which the table does not touch.
  const platform::Vga backdrop =
      screentest::referencePicture(library::kHighScoresPicture, platform::kMode320x200x256);
  // The backdrop is copied row by row onto the sprite page, which serves as the reference for the
  // pixel comparison below.
  kit::setActivePage(kSpritePage);
  for (int y = 0; y < 200; ++y) {
    platform::machine().vga.writeRow(0, y, backdrop.pagePixels(0).subspan(320 * y, 320));
  }
  kit::setActivePage(0);
  // This key is in the buffer before the table is shown. The table must discard it and wait for
  // the Space that arrives 5 ticks later, which the tick check confirms.
  platform::machine().keys.push({'k', 0});  // typed before the table: thrown away
  backend_.typeAtTick(kit::tickCount() + 5, *platform::keyCodeFromName("Space"));
  const uint32_t start = kit::tickCount();
  showHighScores();
  EXPECT_GE(kit::tickCount() - start, 5u);

  // Each column is padded to its cell count: 12 for names, 6 for scores, 2 for levels. So 1000000
  // shows as "100000" and level 100 as "10".
  const std::vector<std::string> names = {"ABCDEFGHIJK ", "X           ", "            ",
                                          "Q           ", "R           ", "S           ",
                                          "T           "};
  const std::vector<std::string> scores = {"100000", "987654", "50    ", "40    ",
                                           "30    ", "20    ", "10    "};
  const std::vector<std::string> levels = {"10", "12", "3 ", "1 ", "1 ", "1 ", "1 "};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i + 1);
    const int y = highScoreRowBottomY(i);
    EXPECT_TRUE(gametest::textShown(0, kHighScoreNameX, y, names[i], 0, 3));
    EXPECT_TRUE(gametest::textShown(0, kHighScoreScoreX, y, scores[i], 0, 3));
    EXPECT_TRUE(gametest::textShown(0, kHighScoreLevelX, y, levels[i], 0, 3));
  }
  // Outside the cells of the seven rows the page is the backdrop: entries 7 and 8 never show.
  int changedOutside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Glyphs are 8 pixels tall, so a row's cells start 7 lines above its bottom y. Lines above
      // the first row are excluded by the y >= firstLine test, because the division truncates
      // toward zero.
      const int firstLine = highScoreRowBottomY(0) - 7;
      const int row = (y - firstLine) / kHighScoreRowPitch;
      const bool inRowCells = y >= firstLine && row < 7 && y <= highScoreRowBottomY(row) &&
                              ((x >= kHighScoreNameX && x < kHighScoreNameX + 8 * 12) ||
                               (x >= kHighScoreScoreX && x < kHighScoreScoreX + 8 * 6) ||
                               (x >= kHighScoreLevelX && x < kHighScoreLevelX + 8 * 2));
      if (!inRowCells && gametest::pixel(0, x, y) != gametest::pixel(kSpritePage, x, y)) {
        ++changedOutside;
      }
    }
  }
  EXPECT_EQ(changedOutside, 0);
  // The table leaves the backdrop's palette in force.
  EXPECT_TRUE(std::equal(backdrop.dac().begin(), backdrop.dac().end(),
                         platform::machine().vga.dac().begin()));
}

TEST_F(HighScores, TraceTextListsTheSevenShownRows) {
  endGameWith({.typed = "ann", .level = 2, .score = 500});
  // The trace text shows a blank entry's one-blank name in quotes, as " ".
  EXPECT_EQ(highScoresText(),
            "high scores\n"
            "row 1 name \"ANN\" score 500 level 2\n"
            "row 2 name \" \" score 0 level 0\n"
            "row 3 name \" \" score 0 level 0\n"
            "row 4 name \" \" score 0 level 0\n"
            "row 5 name \" \" score 0 level 0\n"
            "row 6 name \" \" score 0 level 0\n"
            "row 7 name \" \" score 0 level 0\n");
}

}  // namespace
