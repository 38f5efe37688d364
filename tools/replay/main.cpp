// quiventa-replay --seed N --keys FILE [--trace] [--frame N FILE]...
// quiventa-replay --seed N --bot-keys FILE
// Runs the whole program headless with a 16-bit seed and a key script and prints what happened;
// or lets the bot play one game and writes the keys it typed as a key script.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "bot/bot.h"
#include "bot/replay.h"
#include "files/read_file.h"
#include "files/standard_output.h"
#include "files/write_file.h"

namespace {

// Key scripts are a few kilobytes of text; anything far larger is not one.
constexpr uint64_t kMaxKeyScriptBytes = 64u << 20;

void usage(std::FILE* to) {
  std::fputs(
      "usage: quiventa-replay --seed N --keys FILE [--trace] [--frame N FILE]...\n"
      "       quiventa-replay --seed N --bot-keys FILE\n"
      "  --seed N        the 16-bit seed (0 to 65535)\n"
      "  --keys FILE     the key script: @N:KEY before keyboard poll N, KEY for a waiting read\n"
      "  --trace         one line per rising step, and the high-score table when shown\n"
      "  --frame N FILE  after rising step N, the visible page's indices and the DAC to FILE\n"
      "  --bot-keys FILE the bot plays one game from the seed; the keys it typed, as a key\n"
      "                  script, to FILE (the recorded bot game of the tests is made so)\n"
      "  --help          this text\n"
      "The program runs from the current directory, which must hold quiventa.res.\n"
      "Exit status: the program's own (0 after a normal quit), or 2 when the call, the key\n"
      "script or a frame is wrong (a frame file not written, a frame's step never reached),\n"
      "1 when standard output cannot take the report.\n",
      to);
}

bool parseNumber(const char* text, uint64_t max, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const std::from_chars_result result = std::from_chars(text, end, value);
  return result.ec == std::errc{} && result.ptr == end && end != text && value <= max;
}

int run(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(stdout);
    return 0;
  }
  ReplayOptions options;
  bool haveSeed = false;
  const char* keysPath = nullptr;
  const char* botKeysPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    uint64_t number = 0;
    if (arg == "--seed" && i + 1 < argc && parseNumber(argv[i + 1], 65535, number)) {
      options.seed = static_cast<uint16_t>(number);
      haveSeed = true;
      ++i;
    } else if (arg == "--keys" && i + 1 < argc) {
      keysPath = argv[++i];
    } else if (arg == "--bot-keys" && i + 1 < argc) {
      botKeysPath = argv[++i];
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--frame" && i + 2 < argc && parseNumber(argv[i + 1], UINT64_MAX, number) &&
               number > 0) {
      options.frames.push_back(FrameRequest{number, argv[i + 2]});
      i += 2;
    } else {
      std::fprintf(stderr, "quiventa-replay: cannot use argument \"%s\"\n", argv[i]);
      usage(stderr);
      return 2;
    }
  }
  if (botKeysPath != nullptr) {
    if (!haveSeed || keysPath != nullptr || options.trace || !options.frames.empty()) {
      std::fputs("quiventa-replay: --bot-keys takes --seed N and nothing else\n", stderr);
      usage(stderr);
      return 2;
    }
    const std::string script = botKeyScript(options.seed, 1);
    std::string error;
    if (!files::writeFileWhole(
            botKeysPath, std::span(reinterpret_cast<const uint8_t*>(script.data()), script.size()),
            error)) {
      std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (!haveSeed || keysPath == nullptr) {
    std::fprintf(stderr, "quiventa-replay: %s\n",
                 haveSeed ? "--keys FILE is missing" : "--seed N is missing");
    usage(stderr);
    return 2;
  }
  std::string error;
  if (!files::readWholeFile(keysPath, kMaxKeyScriptBytes, options.keyScript, error)) {
    std::fprintf(stderr, "quiventa-replay: cannot read the key script: %s\n", error.c_str());
    return 2;
  }
  const int status = runReplay(options, std::cout, error);
  std::cout.flush();
  if (!error.empty()) std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  files::watchStandardOutput();
  const int status = run(argc, argv);
  // The report is what was asked for: a report cut short is a failure.
  if (!files::finishStandardOutput("quiventa-replay") && status == 0) return 1;
  return status;
}
