/*
 * Turns the eight kept entries of a high-score table into a line-based text record, and reads such
 * text back. highScoreRecord writes the format line, then each entry's score, level and escaped
 * name. readHighScoreRecord walks the same lines into a copy of the table and copies it back only
 * when every line parses and nothing follows. writtenAsIs is shared by the writer and the name
 * reader, so both agree on which bytes appear literally and which as %XX.
 */
#include "screens/high_score_record.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kFirstLine = "QUIVENTA high scores 1";

bool writtenAsIs(unsigned char byte) {
  // Space, control bytes, DEL, bytes above 0x7E and '%' all fail this test, so a written name
  // holds no space and each line splits into exactly three words.
  return byte > ' ' && byte < 0x7F && byte != '%';
}

int hexDigit(char c) {
  // Only the upper-case hex digits the writer emits count, so "%2a" is refused.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename Number>
bool readNumber(std::string_view text, Number low, Number high, Number& out) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be the number: "12x" stops at 'x', so end falls short and the word is
  // refused, as are an empty word and a value outside Number's range.
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

// The next space-separated word of `line`, taken off its front.
std::string_view nextWord(std::string_view& line) {
  const auto space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  return word;
}

bool readName(std::string_view text, char (&name)[kHighScoreNameBytes]) {
  char bytes[kHighScoreNameBytes] = {};
  int length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A twelfth decoded byte is refused before it is stored, which keeps the last byte of the
    // field for the zero.
    if (length == kHighScoreNameChars) return false;
    char byte = text[i];
    if (byte == '%') {
      // "%4" at the end of the word lacks its second digit: i + 2 must still be inside the word.
      if (i + 2 >= text.size()) return false;
      const int high = hexDigit(text[i + 1]);
      const int low = hexDigit(text[i + 2]);
      // %00 is refused because a zero byte inside the name would end it, and the next write would
      // drop whatever followed.
      if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
      byte = static_cast<char>(high * 16 + low);
      i += 2;
    } else if (!writtenAsIs(static_cast<unsigned char>(byte))) {
      return false;
    }
    bytes[length++] = byte;
  }
  // The field is overwritten only once every byte has decoded; an empty name word gives twelve
  // zero bytes.
  std::memcpy(name, bytes, sizeof bytes);
  return true;
}

}  // namespace

std::string highScoreRecord(const HighScoreTable& table) {
  std::string text(kFirstLine);
  text += '\n';
  for (int i = 0; i < kKeptHighScoreEntries; ++i) {
    const HighScoreEntry& entry = table.entries[i];
    text += std::to_string(entry.score) + ' ' + std::to_string(entry.level) + ' ';
    // The name stops at its first zero byte or after 11 bytes, whichever comes first.
    for (int c = 0; c < kHighScoreNameChars && entry.name[c] != 0; ++c) {
      const auto byte = static_cast<unsigned char>(entry.name[c]);
      if (writtenAsIs(byte)) {
        text += static_cast<char>(byte);
      } else {
        constexpr char kDigits[] = "0123456789ABCDEF";
        text += '%';
        // A space (0x20) is written as %20, the byte 0xE9 as %E9.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
      }
    }
    text += '\n';
  }
  return text;
}

bool readHighScoreRecord(std::string_view text, HighScoreTable& table, std::string& problem) {
  // Working on a copy leaves entry 8 as the caller had it and the caller's table untouched on any
  // failure.
  HighScoreTable read = table;
  auto nextLine = [&text]() {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
  };
  if (nextLine() != kFirstLine) {
    problem = "the first line is not \"" + std::string(kFirstLine) + "\"";
    return false;
  }
  for (int i = 0; i < kKeptHighScoreEntries; ++i) {
    const std::string lineName = "line " + std::to_string(i + 2);
    if (text.empty()) {
      problem = "it ends before " + lineName;
      return false;
    }
    std::string_view line = nextLine();
    HighScoreEntry& entry = read.entries[i];
    const std::string_view score = nextWord(line);
    const std::string_view level = nextWord(line);
    if (!readNumber<int32_t>(score, INT32_MIN, INT32_MAX, entry.score) ||
        !readNumber<int16_t>(level, INT16_MIN, INT16_MAX, entry.level) ||
        !readName(line, entry.name)) {
      problem = lineName + " is not \"score level name\"";
      return false;
    }
  }
  if (!text.empty()) {
    problem = "there is more after line " + std::to_string(kKeptHighScoreEntries + 1);
    return false;
  }
  table = read;
  return true;
}
