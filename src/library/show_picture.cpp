#include "library/show_picture.h"

#include "library/library_lookup.h"
#include "library/pcx_display.h"

namespace library {

int16_t showPicture(ByteSource& source, const char* name, int16_t flags, platform::Vga& vga) {
  FoundEntry entry;
  switch (findEntry(source, name, entry)) {
    case LookupResult::kRewindFailed:
      return kRewindFailed;
    case LookupResult::kNotFound:
      return kNoSuchEntry;
    case LookupResult::kFound:
      break;
  }
  // Only PCX pictures are displayed; the kit's pixel-run images and GIF pictures are not used by
  // the game and count as unsupported, like any other type.
  if (entry.header.type != static_cast<uint8_t>(EntryType::kPcx)) return kUnsupported;
  return showPcx(source, entry.dataOffset, entry.header.length, flags, vga) ? kShown : kUnsupported;
}

}  // namespace library
