#pragma once

#include <string>
#include <vector>

// Screens put together from the finished library the way the game puts them together (the play
// screen with tiles, markers, boxes and texts; the game-over picture; the high-score table), as
// PNGs for review.
namespace mkres {

// False, with `error` saying why, when one cannot be written.
bool writePreviews(const std::vector<uint8_t>& library, const std::string& directory,
                   std::string& error);

}  // namespace mkres
