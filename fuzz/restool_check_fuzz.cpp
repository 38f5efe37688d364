// The checks quiventa-res makes before it packs a picture, over arbitrary file bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "res/pcx_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const restool::PictureCheck check = restool::checkPicture(std::span<const uint8_t>(data, size));
  // A picture is either refused or accepted, never both.
  if (!check.refusal.empty() && !check.warning.empty()) std::abort();
  return 0;
}
