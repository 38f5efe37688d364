/*
 * Holds the run's nine-entry high-score table and the screens around it. initHighScores sets
 * defaults and lets the player's keeper replace them; keepHighScores hands the table back to that
 * keeper. A result is written into scratch entry 8 by enterHighScoreName, and sortHighScores then
 * moves it to its place. showHighScores draws the seven shown rows over the backdrop.
 */
#include "screens/high_scores.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "library/image_library.h"
#include "library/library_file.h"
#include "library/picture_names.h"
#include "platform/pc/kit.h"
#include "rules/game_observers.h"
#include "rules/game_state.h"
#include "screens/high_score_layout.h"
#include "screens/player_choices.h"

HighScoreTable highScoreTable;

namespace {

// 12 bytes hold the longest int32_t, "-2147483648" (11 characters), and a zero byte.
constexpr int kNumberFieldBytes = 12;
constexpr int kScoreCharsShown = 6;
constexpr int kLevelCharsShown = 2;
constexpr int16_t kRowColour = 0;

// The number in decimal in a field of 11 spaces and a zero byte: the digits, a zero byte, then
// what is left of the spaces.
void fillNumberField(char (&field)[kNumberFieldBytes], int32_t value) {
  std::memset(field, ' ', kNumberFieldBytes - 1);
  field[kNumberFieldBytes - 1] = 0;
  // An int32_t always fits in the 11 spaces, so end.ptr lands at most on the last byte, which
  // already holds the zero: 4250 gives "4250", a zero byte and six spaces.
  const std::to_chars_result end = std::to_chars(field, field + kNumberFieldBytes - 1, value);
  *end.ptr = 0;
}

}  // namespace

void initHighScores() {
  // Entry 8 is left as it is.
  for (int i = 0; i < kHighScoreEntries - 1; ++i) {
    HighScoreEntry& entry = highScoreTable.entries[i];
    std::memset(entry.name, 0, sizeof entry.name);
    entry.name[0] = ' ';
    entry.level = 0;
    entry.score = 0;
  }
  // The defaults come first, so a keeper that leaves the table untouched starts the run with them.
  if (playerChoices.savedHighScores && playerChoices.highScoreKeeper != nullptr) {
    playerChoices.highScoreKeeper->restore(highScoreTable);
  }
}

void keepHighScores() {
  if (playerChoices.savedHighScores && playerChoices.highScoreKeeper != nullptr) {
    playerChoices.highScoreKeeper->keep(highScoreTable);
  }
}

int16_t qualifiesForHighScores(int32_t score) {
  for (int i = 0; i < kHighScoreRowsShown; ++i) {
    // A score equal to the seventh-best does not qualify, and entry 7 is not looked at: beating
    // only the unseen eighth result is not enough.
    if (highScoreTable.entries[i].score < score) return 1;
  }
  return 0;
}

void enterHighScoreName() {
  const int16_t rememberedMode = kit::getVideoMode();
  kit::setVideoMode(platform::kModeText80x25);
  kit::consoleWrite("Congratulations! you have entered the high scores list\n");
  kit::consoleWrite("Please enter your first name below\n");
  // The window may close here: nothing of the entry is written before the line is complete.
  std::string line = kit::consoleReadLine(kHighScoreNameChars);
  for (char& c : line) {
    // Only ASCII letters are raised; other bytes pass as typed.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  kit::setVideoMode(rememberedMode);
  HighScoreEntry& entry = highScoreTable.entries[kHighScoreEntries - 1];
  std::memset(entry.name, 0, sizeof entry.name);
  // Copying at most 11 bytes keeps the zero in the last byte of the name.
  std::memcpy(entry.name, line.data(), std::min<std::size_t>(line.size(), kHighScoreNameChars));
  entry.level = gameState.level;
  entry.score = gameState.score;
}

void sortHighScores() {
  sortHighScores(highScoreTable);
}

void sortHighScores(HighScoreTable& table) {
  int16_t swapped = 0;
  do {
    swapped = 0;
    // Pairs 0-1 through 7-8 are compared, so entry 8 can rise to the top, one place per pass: a
    // new best score there takes eight swapping passes and a ninth that finds nothing.
    for (int i = 0; i < kHighScoreEntries - 1; ++i) {
      HighScoreEntry& upper = table.entries[i];
      HighScoreEntry& lower = table.entries[i + 1];
      // Strictly greater: among equal scores the older entry stays above.
      if (lower.score > upper.score) {
        std::swap(upper, lower);
        swapped = 1;
      }
    }
  } while (swapped != 0);
}

void showHighScores() {
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  kit::showLibraryPicture(library::kHighScoresPicture, 0, handle);
  kit::closeLibraryFile(handle);
  kit::setColour(kRowColour);
  for (int i = 0; i < kHighScoreRowsShown; ++i) {
    const HighScoreEntry& entry = highScoreTable.entries[i];
    const int16_t y = static_cast<int16_t>(highScoreRowBottomY(i));
    // The whole name field, zero bytes and all: they show as blank cells.
    kit::moveTo(kHighScoreNameX, y);
    kit::drawText(std::string_view(entry.name, kHighScoreNameBytes));
    char field[kNumberFieldBytes];
    fillNumberField(field, entry.score);
    kit::moveTo(kHighScoreScoreX, y);
    // Six characters of the field: 4250 shows "4250", a zero byte and a space; a seven-digit score
    // loses its last digit.
    kit::drawText(std::string_view(field, kScoreCharsShown));
    fillNumberField(field, entry.level);
    kit::moveTo(kHighScoreLevelX, y);
    kit::drawText(std::string_view(field, kLevelCharsShown));
  }
  // Called after the rows are drawn and before the key wait.
  if (gameObservers.highScoresShown) gameObservers.highScoresShown();
  kit::waitForAnyKey();
}
