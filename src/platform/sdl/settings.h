#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/frame.h"

namespace platform {

// The screenshots setting's default: the player's pictures folder, as the file names it.
inline constexpr std::string_view kPlayersPicturesFolder = "~/Pictures/quiventa";

// How frames reach the window.
enum class Drawing {
  kWindowPixels,  // scaled into the window's own pixels, only the changed parts sent
  kRenderer,      // an SDL renderer draws the whole picture each time (SDL_RENDER_DRIVER picks)
};

// The player's settings for the window and the sound, and the few departures from the original
// game a player may choose (main hands those to the game; the rules never see the rest).
struct Settings {
  Scaling scaling = Scaling::kSharp;
  Drawing drawing = Drawing::kWindowPixels;
  bool fullscreen = false;
  int windowWidth = 960;  // when not in full screen
  int windowHeight = 720;
  int volumePercent = 100;  // 0 to 100
  // Beyond the original game, off unless chosen: a key ends each picture of the opening.
  bool skippableOpening = false;
  // Beyond the original game, off unless chosen: the high-score table is kept between runs.
  bool savedHighScores = false;
  // Every game recorded into the recordings folder, the latest 20 kept.
  bool recordEveryGame = false;
  // Where F12 saves pictures of the screen; "~/" stands for the home folder.
  std::string screenshotFolder{kPlayersPicturesFolder};
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The folder F12 saves into: the player's own pictures folder unless the settings name another,
// "~/" standing for the home folder.
std::filesystem::path screenshotFolderOf(const Settings& settings);

// The settings a text holds. A line is "name = value"; '#' starts a comment; a byte-order mark
// before the first line is skipped; the words of a choice (yes, no, sharp, ...) count in any
// case. An unknown name or a bad value adds a warning, with the line's number and the line
// quoted, and is ignored, so that setting keeps its default.
Settings parseSettings(std::string_view text, std::vector<std::string>& warnings);

// The text of a settings file with every setting at its default, each explained.
std::string defaultSettingsText();

// Where the settings live: $XDG_CONFIG_HOME/quiventa/settings.conf, else
// $HOME/.config/quiventa/settings.conf; empty when neither variable is set.
std::filesystem::path settingsPath();

// A settings file is a few hundred bytes; one larger than this is not read.
inline constexpr uint64_t kMaxSettingsBytes = 64 * 1024;

// Reads the settings file, creating it with the defaults on first run when nothing is there.
// Problems (a file that cannot be read or created, bad values) are warned about on standard
// error; a file that cannot be read is left as it is. The game always starts.
Settings loadSettings();

}  // namespace platform
