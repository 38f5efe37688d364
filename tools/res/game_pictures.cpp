/*
 * Compares a library's stored names with the game's picture catalogue, upper-casing each catalogue
 * name to the form a packed library stores it in. It also joins names into one comma-separated
 * line for messages.
 */
#include "res/game_pictures.h"

#include "library/picture_names.h"
#include "resfile/library_writer.h"

namespace restool {

bool isGamePicture(const std::string& storedName) {
  for (const char* name : library::kAllPictures) {
    if (resfile::upperCase(name) == storedName) return true;
  }
  return false;
}

std::vector<std::string> missingGamePictures(const std::set<std::string>& storedNames) {
  std::vector<std::string> missing;
  for (const char* name : library::kAllPictures) {
    const std::string stored = resfile::upperCase(name);
    if (!storedNames.contains(stored)) missing.push_back(stored);
  }
  return missing;
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  // The separator goes before every name but the first, so {"A", "B"} gives "A, B" and an empty
  // list gives "".
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace restool
