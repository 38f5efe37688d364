/*
 * Converts between key-script text and ScriptedKey lists. parseKeyScript splits the text at
 * whitespace and reads each token as a bare key name, an @N:KEY poll key or a ~N:KEY retrace key,
 * and stops with a message at the first bad one. keyScriptToken writes the same three forms, using
 * the bare form only for a waiting read at zero, so its output reads back to an equal key.
 */
#include "platform/recording/key_script.h"

#include <charconv>

#include "files/quoted_text.h"
#include "platform/pc/keyboard.h"

namespace platform {

namespace {

// "@N:KEY" or "~N:KEY": the number and the name; false when the token is not of that form.
bool splitTimed(std::string_view token, uint64_t& number, std::string_view& name) {
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return false;
  // Starts after the one-character prefix, which the caller has checked is @ or ~; a token such as
  // @:A has an empty number and fails.
  const char* first = token.data() + 1;
  const char* last = token.data() + colon;
  const std::from_chars_result parsed = std::from_chars(first, last, number);
  // The digits must fill the gap before the colon exactly: @3x:A stops short and is refused, as is
  // a number too big for 64 bits.
  if (parsed.ptr != last || parsed.ec != std::errc{} || first == last) return false;
  name = token.substr(colon + 1);
  return true;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<std::vector<ScriptedKey>> parseKeyScript(std::string_view script,
                                                       std::string& error) {
  std::vector<ScriptedKey> keys;
  std::size_t at = 0;
  while (true) {
    while (at < script.size() && isSpace(script[at])) ++at;
    if (at == script.size()) break;
    std::size_t end = at;
    while (end < script.size() && !isSpace(script[end])) ++end;
    const std::string_view token = script.substr(at, end - at);
    at = end;
    ScriptedKey scripted;
    std::string_view name = token;
    // A lone @ or ~ is one character long, so it skips both branches and is looked up as a key
    // name.
    if (token.size() > 1 && token[0] == '@') {
      scripted.when = ScriptedKey::When::kBeforePoll;
      // Polls count from 1, so @0:A is refused, while ~0:A is accepted and equals the bare form A.
      if (!splitTimed(token, scripted.at, name) || scripted.at == 0) {
        error =
            "bad key script token " + files::quotedText(token) + ": expected @N:KEY with N from 1";
        return std::nullopt;
      }
    } else if (token.size() > 1 && token[0] == '~') {
      if (!splitTimed(token, scripted.at, name)) {
        error =
            "bad key script token " + files::quotedText(token) + ": expected ~N:KEY with N from 0";
        return std::nullopt;
      }
    }
    const std::optional<KeyCode> key = keyCodeFromName(name);
    if (!key) {
      error = "bad key script token " + files::quotedText(token) + ": unknown key";
      return std::nullopt;
    }
    scripted.key = *key;
    keys.push_back(scripted);
  }
  return keys;
}

std::optional<std::string> keyScriptToken(const ScriptedKey& key) {
  std::optional<std::string> name = keyNameOf(key.key);
  if (!name) return std::nullopt;
  if (key.when == ScriptedKey::When::kWaitingRead && key.at == 0) return name;
  std::string token(1, key.when == ScriptedKey::When::kBeforePoll ? '@' : '~');
  token += std::to_string(key.at);
  token += ':';
  token += *name;
  return token;
}

}  // namespace platform
