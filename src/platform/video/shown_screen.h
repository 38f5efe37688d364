#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/vga.h"

namespace platform {

// What the monitor showed when it was last looked at: the mode, the visible page, the DAC and, in
// text mode, the cells and the cursor. Most retraces show what the one before showed (a menu
// waiting, a pause), and those need not be presented again.
class ShownScreen {
 public:
  // Whether `vga` shows something else than at the last call (always, at the first); remembers
  // what it shows.
  bool changedTo(const Vga& vga);
  // Whether `vga` shows something else than at the last changedTo, remembering nothing.
  bool wouldChange(const Vga& vga);

 private:
  // Puts what `vga` shows into showing_.
  void look(const Vga& vga);

  std::vector<uint8_t> shown_;
  std::vector<uint8_t> showing_;
};

}  // namespace platform
