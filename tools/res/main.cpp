// quiventa-res: lists, takes out, packs and shows the pictures of an image library.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/video_mode.h"
#include "res/commands.h"

namespace {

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
      "Exit status: 0 done (show: result 0), 1 failed, 2 wrong call.\n",
      to);
}

int wrongCall() {
  usage(stderr);
  return 2;
}

// File and entry arguments never start with '-': a mistyped option must not become a file.
bool isPlainArgument(const char* argument) {
  return argument[0] != '\0' && argument[0] != '-';
}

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
  const char* end = text + std::strlen(text);
  unsigned value = 0;
  const std::from_chars_result result = std::from_chars(text, end, value);
  if (result.ec != std::errc{} || result.ptr != end || end == text || value > 0xFFFF) return false;
  flags = static_cast<int16_t>(static_cast<uint16_t>(value));
  return true;
}

int show(int argc, char** argv) {
  if (argc < 4 || !isPlainArgument(argv[2]) || !isPlainArgument(argv[3])) return wrongCall();
  restool::ShowRequest request;
  request.libraryPath = argv[2];
  request.name = argv[3];
  bool haveMode = false;
  bool haveFlags = false;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return wrongCall();
    const char* value = argv[++i];
    if (option == "--mode" && !haveMode && parseMode(value, request.mode)) {
      haveMode = true;
    } else if (option == "--flags" && !haveFlags && parseFlags(value, request.flags)) {
      haveFlags = true;
    } else if (option == "--png" && request.pngPath.empty() && isPlainArgument(value)) {
      request.pngPath = value;
    } else if (option == "--raw" && request.rawPath.empty() && isPlainArgument(value)) {
      request.rawPath = value;
    } else {
      return wrongCall();
    }
  }
  if (!haveMode || request.pngPath.empty()) return wrongCall();
  return restool::runShow(request, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(stdout);
    return 0;
  }
  if (argc < 2) return wrongCall();
  const std::string command = argv[1];
  // The options that stand in a fixed place: extract's --all and pack's --strict.
  const bool extractAll = command == "extract" && argc == 5 && std::strcmp(argv[3], "--all") == 0;
  const bool strict = command == "pack" && argc >= 3 && std::strcmp(argv[2], "--strict") == 0;
  for (int i = 2; i < argc && command != "show"; ++i) {
    if (!isPlainArgument(argv[i]) && !(extractAll && i == 3) && !(strict && i == 2)) {
      return wrongCall();
    }
  }
  if (extractAll) return restool::runExtractAll(argv[2], argv[4], std::cerr);
  if (command == "list" && argc == 3) return restool::runList(argv[2], std::cout, std::cerr);
  if (command == "extract" && argc == 5) {
    return restool::runExtract(argv[2], argv[3], argv[4], std::cerr);
  }
  const int packed = strict ? 3 : 2;  // where the output's name stands
  if (command == "pack" && argc >= packed + 2) {
    return restool::runPack(argv[packed], std::vector<std::string>(argv + packed + 1, argv + argc),
                            std::cerr, strict);
  }
  if (command == "show") return show(argc, argv);
  return wrongCall();
}
