#include "platform/audio/speaker_line.h"

namespace platform {

uint64_t SpeakerLine::halfWave() const {
  return level_ > 0 ? (divisor_ + 1) / 2 : divisor_ / 2;
}

void SpeakerLine::flip() {
  level_ = -level_;
  nextFlip_ += halfWave();
}

void SpeakerLine::apply(const SpeakerEvent& event, uint64_t cycles) {
  if (!event.on) {
    level_ = 0;
    nextFlip_ = kNever;
    return;
  }
  // The PIT counts 0 as 65536.
  const uint32_t divisor = event.divisor == 0 ? 65536u : event.divisor;
  if (level_ != 0 && divisor == divisor_) return;  // the same note goes on undisturbed
  divisor_ = divisor;
  if (level_ == 0) level_ = 1;  // the gate opens on the high half
  // A count of 1 has no low half: the output stays high, which the cone hears as nothing.
  nextFlip_ = divisor_ < 2 ? kNever : cycles + halfWave();
}

void SpeakerLine::shift(int64_t cycles) {
  if (nextFlip_ != kNever)
    nextFlip_ = static_cast<uint64_t>(static_cast<int64_t>(nextFlip_) + cycles);
}

}  // namespace platform
