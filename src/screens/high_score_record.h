#pragma once

#include <string>
#include <string_view>

#include "screens/high_scores.h"

// The high-score table as text, for keeping it between runs: a first line naming the format,
// then one line per kept entry, "score level name". The name is its bytes up to the first zero,
// each byte other than a printable one (space and '%' too) written as %XX, so every line is one
// word, one number, another.

inline constexpr int kKeptHighScoreEntries = kHighScoreEntries - 1;  // entry 8 is scratch

std::string highScoreRecord(const HighScoreTable& table);
// Fills entries 0 to 7 of `table` from `text`; false, with `problem` saying what is wrong and the
// table untouched, for text that is not a whole record.
bool readHighScoreRecord(std::string_view text, HighScoreTable& table, std::string& problem);
