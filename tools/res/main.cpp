// quiventa-res: lists, takes out, packs and shows the pictures of an image library.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "files/standard_output.h"
#include "platform/pc/video_mode.h"
#include "res/commands.h"

namespace {

// The same text serves --help (standard output) and every wrong call (standard error).
void usage(std::FILE* to) {
  std::fputs(
      "usage: quiventa-res list FILE\n"
      "       quiventa-res extract FILE NAME OUT.pcx\n"
      "       quiventa-res extract FILE --all DIR\n"
      "       quiventa-res pack [--strict] OUT.res IN.pcx...\n"
      "       quiventa-res show FILE NAME --mode 320x200|320x400|640x480 [--flags N]\n"
      "                         --png OUT.png [--raw OUT.bin]\n"
      "  list     one line per entry: name, type, length; for a PCX picture its size and place,\n"
      "           planes, bits per pixel, version, whether the 256-colour palette block is there\n"
      "           and any problem that keeps the game from showing it as meant; then the game's\n"
      "           pictures it lacks\n"
      "  extract  the entry's data bytes, unchanged (the name's case does not matter); with\n"
      "           --all every entry the game can find, into DIR under its stored name\n"
      "  pack     a library of the pictures, each under its file name in upper case (at most\n"
      "           13 characters); every picture is checked first and nothing is written when\n"
      "           one is refused; names the game never shows and the game's pictures left out\n"
      "           are warned about, and with --strict refused\n"
      "  show     the entry on a freshly set screen of the mode, drawn by the game's own display\n"
      "           with the flags (0: the picture's palette, 1: keep the default palette,\n"
      "           2: place at the cursor, 0,0); prints the display's result (0 shown, -1, -2 no\n"
      "           such entry, -3 not a picture the display accepts) and writes the screen as\n"
      "           PNG, one pixel per screen pixel; --raw also writes the page's colour indices,\n"
      "           width x height bytes from the top row down, then the 768 bytes of the 6-bit DAC\n"
      "           (an OUT.res that is one of the pictures or an existing PCX picture is refused)\n"
      "  --help   this text\n"
      "Files are read only when regular, and written whole or not at all.\n"
      "Exit status: 0 done (show: result 0), 1 failed, 2 wrong call.\n",
      to);
}

// A wrong call: what was wrong, then how to call.
int wrongCall(const std::string& why) {
  std::fprintf(stderr, "quiventa-res: %s\n", why.c_str());
  usage(stderr);
  return 2;
}

// Quotes the argument as given, before the usage text.
int cannotUse(const std::string& argument) {
  return wrongCall("cannot use argument \"" + argument + "\"");
}

// File and entry arguments never start with '-': a mistyped option must not become a file.
bool isPlainArgument(const char* argument) {
  // An empty string is not plain either, so "" is refused as a file or an entry name.
  return argument[0] != '\0' && argument[0] != '-';
}

// Only these three texts are accepted; any other leaves mode unchanged and returns false.
bool parseMode(const std::string& text, int16_t& mode) {
  if (text == "320x200") {
    mode = platform::kMode320x200x256;
  } else if (text == "320x400") {
    mode = platform::kMode320x400x256;
  } else if (text == "640x480") {
    mode = platform::kMode640x480x16;
  } else {
    return false;
  }
  return true;
}

// 0 to 65535, the bits of the display's 16-bit flags word.
bool parseFlags(const char* text, int16_t& flags) {
  // Parsed as unsigned, then cast through uint16_t, so the bits are kept: 65535 becomes flags -1
  // and 32768 becomes -32768.
  const char* end = text + std::strlen(text);
  unsigned value = 0;
  const std::from_chars_result result = std::from_chars(text, end, value);
  if (result.ec != std::errc{} || result.ptr != end || end == text || value > 0xFFFF) return false;
  flags = static_cast<int16_t>(static_cast<uint16_t>(value));
  return true;
}

// FILE and NAME stand at fixed places 2 and 3; the rest are option and value pairs.
int show(int argc, char** argv) {
  if (argc < 4) return wrongCall("show needs FILE, NAME, --mode and --png");
  for (int i : {2, 3}) {
    if (!isPlainArgument(argv[i])) return cannotUse(argv[i]);
  }
  restool::ShowRequest request;
  request.libraryPath = argv[2];
  request.name = argv[3];
  bool haveMode = false;
  bool haveFlags = false;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    // Every option takes a value, so a lone option at the end is refused here.
    if (i + 1 >= argc) return wrongCall("\"" + option + "\" needs a value after it");
    const char* value = argv[++i];
    // Each option may be given once: a second --mode fails !haveMode and reaches the refusal, as
    // does a text parseMode rejects.
    if (option == "--mode" && !haveMode && parseMode(value, request.mode)) {
      haveMode = true;
    } else if (option == "--flags" && !haveFlags && parseFlags(value, request.flags)) {
      haveFlags = true;
    } else if (option == "--png" && request.pngPath.empty() && isPlainArgument(value)) {
      request.pngPath = value;
    } else if (option == "--raw" && request.rawPath.empty() && isPlainArgument(value)) {
      request.rawPath = value;
    } else {
      return wrongCall("cannot use \"" + option + " " + value + "\"");
    }
  }
  if (!haveMode) return wrongCall("show needs --mode");
  if (request.pngPath.empty()) return wrongCall("show needs --png");
  return restool::runShow(request, std::cout, std::cerr);
}

