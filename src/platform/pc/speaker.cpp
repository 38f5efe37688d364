#include "platform/pc/speaker.h"

#include "platform/pc/clock.h"

namespace platform {

uint16_t speakerDivisor(int hz) {
  if (hz < 19) return 65535;
  return static_cast<uint16_t>(1193180 / hz);
}

void Speaker::emit(uint64_t cycles, bool on, uint16_t divisor, bool fromSequence) {
  pending_.push_back(SpeakerEvent{cycles, on, divisor, fromSequence});
}

void Speaker::toneOn(uint64_t now, int hz) {
  emit(now, true, speakerDivisor(hz), false);
}

void Speaker::toneOff(uint64_t now) {
  emit(now, false, 0, false);
}

bool Speaker::playSequence(uint64_t now, std::span<const int16_t> words, int16_t repeats) {
  if (playing_ || repeats == 0) return false;
  sequence_.clear();
  // Copy up to the closing 0 (or the end of the words, which then closes the list).
  for (std::size_t i = 0; i + 1 < words.size() && sequence_.size() < kMaxSequenceWords; i += 2) {
    if (words[i] == 0) break;
    sequence_.push_back(words[i]);
    sequence_.push_back(words[i + 1]);
  }
  uint64_t passUnits = 0;
  for (std::size_t i = 1; i < sequence_.size(); i += 2) {
    if (sequence_[i] > 0) passUnits += static_cast<uint64_t>(sequence_[i]);
  }
  // A list that takes no time at all could never end when repeated for ever.
  if (passUnits == 0) return false;
  repeatsLeft_ = repeats;
  playing_ = true;
  note_ = 0;
  startNote(now);
  return true;
}

void Speaker::startNote(uint64_t at) {
  // Notes of no length are passed over at once; the closing 0 starts the next repeat.
  for (;;) {
    if (note_ >= sequence_.size()) {
      if (repeatsLeft_ > 0) --repeatsLeft_;
      if (repeatsLeft_ == 0) {
        playing_ = false;
        emit(at, false, 0, true);
        return;
      }
      note_ = 0;
    }
    const int16_t units = sequence_[note_ + 1];
    if (units > 0) {
      emit(at, true, speakerDivisor(sequence_[note_]), true);
      noteEnd_ = at + static_cast<uint64_t>(units) * kCyclesPerSequenceUnit;
      return;
    }
    note_ += 2;
  }
}

void Speaker::advance(uint64_t now) {
  while (playing_ && noteEnd_ <= now) {
    note_ += 2;
    startNote(noteEnd_);
  }
}

std::vector<SpeakerEvent> Speaker::takeEvents() {
  std::vector<SpeakerEvent> events;
  events.swap(pending_);
  return events;
}

}  // namespace platform
