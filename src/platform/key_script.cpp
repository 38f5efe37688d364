/*
 * Parses a whitespace-separated key script into ScriptedKey entries, and writes one entry back as
 * a token. A bare key name keeps the default timing. @N:KEY and ~N:KEY set the number, and @ also
 * sets before-poll timing. The first bad token fails the whole parse.
 */
#include "platform/key_script.h"

#include <charconv>
#include <sstream>

#include "platform/keyboard.h"

namespace platform {

namespace {

// "@N:KEY" or "~N:KEY": the number and the name; false when the token is not of that form.
bool splitTimed(const std::string& token, uint64_t& number, std::string_view& name) {
  // The number sits between the one-character prefix and the first colon, so "@12:Up" gives 12 and
  // "Up". A number that is empty, contains other characters or overflows uint64_t is rejected.
  const std::size_t colon = token.find(':');
  if (colon == std::string::npos) return false;
  const char* first = token.data() + 1;
  const char* last = token.data() + colon;
  const std::from_chars_result parsed = std::from_chars(first, last, number);
  if (parsed.ptr != last || parsed.ec != std::errc{} || first == last) return false;
  name = std::string_view(token).substr(colon + 1);
  return true;
}

}  // namespace

std::optional<std::vector<ScriptedKey>> parseKeyScript(std::string_view script,
                                                       std::string& error) {
  std::vector<ScriptedKey> keys;
  std::istringstream tokens{std::string(script)};
  std::string token;
  while (tokens >> token) {
    ScriptedKey scripted;
    std::string_view name = token;
    // A lone "@" or "~" is only one character long, so it is read as a key name, not a prefix.
    if (token.size() > 1 && token[0] == '@') {
      scripted.when = ScriptedKey::When::kBeforePoll;
      if (!splitTimed(token, scripted.at, name) || scripted.at == 0) {
        error = "bad key script token \"" + token + "\": expected @N:KEY with N from 1";
        return std::nullopt;
      }
    } else if (token.size() > 1 && token[0] == '~') {
      if (!splitTimed(token, scripted.at, name)) {
        error = "bad key script token \"" + token + "\": expected ~N:KEY with N from 0";
        return std::nullopt;
      }
    }
    const std::optional<KeyCode> key = keyCodeFromName(name);
    if (!key) {
      error = "bad key script token \"" + token + "\": unknown key";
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
  // A read key with no number is written as its bare name; every other entry gets its prefix and
  // number, as in "@3:Up".
  if (key.when == ScriptedKey::When::kWaitingRead && key.at == 0) return name;
  std::string token(1, key.when == ScriptedKey::When::kBeforePoll ? '@' : '~');
  token += std::to_string(key.at);
  token += ':';
  token += *name;
  return token;
}

}  // namespace platform
