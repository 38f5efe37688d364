/*
 * Turns a queue of timed speaker events into 16-bit samples. add appends events; render steps
 * sample by sample and applies each event once the stream's position reaches its cycle. jumpTo
 * re-anchors that position.
 */
#include "platform/speaker_synth.h"

#include "platform/clock.h"

namespace platform {

SpeakerSynth::SpeakerSynth(int sampleRate, int16_t amplitude)
    : sampleRate_(sampleRate), amplitude_(amplitude) {}

void SpeakerSynth::add(std::span<const SpeakerEvent> events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

uint64_t SpeakerSynth::position() const {
  return originCycles_ + samples_ * kPitHz / static_cast<uint64_t>(sampleRate_);
}

void SpeakerSynth::jumpTo(uint64_t cycles) {
  originCycles_ = cycles;
  samples_ = 0;
}

void SpeakerSynth::render(std::span<int16_t> out) {
  for (int16_t& sample : out) {
    const uint64_t at = position();
    while (!events_.empty() && events_.front().cycles <= at) {
      const SpeakerEvent& event = events_.front();
      // The wave restarts only when the speaker turns on or changes divisor, so a repeated event
      // for the same tone keeps the wave unbroken.
      if (event.on && (!on_ || event.divisor != divisor_)) phaseStart_ = event.cycles;
      on_ = event.on;
      divisor_ = event.divisor;
      events_.pop_front();
    }
    int32_t target = 0;
    if (on_ && divisor_ > 1) {
      const uint64_t phase = (at - phaseStart_) % divisor_;
      target = phase < divisor_ / 2u ? amplitude_ : -amplitude_;
    }
    // Each sample moves halfway toward its target: a step from 0 to 1000 gives 500, 750, 875.
    smoothed_ = (smoothed_ + target) / 2;
    sample = static_cast<int16_t>(smoothed_);
    ++samples_;
  }
}

}  // namespace platform
