// quiventa-replay (--seed N --keys FILE | --recording FILE) [--trace] [--frame N FILE]...
// quiventa-replay --seed N --bot-keys FILE
// Runs the whole program headless with a 16-bit seed and a key script and prints what happened;
// or lets the bot play one game and writes the keys it typed as a key script.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "bot/bot.h"
#include "bot/replay.h"
#include "files/read_file.h"
#include "files/standard_output.h"
#include "files/write_file.h"
#include "launch/recording_files.h"
#include "replay/gif_capture.h"

namespace {

// Key scripts are a few kilobytes of text; anything far larger is not one.
constexpr uint64_t kMaxKeyScriptBytes = 64u << 20;

void usage(std::FILE* to) {
  std::fputs(
      "usage: quiventa-replay (--seed N --keys FILE | --recording FILE) [--trace]\n"
      "                       [--final-hash] [--frame N FILE]...\n"
      "                       [--gif OUT.gif [--from STEP] [--to STEP] [--scale K]]\n"
      "       quiventa-replay --seed N --bot-keys FILE\n"
      "  --seed N        the 16-bit seed (0 to 65535)\n"
      "  --keys FILE     the key script: @N:KEY before keyboard poll N, KEY for a waiting read,\n"
      "                  ~F:KEY for a waiting read once F retraces have passed\n"
      "  --recording FILE  a recording made by quiventa --record: its seed and keys\n"
      "  --trace         one line per rising step, and the high-score table when shown\n"
      "  --final-hash    \"final frame H\" at the end: the last picture's hash, as the\n"
      "                  window's state file gives it at each key wait\n"
      "  --frame N FILE  after rising step N, the visible page's indices and the DAC to FILE\n"
      "  --gif OUT.gif   the play screens as an animated GIF, from the end of rising step\n"
      "                  --from (1 unless told) to the end of --to (the last unless told),\n"
      "                  each pixel K x K (--scale, 1 to 16); its first frame is --frame's\n"
      "  --bot-keys FILE the bot plays one game from the seed; the keys it typed, as a key\n"
      "                  script, to FILE (the recorded bot game of the tests is made so)\n"
      "  --help          this text\n"
      "The program runs from the current directory, which must hold quiventa.res.\n"
      "Exit status: the program's own (0 after a normal quit), or 2 when the call, the key\n"
      "script, the recording or a frame is wrong (a frame file not written, a frame's step\n"
      "never reached), 1 when standard output cannot take the report.\n",
      to);
}

int wrongCall(const std::string& why) {
  std::fprintf(stderr, "quiventa-replay: %s\n", why.c_str());
  usage(stderr);
  return 2;
}

bool parseNumber(const char* text, uint64_t max, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const std::from_chars_result result = std::from_chars(text, end, value);
  return result.ec == std::errc{} && result.ptr == end && end != text && value <= max;
}

int runAndReport(const ReplayOptions& options, const std::optional<GifRequest>& gif) {
  std::string error;
#if QUIVENTA_HAVE_GIF
  const int status = gif ? runReplayWithGif(options, *gif, std::cout, error)
                         : runReplay(options, std::cout, error);
#else
  // The web build's replay, run under node to compare the rules, has no giflib.
  if (gif) {
    std::fputs("quiventa-replay: this build writes no GIFs\n", stderr);
    return 2;
  }
  const int status = runReplay(options, std::cout, error);
#endif
  std::cout.flush();
  if (!error.empty()) std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
  return status;
}

int writeBotKeys(uint16_t seed, const char* path) {
  const std::string script = botKeyScript(seed, 1);
  std::string error;
  const std::span bytes(reinterpret_cast<const uint8_t*>(script.data()), script.size());
  if (!files::writeFileWhole(path, bytes, error)) {
    std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int run(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(stdout);
    return 0;
  }
  ReplayOptions options;
  bool haveSeed = false;
  const char* keysPath = nullptr;
  const char* recordingPath = nullptr;
  const char* botKeysPath = nullptr;
  std::optional<GifRequest> gif;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    uint64_t number = 0;
    if (arg == "--seed" && i + 1 < argc && parseNumber(argv[i + 1], 65535, number)) {
      options.seed = static_cast<uint16_t>(number);
      haveSeed = true;
      ++i;
    } else if (arg == "--keys" && i + 1 < argc) {
      keysPath = argv[++i];
    } else if (arg == "--recording" && i + 1 < argc) {
      recordingPath = argv[++i];
    } else if (arg == "--bot-keys" && i + 1 < argc) {
      botKeysPath = argv[++i];
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--gif" && i + 1 < argc) {
      if (!gif) gif.emplace();
      gif->path = argv[++i];
    } else if ((arg == "--from" || arg == "--to") && i + 1 < argc &&
               parseNumber(argv[i + 1], UINT64_MAX, number) && number > 0) {
      if (!gif) gif.emplace();
      (arg == "--from" ? gif->fromStep : gif->toStep) = number;
      ++i;
    } else if (arg == "--scale" && i + 1 < argc && parseNumber(argv[i + 1], 16, number) &&
               number > 0) {
      if (!gif) gif.emplace();
      gif->scale = static_cast<int>(number);
      ++i;
    } else if (arg == "--final-hash") {
      options.finalFrameHash = true;
    } else if (arg == "--frame" && i + 2 < argc && parseNumber(argv[i + 1], UINT64_MAX, number) &&
               number > 0) {
      options.frames.push_back(FrameRequest{number, argv[i + 2]});
      i += 2;
    } else {
      return wrongCall("cannot use argument \"" + arg + "\"");
    }
  }
  if (gif && gif->path.empty()) return wrongCall("--from, --to and --scale go with --gif");
  if (botKeysPath != nullptr) {
    if (!haveSeed || keysPath != nullptr || recordingPath != nullptr || options.trace ||
        options.finalFrameHash || !options.frames.empty() || gif) {
      return wrongCall("--bot-keys takes --seed N and nothing else");
    }
    return writeBotKeys(options.seed, botKeysPath);
  }
  if (recordingPath != nullptr) {
    if (haveSeed || keysPath != nullptr) return wrongCall("a recording has its own seed and keys");
    std::string error;
    const std::optional<platform::Recording> recording = readRecordingFile(recordingPath, error);
    if (!recording) {
      std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
      return 2;
    }
    options.seed = recording->seed;
    options.skippableOpening = recording->skippableOpening;
    options.keyScript = platform::keyScriptOf(*recording);
    return runAndReport(options, gif);
  }
  if (!haveSeed || keysPath == nullptr) {
    return wrongCall(haveSeed ? "--keys FILE is missing" : "--seed N is missing");
  }
  std::string error;
  if (!files::readWholeFile(keysPath, kMaxKeyScriptBytes, options.keyScript, error)) {
    std::fprintf(stderr, "quiventa-replay: cannot read the key script: %s\n", error.c_str());
    return 2;
  }
  return runAndReport(options, gif);
}

}  // namespace

int main(int argc, char** argv) {
  files::watchStandardOutput();
  const int status = run(argc, argv);
  // The report is what was asked for: a report cut short is a failure.
  if (!files::finishStandardOutput("quiventa-replay") && status == 0) return 1;
  return status;
}
