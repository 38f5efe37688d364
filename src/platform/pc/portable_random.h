#pragma once

#include <cstdint>

namespace platform {

// The C standard's example generator, so that one seed gives the same game on every platform.
class PortableRandom {
 public:
  static constexpr int kMax = 32767;

  void seed(uint16_t seed) { state_ = seed; }
  // 0 to 32767.
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

 private:
  uint32_t state_ = 1;
};

}  // namespace platform
