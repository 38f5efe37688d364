#pragma once

#include <array>
#include <cstdint>

namespace platform {

// A signal made of steps placed anywhere between samples, each drawn as a windowed-sinc step
// (no energy above about 0.3 of the sample rate, so nothing folds back below the Nyquist
// frequency). A step reaches the samples up to kHalfWidth before it, so steps must be added at
// least that far ahead of the sample taken next.
class BandLimitedSteps {
 public:
  static constexpr int kHalfWidth = 8;

  // The sample that next() returns.
  uint64_t nextSample() const { return nextSample_; }
  // The earliest whole sample at which add() may place a step.
  uint64_t earliestStep() const { return nextSample_ + kHalfWidth - 1; }
  // A step of `height` at sample position `sample` + `fraction` (0 <= fraction < 1), no later
  // than earliestStep() + kHalfWidth; a position before earliestStep() is moved to it.
  void add(uint64_t sample, double fraction, double height);
  // The value at nextSample(), then moves on by one sample.
  double next();
  // Whether every step added so far has fully arrived: from here on the signal is flat.
  bool settled() const { return nextSample_ > lastReach_; }

 private:
  static constexpr std::size_t kRing = 64;  // holds the 2 * kHalfWidth samples a step reaches

  uint64_t nextSample_ = 0;
  uint64_t lastReach_ = 0;
  double level_ = 0;                     // the sum of the steps whose jump has been passed
  std::array<double, kRing> jumps_{};    // step heights by the sample where they jump
  std::array<double, kRing> ripples_{};  // the smooth part: band-limited minus ideal steps
};

}  // namespace platform
