#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/key_code.h"

namespace platform {

// One key of a key script and the moment it is typed.
struct ScriptedKey {
  enum class When {
    kBeforePoll,   // "@N:KEY": just before keyboard poll N (from 1)
    kWaitingRead,  // "KEY", or "~F:KEY": to a blocking read, once F retraces have passed
  };
  KeyCode key;
  When when = When::kWaitingRead;
  uint64_t at = 0;  // the poll, or the retrace count a waiting read waits for (0: none)
  friend bool operator==(const ScriptedKey&, const ScriptedKey&) = default;
};

// Reads whitespace-separated tokens; nothing, with a message in `error`, at the first token it
// cannot read.
std::optional<std::vector<ScriptedKey>> parseKeyScript(std::string_view script, std::string& error);

// The token parseKeyScript reads back as `key`; nothing for a key no name exists for.
std::optional<std::string> keyScriptToken(const ScriptedKey& key);

}  // namespace platform
