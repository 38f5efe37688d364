#pragma once

#include <set>
#include <string>
#include <vector>

// The pictures the game shows, by the names a library stores them under (upper case).
namespace restool {

bool isGamePicture(const std::string& storedName);
// The game's pictures that are not among `storedNames`, in the catalogue's order.
std::vector<std::string> missingGamePictures(const std::set<std::string>& storedNames);
// "A, B, C".
std::string listed(const std::vector<std::string>& names);

}  // namespace restool
