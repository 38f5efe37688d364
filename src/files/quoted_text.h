#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// How much of a line read from a file a message quotes.
inline constexpr std::size_t kQuotedChars = 80;

// `text` in double quotes for a message: printable ASCII kept, any other byte shown as '?', cut
// after kQuotedChars characters ("..." follows the quotes then). A terminal never sees an escape
// sequence or a stray byte from a file, nor a line of megabytes.
std::string quotedText(std::string_view text);

}  // namespace files
