// quiventa-replay (--seed N --keys FILE | --recording FILE) [--trace] [--frame N FILE]...
// quiventa-replay --seed N --bot-keys FILE
// Runs the whole program headless with a 16-bit seed and a key script and prints what happened;
// or lets the bot play one game and writes the keys it typed as a key script.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "bot/replay.h"
#include "files/read_file.h"
#include "files/standard_output.h"
#include "files/write_file.h"
#include "launch/recording_files.h"
#include "library/library_file.h"
#include "replay/gif_capture.h"

namespace {

// Key scripts are a few kilobytes of text; anything far larger is not one.
constexpr uint64_t kMaxKeyScriptBytes = 64u << 20;
// Larger pixels make GIFs no sharper, only heavier.
constexpr uint64_t kLargestGifScale = 16;

// Written to standard output for --help and to standard error after each wrong call.
void usage(std::FILE* to) {
  std::fputs(
      "usage: quiventa-replay (--seed N --keys FILE | --recording FILE) [--trace]\n"
      "                       [--final-hash] [--frame N FILE]...\n"
      "                       [--gif OUT.gif [--from STEP] [--to STEP] [--scale K]\n"
      "                                      [--aspect exact|4:3]]\n"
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
      "                  each pixel K x K (--scale, 1 to 16); its first frame is --frame's.\n"
      "                  Each frame is shown at least 2/100 s (browsers slow shorter ones\n"
      "                  down): a picture shown for less gives way to the next one\n"
      "  --aspect 4:3    the GIF in the window's 4:3 shape, 640x480 before --scale (columns\n"
      "                  and rows repeated); exact (the default) keeps the VGA's pixels\n"
      "  --bot-keys FILE the bot plays one game from the seed; the keys it typed, as a key\n"
      "                  script, to FILE (the recorded bot game of the tests is made so)\n"
      "  --help          this text\n"
      "The program runs from the current directory, which must hold quiventa.res.\n"
      "Exit status: the program's own (0 after a normal quit), or 2 when the call, the key\n"
      "script, the recording or a frame is wrong (a frame file not written, a frame's step\n"
      "never reached; an output that is a directory, a device, a FIFO, write-protected, a\n"
      "file the run reads or in a missing folder, refused before the run), 1 when standard\n"
      "output cannot take the report.\n",
      to);
}

// Every refusal of the command line ends here: the reason on one line, then the usage text, then
// status 2.
int wrongCall(const std::string& why) {
  std::fprintf(stderr, "quiventa-replay: %s\n", why.c_str());
  usage(stderr);
  return 2;
}

// Accepts only a decimal number with nothing around it. from_chars stops at the first non-digit,
// so "12x" leaves ptr short of end and is refused. end != text refuses "". A value past uint64
// sets ec, and for an unsigned type a leading '-' is not parsed. With max 65535, "65536" parses
// but fails value <= max.
bool parseNumber(const char* text, uint64_t max, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const std::from_chars_result result = std::from_chars(text, end, value);
  return result.ec == std::errc{} && result.ptr == end && end != text && value <= max;
}

// Reads the value of a GIF option into `gif`: empty, or why the value is refused.
std::string readGifOption(const std::string& option, const std::string& value, GifRequest& gif) {
  // Appended to each refusal, so that the value appears as it was typed.
  const std::string given = ", not \"" + value + "\"";
  uint64_t number = 0;
  if (option == "--scale") {
    // parseNumber caps the value at kLargestGifScale and 0 is refused here, so the scale ends up 1
    // to 16.
    if (!parseNumber(value.c_str(), kLargestGifScale, number) || number == 0) {
      return "--scale takes a whole number from 1 to " + std::to_string(kLargestGifScale) + given;
    }
    gif.scale = static_cast<int>(number);
  } else if (option == "--aspect") {
    if (value != "exact" && value != "4:3") return "--aspect takes exact or 4:3" + given;
    gif.aspect = value == "4:3" ? GifAspect::kFourByThree : GifAspect::kExact;
  } else {
    // run only calls this for --from, --to, --scale and --aspect, so only --from and --to reach
    // this branch. Rising steps count from 1, so 0 is refused.
    if (!parseNumber(value.c_str(), UINT64_MAX, number) || number == 0) {
      return option + " takes a rising step from 1" + given;
    }
    (option == "--from" ? gif.fromStep : gif.toStep) = number;
  }
  // An empty string is the caller's sign that the value was taken.
  return {};
}

// Whether two outputs are one file: by any name when it is there, by the folder it would be
// created in when not.
bool sameOutput(const std::string& a, const std::string& b) {
  // When equivalent gives no match, for example when the files are not both there, the two paths
  // are compared after resolving them.
  std::error_code failed;
  if (std::filesystem::equivalent(a, b, failed)) return true;
  // absolute then weakly_canonical resolve the part of the path that exists and drop "." and "..",
  // so "out.gif" and "./out.gif" compare equal even before either exists.
  const std::filesystem::path whereA =
      std::filesystem::weakly_canonical(std::filesystem::absolute(a, failed), failed);
  // If either path cannot be resolved, only the plain strings are compared.
  if (failed) return a == b;
  const std::filesystem::path whereB =
      std::filesystem::weakly_canonical(std::filesystem::absolute(b, failed), failed);
  return failed ? a == b : whereA == whereB;
}

// Every file the run writes, checked before it starts, so that a refusal costs no work and
// changes nothing: none may be a file it cannot replace, a file the run reads (`script`, the key
// script or the recording, and the image library) or another output. Status 2 with the reason
// printed, else 0.
int refuseOutputs(const char* script, const char* scriptRole, const ReplayOptions& options,
                  const std::optional<GifRequest>& gif) {
  // The image library is always an input. script is null when no key script or recording was
  // given; the error for a missing script comes after this check.
  std::vector<files::InputFile> inputs{{"the image library", kGameLibraryFileName}};
  if (script != nullptr) inputs.push_back({scriptRole, script});
  struct Output {
    std::string option;
    std::string path;
  };
  std::vector<Output> outputs;
  if (gif) outputs.push_back({"--gif", gif->path});
  for (const FrameRequest& frame : options.frames) {
    outputs.push_back({"--frame " + std::to_string(frame.risingStep), frame.path});
  }
  std::string error;
  // Stops at the first error. The inner loop compares each output with every earlier one, so with
  // three outputs the pairs 0-1, 0-2 and 1-2 are each checked once.
  for (std::size_t i = 0; i < outputs.size() && error.empty(); ++i) {
    if (!files::checkOutputFile(outputs[i].path, inputs, error)) break;
    for (std::size_t j = 0; j < i && error.empty(); ++j) {
      if (sameOutput(outputs[j].path, outputs[i].path)) {
        error = outputs[j].option + " " + outputs[j].path + " and " + outputs[i].option + " " +
                outputs[i].path + " are the same file: nothing written";
      }
    }
  }
  if (error.empty()) return 0;
  std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
  return 2;
}

// Standard output is flushed before the error goes to standard error, so the report comes before
// the message.
int runAndReport(const ReplayOptions& options, const std::optional<GifRequest>& gif) {
  std::string error;
#if QUIVENTA_HAVE_GIF
  // The status is the program's own exit status either way; error only adds a message.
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

// The script is built whole in memory before anything is written. A failed write is status 1, not
// the 2 of a wrong call.
int writeBotKeys(uint16_t seed, const char* path) {
  const std::string script = botKeyScript(seed, 1);
  std::string error;
  // A byte view of the string, with no copy, for writeFileWhole.
  const std::span bytes(reinterpret_cast<const uint8_t*>(script.data()), script.size());
  if (!files::writeFileWhole(path, bytes, error)) {
    std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int run(int argc, char** argv) {
  // --help counts only when it stands alone; anywhere else it reaches the final else as an unknown
  // argument.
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
  // An option whose value is missing or does not parse fails its branch's condition and falls to
  // the final else: "--seed 70000" is reported as cannot use argument "--seed". When an option is
  // repeated, the later value wins, except that every --frame is kept.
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
      // Any of the GIF options creates the request, so --scale without --gif leaves an empty path,
      // which is caught after the loop.
      if (!gif) gif.emplace();
      gif->path = argv[++i];
    } else if ((arg == "--from" || arg == "--to" || arg == "--scale" || arg == "--aspect") &&
               i + 1 < argc) {
      if (!gif) gif.emplace();
      const std::string refused = readGifOption(arg, argv[++i], *gif);
      if (!refused.empty()) return wrongCall(refused);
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
  if (gif && gif->path.empty())
    return wrongCall("--from, --to, --scale and --aspect go with --gif");
  // The bot branch returns before the output checks below, which only cover replay outputs.
  if (botKeysPath != nullptr) {
    if (!haveSeed || keysPath != nullptr || recordingPath != nullptr || options.trace ||
        options.finalFrameHash || !options.frames.empty() || gif) {
      return wrongCall("--bot-keys takes --seed N and nothing else");
    }
    return writeBotKeys(options.seed, botKeysPath);
  }
  // Outputs are checked before the recording or the key script is read, and before the check that
  // a recording is not mixed with --seed or --keys.
  if (const int refused = recordingPath != nullptr
                              ? refuseOutputs(recordingPath, "the recording", options, gif)
                              : refuseOutputs(keysPath, "the key script", options, gif);
      refused != 0) {
    return refused;
  }
  if (recordingPath != nullptr) {
    // A recording brings its own seed and keys, so --seed or --keys alongside it is a wrong call.
    if (haveSeed || keysPath != nullptr) return wrongCall("a recording has its own seed and keys");
    std::string error;
    const std::optional<platform::Recording> recording = readRecordingFile(recordingPath, error);
    if (!recording) {
      std::fprintf(stderr, "quiventa-replay: %s\n", error.c_str());
      return 2;
    }
    options.recording = recording;
    // Notes the run gives about the recording go to standard error with the tool's prefix.
    options.recordingStopped = [](const std::string& note) {
      std::fprintf(stderr, "quiventa-replay: %s\n", note.c_str());
    };
    return runAndReport(options, gif);
  }
  // Without a recording both --seed and --keys are needed; when both are missing, the seed is
  // named.
  if (!haveSeed || keysPath == nullptr) {
    return wrongCall(haveSeed ? "--keys FILE is missing" : "--seed N is missing");
  }
  std::string error;
  // The file is read whole into options.keyScript, with kMaxKeyScriptBytes (64 << 20 bytes) as the
  // bound.
  if (!files::readWholeFile(keysPath, kMaxKeyScriptBytes, options.keyScript, error)) {
    std::fprintf(stderr, "quiventa-replay: cannot read the key script: %s\n", error.c_str());
    return 2;
  }
  return runAndReport(options, gif);
}

}  // namespace

int main(int argc, char** argv) {
  // Paired with finishStandardOutput below, around the whole run.
  files::watchStandardOutput();
  const int status = run(argc, argv);
  // The report is what was asked for: a report cut short is a failure.
  if (!files::finishStandardOutput("quiventa-replay") && status == 0) return 1;
  return status;
}
