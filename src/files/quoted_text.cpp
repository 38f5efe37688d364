/*
 * Quotes at most kQuotedChars bytes and turns any byte outside ' '..'~' into '?'; an 81-byte text
 * shows its first 80 and then "...".
 */
#include "files/quoted_text.h"

namespace files {

std::string quotedText(std::string_view text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kQuotedChars; ++i) {
    const char c = text[i];
    quoted += (c >= ' ' && c <= '~') ? c : '?';
  }
  quoted += text.size() > kQuotedChars ? "\"..." : "\"";
  return quoted;
}

}  // namespace files
