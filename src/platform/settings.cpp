/*
 * Reads the player's settings from a plain "name = value" text file. loadSettings finds the file
 * through settingsPath; when it cannot be opened, it writes defaultSettingsText there and returns
 * the defaults. Otherwise it hands the text to parseSettings, which strips comments and blanks
 * line by line and passes each pair to apply. A bad line becomes a warning, printed with the
 * file's path, and never stops the other lines from being read.
 */
#include "platform/settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF line endings parse
// the same way; a line made only of these becomes empty.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The whole text must be one number in [low, high], both ends included: "12x", an empty value and
// out-of-range numbers all fail and leave out untouched.
bool parseInt(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

// Sets `out` to the value named by `text`, one of the two names given.
template <typename Value>
bool parseChoice(std::string_view text, std::pair<std::string_view, Value> first,
                 std::pair<std::string_view, Value> second, Value& out) {
  // Names must match exactly, including case, so "Yes" or "SHARP" is rejected.
  for (const auto& [name, value] : {first, second}) {
    if (text == name) {
      out = value;
      return true;
    }
  }
  return false;
}

// Applies one "name = value" pair; false, changing nothing, for an unknown name or a bad value.
bool apply(std::string_view name, std::string_view value, Settings& settings) {
  if (name == "scaling") {
    return parseChoice(value, {"sharp", Scaling::kSharp}, {"integer", Scaling::kInteger},
                       settings.scaling);
  }
  if (name == "drawing") {
    return parseChoice(value, {"window", Drawing::kWindowPixels}, {"renderer", Drawing::kRenderer},
                       settings.drawing);
  }
  if (name == "fullscreen")
    return parseChoice(value, {"yes", true}, {"no", false}, settings.fullscreen);
  if (name == "window_width") return parseInt(value, 320, 16384, settings.windowWidth);
  if (name == "window_height") return parseInt(value, 200, 16384, settings.windowHeight);
  if (name == "volume") return parseInt(value, 0, 100, settings.volumePercent);
  if (name == "opening") {
    return parseChoice(value, {"whole", false}, {"skippable", true}, settings.skippableOpening);
  }
  if (name == "record")
    return parseChoice(value, {"yes", true}, {"no", false}, settings.recordEveryGame);
  // Any non-empty text is taken as the folder as written; an empty value falls through to false
  // and so to a warning.
  if (name == "screenshots" && !value.empty()) {
    settings.screenshotFolder = std::string(value);
    return true;
  }
  return false;
}

}  // namespace

// When a name appears twice, the later line wins. lineNumber counts every line, blank and comment
// lines too, so a warning names the line as an editor numbers it.
Settings parseSettings(std::string_view text, std::vector<std::string>& warnings) {
  Settings settings;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // After the last '\n' the rest is empty, so a file ending in a newline makes no extra line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    // Everything from the first '#' on is dropped, so no value can contain '#'. For example,
    // "volume = 150 # loud" becomes "volume = 150", which fails the 0..100 range and is warned
    // about.
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : trimmed(line.substr(equals + 1));
    // A failed apply leaves the setting as it was: its default, or an earlier good line's value.
    if (equals == std::string_view::npos || !apply(name, value, settings)) {
      warnings.push_back("line " + std::to_string(lineNumber) + ": \"" + std::string(line) +
                         "\" is not a setting or value this version knows; it is ignored");
    }
  }
  return settings;
}

// Every setting line here names a value apply accepts, so a freshly written file parses with no
// warnings.
std::string defaultSettingsText() {
  return "# QUIVENTA's settings for the window and the sound. Lines are \"name = value\";\n"
         "# '#' starts a comment. A missing or bad value means its default.\n"
         "\n"
         "# How the picture is scaled: sharp (whole multiples, then a smooth fit to the window)\n"
         "# or integer (whole multiples only, every pixel the same size).\n"
         "scaling = sharp\n"
         "\n"
         "# How the picture reaches the window: window (drawn into the window's own pixels,\n"
         "# only what changed sent; light on the processor) or renderer (an SDL renderer draws\n"
         "# the whole picture each time; SDL_RENDER_DRIVER picks which). Where the window\n"
         "# system has no pixels of a window's own, the renderer is used.\n"
         "drawing = window\n"
         "\n"
         "# Start in full screen: yes or no. Alt+Enter switches while playing.\n"
         "fullscreen = no\n"
         "\n"
         "# The window's size in pixels when not in full screen.\n"
         "window_width = 960\n"
         "window_height = 720\n"
         "\n"
         "# The speaker's loudness, 0 (silent) to 100.\n"
         "volume = 100\n"
         "\n"
         "# The opening (the maker's splash, the title and the credits): whole, as the game\n"
         "# always showed it, or skippable (a key ends the picture on view and is used up).\n"
         "opening = whole\n"
         "\n"
         "# Record every game (yes or no) into the recordings folder ($XDG_DATA_HOME or\n"
         "# ~/.local/share, then quiventa/recordings), keeping the latest 20.\n"
         "record = no\n"
         "\n"
         "# The folder F12 saves pictures of the screen into.\n"
         "screenshots = ~/Pictures/quiventa\n";
}

// Only a leading "~/" is expanded, and only when HOME is absolute; "~" alone, "~name/x" and all
// other paths come back unchanged.
std::filesystem::path expandHome(std::string_view path) {
  const char* home = std::getenv("HOME");
  if (path.starts_with("~/") && home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / path.substr(2);
  }
  return std::filesystem::path(path);
}

// XDG_CONFIG_HOME is used only when it is absolute, then HOME/.config; with neither, the empty
// path means there is no settings file.
std::filesystem::path settingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    return std::filesystem::path(config) / "quiventa" / "settings.conf";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".config" / "quiventa" / "settings.conf";
  }
  return {};
}

Settings loadSettings() {
  const std::filesystem::path path = settingsPath();
  if (path.empty()) return Settings{};
  std::ifstream file(path, std::ios::binary);
  // Folders are created first with any error ignored; a failed write still shows up as the
  // stream's failure below. The defaults are returned without reading back what was written.
  if (!file) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream created(path, std::ios::binary);
    created << defaultSettingsText();
    if (!created) {
      std::fprintf(stderr, "quiventa: cannot write the settings file %s; the defaults are used\n",
                   path.c_str());
    }
    return Settings{};
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::vector<std::string> warnings;
  const Settings settings = parseSettings(text.str(), warnings);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "quiventa: %s, %s\n", path.c_str(), warning.c_str());
  }
  return settings;
}

}  // namespace platform
