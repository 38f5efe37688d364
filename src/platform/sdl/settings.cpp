/*
 * Finds, reads and writes the player's settings file. One table holds a row per setting: its name,
 * the allowed values as a warning shows them, a function that parses and applies a value, and one
 * that prints the value in force. parseSettings walks the text a line at a time, looks up each
 * name in that table and applies the value, collecting a warning for each line it cannot use.
 * loadSettings reads the file, or writes defaultSettingsText when no file exists, and prints each
 * warning to standard error prefixed with the path.
 */
#include "platform/sdl/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <system_error>
#include <utility>

#include "files/quoted_text.h"
#include "files/read_file.h"
#include "files/user_folders.h"
#include "files/write_file.h"

namespace platform {

namespace {

// Spaces, tabs and carriage returns go from both ends, so a file saved with CRLF line ends reads
// the same; an all-blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The whole text must be one decimal int in [low, high]. "12x" fails because from_chars stops
// before the end, "+5" fails because from_chars takes no plus sign, and "" fails with
// invalid_argument. On failure `out` is untouched, which keeps the earlier value.
bool parseInt(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which it does not accept.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Sets `out` to the value named by `text` (in any case: "Yes" and "YES" are "yes"), one of the
// two names given.
template <typename Value>
bool parseChoice(std::string_view text, std::pair<std::string_view, Value> first,
                 std::pair<std::string_view, Value> second, Value& out) {
  // The two names are tried in order; with no match `out` keeps its value and false is returned.
  for (const auto& [name, value] : {first, second}) {
    if (equalIgnoringCase(text, name)) {
      out = value;
      return true;
    }
  }
  return false;
}

// One setting: its name, the values it takes as a warning names them, how a value is applied
// (false, changing nothing, for a bad one) and how the value in force is written.
struct SettingRow {
  std::string_view name;
  std::string_view allowed;
  bool (*apply)(std::string_view value, Settings& settings);
  std::string (*inForce)(const Settings& settings);
};

// The rows' order is the order knownNames lists them in a warning. A name must appear once, since
// settingNamed returns the first row that matches.
constexpr SettingRow kSettingRows[] = {
    {"scaling", "sharp or integer",
     [](std::string_view value, Settings& settings) {
       return parseChoice(value, {"sharp", Scaling::kSharp}, {"integer", Scaling::kInteger},
                          settings.scaling);
     },
     [](const Settings& settings) {
       return std::string(settings.scaling == Scaling::kSharp ? "sharp" : "integer");
     }},
    {"drawing", "window or renderer",
     [](std::string_view value, Settings& settings) {
       return parseChoice(value, {"window", Drawing::kWindowPixels},
                          {"renderer", Drawing::kRenderer}, settings.drawing);
     },
     [](const Settings& settings) {
       return std::string(settings.drawing == Drawing::kWindowPixels ? "window" : "renderer");
     }},
    {"fullscreen", "yes or no",
     [](std::string_view value, Settings& settings) {
       return parseChoice(value, {"yes", true}, {"no", false}, settings.fullscreen);
     },
     [](const Settings& settings) { return std::string(settings.fullscreen ? "yes" : "no"); }},
    {"window_width", "320 to 16384",
     [](std::string_view value, Settings& settings) {
       return parseInt(value, 320, 16384, settings.windowWidth);
     },
     [](const Settings& settings) { return std::to_string(settings.windowWidth); }},
    {"window_height", "200 to 16384",
     [](std::string_view value, Settings& settings) {
       return parseInt(value, 200, 16384, settings.windowHeight);
     },
     [](const Settings& settings) { return std::to_string(settings.windowHeight); }},
    {"volume", "0 to 100",
     [](std::string_view value, Settings& settings) {
       return parseInt(value, 0, 100, settings.volumePercent);
     },
     [](const Settings& settings) { return std::to_string(settings.volumePercent); }},
    {"opening", "whole or skippable",
     [](std::string_view value, Settings& settings) {
       return parseChoice(value, {"whole", false}, {"skippable", true}, settings.skippableOpening);
     },
     [](const Settings& settings) {
       return std::string(settings.skippableOpening ? "skippable" : "whole");
     }},
    {"record", "yes or no",
     [](std::string_view value, Settings& settings) {
       return parseChoice(value, {"yes", true}, {"no", false}, settings.recordEveryGame);
     },
     [](const Settings& settings) { return std::string(settings.recordEveryGame ? "yes" : "no"); }},
    {"screenshots", "a folder",
     [](std::string_view value, Settings& settings) {
       // An empty value is refused, so the folder keeps its default or an earlier value; any other
       // text is stored as written and only read by screenshotFolderOf.
       if (value.empty()) return false;
       settings.screenshotFolder = std::string(value);
       return true;
     },
     [](const Settings& settings) { return settings.screenshotFolder; }},
    {"high_scores", "session or saved",
     [](std::string_view value, Settings& settings) {
       return parseChoice(value, {"session", false}, {"saved", true}, settings.savedHighScores);
     },
     [](const Settings& settings) {
       return std::string(settings.savedHighScores ? "saved" : "session");
     }},
};

const SettingRow* settingNamed(std::string_view name) {
  for (const SettingRow& row : kSettingRows) {
    // The name match is exact and case-sensitive: "Volume" is unknown even though the values of a
    // choice count in any case.
    if (row.name == name) return &row;
  }
  return nullptr;
}

std::string knownNames() {
  std::string names;
  for (const SettingRow& row : kSettingRows) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

}  // namespace

Settings parseSettings(std::string_view text, std::vector<std::string>& warnings) {
  Settings settings;
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it is no part of a line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The mark is skipped only at the very start of the text, never at the start of a later line.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line with no newline is still read; substr(0, npos) above took all that was left of
    // the text.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    // The comment cut comes first, so a value cannot hold '#': "screenshots = ~/a#b" gives "~/a".
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : trimmed(line.substr(equals + 1));
    // The quoted line is the trimmed one with its comment removed, not the raw line.
    const std::string where =
        "line " + std::to_string(lineNumber) + ", " + files::quotedText(line) + ": ";
    // A line with no '=' counts as unknown even when its name is known: a bare "volume" gets the
    // "not a setting" warning.
    const SettingRow* row = equals == std::string_view::npos ? nullptr : settingNamed(name);
    if (row == nullptr) {
      warnings.push_back(where + "not a setting this version knows (" + knownNames() +
                         "); ignored");
      continue;
    }
    // A bad value leaves the setting as it was: its default, or an earlier good line's value.
    if (!row->apply(value, settings)) {
      warnings.push_back(where + std::string(row->name) + " is " + std::string(row->allowed) +
                         "; using " + row->inForce(settings));
    }
  }
  return settings;
}

std::string defaultSettingsText() {
  return "# QUIVENTA's settings for the window and the sound. Lines are \"name = value\";\n"
         "# '#' starts a comment. A missing or bad value means its default.\n"
         "\n"
         "# How the picture is scaled: sharp (whole multiples, then a smooth fit to the window's\n"
         "# largest 4:3 area) or integer (every row repeated a whole number of times, so all rows\n"
         "# are equally tall, and the width from the old monitor's 4:3 shape; a wider border).\n"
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
         "# The high-score table: session, kept only while the game runs, as it always was, or\n"
         "# saved, kept between runs in high_scores.txt in $XDG_DATA_HOME/quiventa (else\n"
         "# ~/.local/share/quiventa). A damaged file is reported, renamed to end in .damaged and\n"
         "# the table starts empty.\n"
         "high_scores = session\n"
         "\n"
         "# Record every game (yes or no) into the recordings folder ($XDG_DATA_HOME or\n"
         "# ~/.local/share, then quiventa/recordings), keeping the latest 20.\n"
         "record = no\n"
         "\n"
         "# The folder F12 saves pictures of the screen into.\n"
         "screenshots = " +
         std::string(kPlayersPicturesFolder) + "\n";
}

std::filesystem::path screenshotFolderOf(const Settings& settings) {
  // Only the exact default text asks for the platform's pictures folder; when that is unknown, or
  // the setting names anything else, expandHome handles a leading "~/".
  if (settings.screenshotFolder == kPlayersPicturesFolder) {
    const std::filesystem::path pictures = files::picturesFolder();
    if (!pictures.empty()) return pictures;
  }
  return files::expandHome(settings.screenshotFolder);
}

std::filesystem::path settingsPath() {
  const std::filesystem::path folder = files::configFolder();
  // An empty folder stays an empty path, which loadSettings takes as "no place for a file" and
  // uses the defaults.
  return folder.empty() ? folder : folder / "settings.conf";
}

Settings loadSettings() {
  const std::filesystem::path path = settingsPath();
  if (path.empty()) return Settings{};
  std::string text;
  std::string error;
  // Any failure lands here, including a file larger than kMaxSettingsBytes.
  if (!files::readWholeFile(path.string(), kMaxSettingsBytes, text, error)) {
    struct stat status {};
    // lstat examines a link itself, so a dangling symbolic link counts as present and is neither
    // followed nor written over.
    const bool absent = ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
    if (!absent) {
      // The player's own file is never replaced: it may hold settings worth keeping.
      std::fprintf(stderr, "quiventa: %s; the defaults are used and the file is left as it is\n",
                   error.c_str());
      return Settings{};
    }
    if (!files::makeFolders(path.parent_path(), error)) {
      std::fprintf(stderr, "quiventa: %s; the defaults are used\n", error.c_str());
      return Settings{};
    }
    const std::string defaults = defaultSettingsText();
    if (!files::createNewFile(
            path.string(),
            std::span(reinterpret_cast<const uint8_t*>(defaults.data()), defaults.size()), error)) {
      std::fprintf(stderr, "quiventa: %s; the defaults are used\n", error.c_str());
    }
    // Every branch that fails to read the file returns the defaults; the text just written holds
    // the same values, so it is not parsed.
    return Settings{};
  }
  std::vector<std::string> warnings;
  const Settings settings = parseSettings(text, warnings);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "quiventa: %s, %s\n", path.c_str(), warning.c_str());
  }
  return settings;
}

}  // namespace platform