// Dispatches on argv[1]. show parses its own options, so it leaves before the plain-argument check
// below.
int run(int argc, char** argv) {
  if (argc < 2) return wrongCall("no command given");
  const std::string command = argv[1];
  if (command == "--help") {
    usage(stdout);
    return 0;
  }
  if (command == "show") return show(argc, argv);
  // The options that stand in a fixed place: extract's --all and pack's --strict.
  const bool extractAll = command == "extract" && argc == 5 && std::strcmp(argv[3], "--all") == 0;
  const bool strict = command == "pack" && argc >= 3 && std::strcmp(argv[2], "--strict") == 0;
  // Every other argument must be plain. In "pack --strict out.res a.pcx", index 2 is allowed
  // because it is --strict.
  for (int i = 2; i < argc; ++i) {
    if (!isPlainArgument(argv[i]) && !(extractAll && i == 3) && !(strict && i == 2)) {
      return cannotUse(argv[i]);
    }
  }
  // The arguments after the command, counted for the messages below.
  const int given = argc - 2;
  if (command == "list") {
    if (given != 1) return wrongCall("list takes one FILE, not " + std::to_string(given));
    return restool::runList(argv[2], std::cout, std::cerr);
  }
  // Tested before plain extract, which would otherwise take --all as NAME and DIR as OUT.pcx.
  if (extractAll) return restool::runExtractAll(argv[2], argv[4], std::cerr);
  if (command == "extract") {
    if (given != 3)
      return wrongCall("extract takes FILE NAME OUT.pcx or FILE --all DIR, not " +
                       std::to_string(given) + " arguments");
    return restool::runExtract(argv[2], argv[3], argv[4], std::cerr);
  }
  if (command == "pack") {
    // With --strict, argv[2] is the flag, so OUT.res is argv[3] and the pictures start at argv[4].
    // "pack --strict out.res" has argc 4, below output + 2 = 5, so it is refused for having no
    // picture.
    const int output = strict ? 3 : 2;  // where the output's name stands
    if (argc < output + 2) return wrongCall("pack takes OUT.res and at least one IN.pcx");
    return restool::runPack(argv[output], std::vector<std::string>(argv + output + 1, argv + argc),
                            std::cerr, strict);
  }
  // Reached for any first argument that is not a command, including an option other than --help.
  return wrongCall("unknown command \"" + command + "\"");
}

}  // namespace

// Like quiventa-replay: standard output is watched from the start, and a report it could not take
// turns status 0 into 1.
int main(int argc, char** argv) {
  files::watchStandardOutput();
  const int status = run(argc, argv);
  // What was printed counts as written too.
  if (!files::finishStandardOutput("quiventa-res") && status == 0) return 1;
  return status;
}
