/*
 * Turns the program's arguments into a CommandLine, checking values and which options may go
 * together, and supplies the help and version texts. applyCommandLine then lays the parsed choices
 * over the settings read from file.
 */
#include "launch/command_line.h"

#include <charconv>
#include <vector>

#include "platform/recording/recording.h"

namespace {

// Accepts only plain decimal digits that fill the whole text: from_chars into an unsigned rejects
// a sign, and a value too large for unsigned fails with result_out_of_range. "12x" stops early, so
// ptr is short and it is refused; "70000" parses but is over 65535.
bool parseSeed(std::string_view text, uint16_t& seed) {
  unsigned value = 0;
  const std::from_chars_result parsed =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() ||
      value > 65535) {
    return false;
  }
  seed = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> arguments,
                                            std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view option = arguments[i];
    std::optional<std::string_view> attached;
    // Only "--" options are split, at the first '=': "--seed=42" gives option "--seed" and value
    // "42", and "--data=a=b" gives value "a=b". "-h=1" stays whole and ends up an unknown option.
    if (const std::size_t equals = option.find('=');
        option.starts_with("--") && equals != option.npos) {
      attached = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    const bool takesValue =
        option == "--seed" || option == "--record" || option == "--play" || option == "--data";
    // A flag written with a value, such as "--help=1", is refused rather than having the value
    // ignored.
    if (attached && !takesValue) {
      error = "the option " + std::string(option) + " takes no value";
      return std::nullopt;
    }
    std::string_view value;
    if (takesValue) {
      if (attached) {
        value = *attached;
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, so "--record --help" records into a
        // file named "--help".
        value = arguments[++i];
      } else {
        error = "the option " + std::string(option) + " needs a value";
        return std::nullopt;
      }
      // Reached for "--seed=" and for an empty next argument.
      if (value.empty()) {
        error = "the option " + std::string(option) + " needs a value that is not empty";
        return std::nullopt;
      }
    }
    // A repeated option overwrites the earlier one, so the last seed or path given wins.
    if (option == "--help" || option == "-h") {
      line.help = true;
    } else if (option == "--version") {
      line.version = true;
    } else if (option == "--fullscreen") {
      line.fullscreen = true;
    } else if (option == "--window") {
      line.fullscreen = false;
    } else if (option == "--no-sound") {
      line.noSound = true;
    } else if (option == "--seed") {
      uint16_t seed = 0;
      if (!parseSeed(value, seed)) {
        error = "the seed \"" + std::string(value) + "\" is not a whole number from 0 to 65535";
        return std::nullopt;
      }
      line.seed = seed;
    } else if (option == "--record") {
      line.recordPath = value;
    } else if (option == "--play") {
      line.playPath = value;
    } else if (option == "--data") {
      line.dataDirectory = value;
    } else {
      // The message quotes the argument as given, "=value" included.
      error = "unknown option \"" + std::string(arguments[i]) + "\"";
      return std::nullopt;
    }
  }
  // Any seed counts here, 0 as well, because seed is tested for presence rather than value.
  if (!line.playPath.empty() && (line.seed || !line.recordPath.empty())) {
    error = "--play shows a recording as it was played: it takes no --seed or --record";
    return std::nullopt;
  }
  return line;
}

std::string usageText() {
  return "usage: quiventa [OPTION]...\n"
         "Play QUIVENTA, the action puzzle game.\n"
         "\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "  --fullscreen     start in full screen (Alt+Enter switches while playing)\n"
         "  --window         start in a window\n"
         "  --no-sound       play without sound\n"
         "  --seed N         start the game with seed N (0 to 65535): the same seed, the same "
         "pieces\n"
         "  --record FILE    record the game into FILE, to play back or share\n"
         "  --play FILE      play a recording back in the window; Esc stops it\n"
         "  --data DIR       the folder that holds quiventa.res\n"
         "\n"
         "These options beat the settings file (~/.config/quiventa/settings.conf) for this run.\n"
         "F12 saves a picture of the screen; Alt+Enter switches full screen.\n";
}

std::string versionText() {
  return "quiventa " + std::string(platform::gameVersion()) + "\n";
}

// Only the screen choice and sound change the settings; the seed, the recording paths and the data
// folder stay in the CommandLine for the caller. --no-sound works by setting the volume to zero.
void applyCommandLine(const CommandLine& line, platform::Settings& settings) {
  if (line.fullscreen) settings.fullscreen = *line.fullscreen;
  if (line.noSound) settings.volumePercent = 0;
}
