#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sdl/settings.h"

// What the player asked for on the command line. Options beat the settings file for that run.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<bool> fullscreen{};  // --fullscreen or --window, the last one given
  bool noSound = false;
  std::optional<uint16_t> seed{};
  std::string recordPath{};  // --record FILE
  std::string playPath{};    // --play FILE
  std::string dataDirectory{};
};

// The options after the program's name; nothing, with a message in `error`, for an unknown
// option, a missing or bad value, or options that cannot go together. "--name=value" is read as
// "--name value".
std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> arguments,
                                            std::string& error);

// The usage text --help prints, and the line --version prints.
std::string usageText();
std::string versionText();

// The settings for this run: the file's, with the command line's choices over them.
void applyCommandLine(const CommandLine& line, platform::Settings& settings);
