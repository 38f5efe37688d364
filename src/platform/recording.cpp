/*
 * Writes a game recording as text and reads one back, in format 1. recordingText puts a header
 * line before a body of seed, opening and one key-script token a line, then adds an end line with
 * the key count and an FNV-1a check of the body. parseRecording reads that layout in order: the
 * magic, format and maker first, then the check, and only then the seed, opening and keys. kMagic,
 * checkOf, hex8 and headerLine serve both directions, so a change to one must suit both.
 */
#include "platform/recording.h"

#include <charconv>
#include <cstdio>

#include "platform/game_version.h"

namespace platform {

namespace {

constexpr std::string_view kMagic = "QUIVENTA recording ";

// FNV-1a, 32 bits: enough to tell a cut or edited file from the one written.
uint32_t checkOf(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    // The byte is taken unsigned, so characters above 127 hash the same whether char is signed or
    // not.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string hex8(uint32_t value) {
  // Eight digits and the terminating NUL: %08x pads with zeros, so 255 gives 000000ff and the
  // check field is always eight characters.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

template <typename Number>
bool parseWhole(std::string_view text, Number& value) {
  // Accepts only a text that is wholly a number within the type's range: empty text, a leading
  // space or plus, trailing characters as in 1x, or 65536 for the uint16_t seed all give false.
  const std::from_chars_result parsed =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size();
}

std::string headerLine() {
  return std::string(kMagic) + std::to_string(kRecordingFormat) + " quiventa " +
         std::string(gameVersion());
}

}  // namespace

std::string_view gameVersion() {
  return kGameVersion;
}

std::string recordingText(const Recording& recording) {
  std::string body = "seed " + std::to_string(recording.seed) + "\nopening " +
                     (recording.skippableOpening ? "skippable" : "whole") + "\n";
  std::size_t count = 0;
  for (const ScriptedKey& key : recording.keys) {
    // A key with no name is neither written nor counted, so the end line's count always equals the
    // tokens written.
    if (const std::optional<std::string> token = keyScriptToken(key)) {
      body += *token + "\n";
      ++count;
    }
  }
  return headerLine() + "\n" + body + "end keys " + std::to_string(count) + " check " +
         hex8(checkOf(body)) + "\n";
}

std::optional<Recording> parseRecording(std::string_view text, std::string& error) {
  // With no newline, firstEnd is npos and substr keeps the whole text as the first line; that case
  // is reported only after the version checks.
  const std::size_t firstEnd = text.find('\n');
  const std::string_view first = text.substr(0, firstEnd);
  if (!first.starts_with(kMagic)) {
    error = "this is not a QUIVENTA recording (its first line should begin \"" +
            std::string(kMagic) + "\")";
    return std::nullopt;
  }
  const std::string_view versions = first.substr(kMagic.size());
  const std::size_t space = versions.find(' ');
  int format = 0;
  if (!parseWhole(versions.substr(0, space), format)) {
    error = "this recording is damaged: its first line does not name a format version";
    return std::nullopt;
  }
  if (format != kRecordingFormat) {
    error = "this recording is in format " + std::to_string(format) + ", made by " +
            (format > kRecordingFormat ? "a newer" : "an older") +
            " version of QUIVENTA; this version (" + std::string(gameVersion()) +
            ") plays format " + std::to_string(kRecordingFormat) + " only";
    return std::nullopt;
  }
  const std::string_view maker =
      space == std::string_view::npos ? std::string_view{} : versions.substr(space + 1);
  if (maker != "quiventa " + std::string(gameVersion())) {
    error = "this recording was made by " + std::string(maker.empty() ? "an unnamed" : maker) +
            ", not by this version (quiventa " + std::string(gameVersion()) +
            "), whose game may differ; it is not played";
    return std::nullopt;
  }
  if (firstEnd == std::string_view::npos) {
    error = "this recording is damaged: it ends after its first line";
    return std::nullopt;
  }
  const std::string_view rest = text.substr(firstEnd + 1);
  // The end line is the last line; the body is everything between it and the first line.
  const std::size_t endAt = rest.rfind("end keys ");
  // The match must start a line. An endAt of 0 means the end line follows the header at once, with
  // an empty body.
  if (endAt == std::string_view::npos || (endAt > 0 && rest[endAt - 1] != '\n')) {
    error = "this recording is damaged: its end line is missing (was it cut short?)";
    return std::nullopt;
  }
  const std::string_view body = rest.substr(0, endAt);
  std::string_view endLine = rest.substr(endAt + std::string_view("end keys ").size());
  // Only one final newline is dropped; a second would stay in the hex field and make the
  // comparison fail.
  if (endLine.ends_with('\n')) endLine.remove_suffix(1);
  const std::size_t checkAt = endLine.find(" check ");
  std::size_t count = 0;
  // The count after end keys lies outside the checked body, so only the later comparison with the
  // parsed tokens tests it. checkAt + 7 skips the seven characters of the check word and its two
  // spaces.
  if (checkAt == std::string_view::npos || !parseWhole(endLine.substr(0, checkAt), count) ||
      endLine.substr(checkAt + 7) != hex8(checkOf(body))) {
    error = "this recording is damaged: its contents do not match its check (was it changed?)";
    return std::nullopt;
  }
  if (!body.starts_with("seed ")) {
    error = "this recording is damaged: its second line should give the seed";
    return std::nullopt;
  }
  Recording recording;
  const std::size_t seedEnd = body.find('\n');
  if (!parseWhole(body.substr(5, seedEnd - 5), recording.seed)) {
    error = "this recording is damaged: its seed is not a number from 0 to 65535";
    return std::nullopt;
  }
  std::string_view afterSeed = body.substr(seedEnd + 1);
  const std::size_t openingEnd = afterSeed.find('\n');
  const std::string_view opening = afterSeed.substr(0, openingEnd);
  if (opening != "opening whole" && opening != "opening skippable") {
    error = "this recording is damaged: its third line should give the opening";
    return std::nullopt;
  }
  recording.skippableOpening = opening == "opening skippable";
  // Drops the opening line and its newline, which leaves only the key tokens for parseKeyScript.
  afterSeed.remove_prefix(openingEnd + 1);
  std::string keyError;
  std::optional<std::vector<ScriptedKey>> keys = parseKeyScript(afterSeed, keyError);
  if (!keys) {
    error = "this recording is damaged: " + keyError;
    return std::nullopt;
  }
  if (keys->size() != count) {
    error = "this recording is damaged: it should hold " + std::to_string(count) + " keys, not " +
            std::to_string(keys->size());
    return std::nullopt;
  }
  recording.keys = std::move(*keys);
  return recording;
}

// Gives the same token lines as the body of recordingText, without the seed, opening and end
// lines, so parseKeyScript reads it back to the recording's nameable keys.
std::string keyScriptOf(const Recording& recording) {
  std::string script;
  for (const ScriptedKey& key : recording.keys) {
    if (const std::optional<std::string> token = keyScriptToken(key)) script += *token + "\n";
  }
  return script;
}

}  // namespace platform
