/*
 * Writes a game recording as text and reads it back, in format 2, where the end line also says how
 * the run ended and at which poll and retrace count. recordingText builds the body from the seed,
 * the opening, the tokens and the end line up to its check, then appends the check of that body.
 * parseRecording turns CR LF into LF, checks header, format and maker, and finds the last line to
 * verify the check. Only then does it read the end fields, seed, opening and keys, and test that
 * key moments rise and stay within the end.
 */
#include "platform/recording/recording.h"

#include <charconv>
#include <cstdio>

#include "files/quoted_text.h"
#include "platform/recording/game_version.h"

namespace platform {

namespace {

constexpr std::string_view kMagic = "QUIVENTA recording ";
// The leading space is part of it: the end line is searched for this whole string, and its length
// gives where the hex digits start.
constexpr std::string_view kCheck = " check ";

// FNV-1a, 32 bits: enough to tell a cut or edited file from the one written.
uint32_t checkOf(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

template <typename Number>
bool parseWhole(std::string_view text, Number& value) {
  const std::from_chars_result parsed =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size();
}

std::string headerLine() {
  return std::string(kMagic) + std::to_string(kRecordingFormat) + " quiventa " +
         std::string(gameVersion());
}

std::string_view howWord(RecordingEnd::How how) {
  // Only two kinds exist, so anything other than kLeft is written as cut; parseEnd reads the same
  // two words back.
  return how == RecordingEnd::How::kLeft ? "left" : "cut";
}

// The text with every CR LF made LF: a recording passed through a system that ends lines so is
// the same recording.
std::string withPlainLineEnds(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  return plain;
}

// Takes the next line off `text` (without its line end).
std::string_view takeLine(std::string_view& text) {
  // With no newline left, the whole rest is the line and text becomes empty, so calls on an
  // exhausted view return empty lines.
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  return line;
}

std::optional<Recording> damaged(std::string& error, const std::string& why) {
  error = "this recording is damaged: " + why;
  return std::nullopt;
}

// "left poll P retrace R keys N" (the end line between "end " and " check ").
bool parseEnd(std::string_view words, RecordingEnd& end, std::size_t& count) {
  const std::size_t space = words.find(' ');
  const std::string_view how = words.substr(0, space);
  if (how == "left") {
    end.how = RecordingEnd::How::kLeft;
  } else if (how == "cut") {
    end.how = RecordingEnd::How::kCut;
  } else {
    return false;
  }
  words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
  const auto field = [&words](std::string_view name, auto& value) {
    // The name must be followed at once by a space, so a word like polls is refused rather than
    // read as poll.
    if (!words.starts_with(name) || words.size() <= name.size() || words[name.size()] != ' ') {
      return false;
    }
    words.remove_prefix(name.size() + 1);
    const std::size_t next = words.find(' ');
    const bool read = parseWhole(words.substr(0, next), value);
    // A failed parse still advances words, but the && chain at the return stops at the first false
    // field.
    words = next == std::string_view::npos ? std::string_view{} : words.substr(next + 1);
    return read;
  };
  // Fields must come as poll, retrace, keys, with nothing after. For the line end left poll 120
  // retrace 300 keys 4 check followed by the hex digits, the words are left poll 120 retrace 300
  // keys 4, giving kLeft, 120, 300 and a count of 4.
  return field("poll", end.polls) && field("retrace", end.retraces) && field("keys", count) &&
         words.empty();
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
    if (const std::optional<std::string> token = keyScriptToken(key)) {
      body += *token + "\n";
      ++count;
    }
  }
  // The check covers the end line too: how the run ended is as much the recording as its keys.
  body += "end " + std::string(howWord(recording.end.how)) + " poll " +
          std::to_string(recording.end.polls) + " retrace " +
          std::to_string(recording.end.retraces) + " keys " + std::to_string(count);
  // The body has no newline at its end, so the checked text stops right before the check word, and
  // the file ends with one newline after the hex digits.
  return headerLine() + "\n" + body + std::string(kCheck) + hex8(checkOf(body)) + "\n";
}

std::optional<Recording> parseRecording(std::string_view original, std::string& error) {
  // The check below is taken over the LF form, so a file written with LF and the same file
  // converted to CR LF both pass.
  const std::string plain = withPlainLineEnds(original);
  std::string_view text = plain;
  const std::string_view first = takeLine(text);
  if (!first.starts_with(kMagic)) {
    error = "this is not a QUIVENTA recording (its first line should begin \"" +
            std::string(kMagic) + "\")";
    return std::nullopt;
  }
  const std::string_view versions = first.substr(kMagic.size());
  const std::size_t space = versions.find(' ');
  int format = 0;
  if (!parseWhole(versions.substr(0, space), format)) {
    return damaged(error, "its first line does not name a format version");
  }
  // Any format below this one gets the older wording, since those do not say how the run ended;
  // parseWhole into int also takes a negative number, which lands there too.
  if (format != kRecordingFormat) {
    error = "this recording is in format " + std::to_string(format) + ", " +
            (format > kRecordingFormat ? "made by a newer version of QUIVENTA"
                                       : "an older one that does not say how the run ended") +
            "; this version (" + std::string(gameVersion()) + ") plays format " +
            std::to_string(kRecordingFormat) + " only";
    return std::nullopt;
  }
  const std::string_view maker =
      space == std::string_view::npos ? std::string_view{} : versions.substr(space + 1);
  if (maker != "quiventa " + std::string(gameVersion())) {
    error = "this recording was made by " +
            (maker.empty() ? std::string("an unnamed program") : files::quotedText(maker)) +
            ", not by this version (quiventa " + std::string(gameVersion()) +
            "), whose game may differ; it is not played";
    return std::nullopt;
  }
  // The text is empty here when the first line had no newline or nothing came after it.
  if (text.empty()) return damaged(error, "it ends after its first line");

  // The end line is the last line; the check covers everything from the second line up to it.
  std::string_view rest = text;
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  const std::size_t lastLine = rest.rfind('\n');
  const std::string_view endLine =
      lastLine == std::string_view::npos ? rest : rest.substr(lastLine + 1);
  // rfind takes the last occurrence, so the hex digits are whatever follows it; extra text there
  // makes the comparison fail.
  const std::size_t checkAt = endLine.rfind(kCheck);
  if (!endLine.starts_with("end ") || checkAt == std::string_view::npos) {
    return damaged(error, "its end line is missing (was it cut short?)");
  }
  // Takes rest up to the end line's start, plus the end line's part before the check. For a rest
  // of 40 characters whose end line is 30 long with checkAt 22, the end line starts at 10 and
  // covered is the first 32 characters.
  const std::string_view covered = rest.substr(0, rest.size() - endLine.size() + checkAt);
  if (endLine.substr(checkAt + kCheck.size()) != hex8(checkOf(covered))) {
    return damaged(error, "its contents do not match its check (was it changed?)");
  }
  Recording recording;
  std::size_t count = 0;
  if (!parseEnd(endLine.substr(4, checkAt - 4), recording.end, count)) {
    return damaged(error,
                   "its end line should say \"end left\" or \"end cut\", then the poll, "
                   "the retrace and the number of keys");
  }
  if (recording.end.polls > kMaxRecordedMoment || recording.end.retraces > kMaxRecordedMoment) {
    return damaged(error, "it ends after more than a day of play");
  }

  std::string_view body = rest.substr(0, lastLine == std::string_view::npos ? 0 : lastLine);
  const std::string_view seedLine = takeLine(body);
  if (!seedLine.starts_with("seed ") || !parseWhole(seedLine.substr(5), recording.seed)) {
    return damaged(error, "its second line should give the seed, a number from 0 to 65535");
  }
  const std::string_view opening = takeLine(body);
  if (opening != "opening whole" && opening != "opening skippable") {
    return damaged(error, "its third line should give the opening");
  }
  recording.skippableOpening = opening == "opening skippable";
  std::string keyError;
  // The key-script reader splits on any whitespace, so line breaks among the tokens do not matter
  // to it.
  std::optional<std::vector<ScriptedKey>> keys = parseKeyScript(body, keyError);
  if (!keys) return damaged(error, keyError);
  // The count is covered by the check, yet it must still equal the number of tokens actually
  // parsed.
  if (keys->size() != count) {
    return damaged(error, "it should hold " + std::to_string(count) + " keys, not " +
                              std::to_string(keys->size()));
  }
  // Each kind of moment only grows, and none lies past the end: a recorder writes no other. A
  // plain KEY (a waiting read at no moment in particular) has no place in that order.
  uint64_t lastPoll = 0;
  uint64_t lastRetrace = 0;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const ScriptedKey& key = (*keys)[i];
    const bool atPoll = key.when == ScriptedKey::When::kBeforePoll;
    if (!atPoll && key.at == 0) continue;
    // Polls and retraces keep separate orders. With an end at or past them, @5:A ~100:B @7:C is
    // accepted because polls run 5 then 7 and the retrace key stands alone, while @7:A @5:B is
    // refused at the second key.
    uint64_t& last = atPoll ? lastPoll : lastRetrace;
    const uint64_t end = atPoll ? recording.end.polls : recording.end.retraces;
    const auto which = [&] {
      return "key " + std::to_string(i + 1) + " (" + keyScriptToken(key).value_or("?") + ")";
    };
    // Equal moments pass, so several keys may come at the same poll or retrace.
    if (key.at < last) return damaged(error, which() + " comes before the key ahead of it");
    if (key.at > end) return damaged(error, which() + " comes after the run's end");
    last = key.at;
  }
  recording.keys = std::move(*keys);
  return recording;
}

// Only the wording depends on how the run ended; both forms name the poll and retrace at which the
// recording stops.
std::string recordingEndNote(const RecordingEnd& end) {
  const std::string moment =
      "at poll " + std::to_string(end.polls) + ", retrace " + std::to_string(end.retraces);
  if (end.how == RecordingEnd::How::kCut) {
    return "the recording was cut here, " + moment +
           ", while the program ran on (a signal, a closed window or a copy taken during play); "
           "the playback stops";
  }
  return "the recording ends here, " + moment +
         ", yet the game goes on: it does not match this game; the playback stops";
}

}  // namespace platform
