#include "platform/audio/speaker_cone.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Two equal first-order stages are 3 dB down where each is down by 1.5 dB: at
// sqrt(sqrt(2) - 1) of their own corner.
const double kStageCornerHz = SpeakerCone::kLowPassHz / std::sqrt(std::sqrt(2.0) - 1);

}  // namespace

SpeakerCone::SpeakerCone(int sampleRate)
    : highPassGain_(1 / (1 + 2 * std::numbers::pi * kHighPassHz / sampleRate)),
      lowPassGain_(1 - std::exp(-2 * std::numbers::pi * kStageCornerHz / sampleRate)) {}

double SpeakerCone::move(double line) {
  // At rest the states would otherwise shrink into denormals, which are slow to compute with.
  if (line == 0 && atRest(1e-12)) {
    highPassed_ = lowPassed1_ = lowPassed2_ = lastLine_ = 0;
    return 0;
  }
  highPassed_ = highPassGain_ * (highPassed_ + line - lastLine_);
  lastLine_ = line;
  lowPassed1_ += lowPassGain_ * (highPassed_ - lowPassed1_);
  lowPassed2_ += lowPassGain_ * (lowPassed1_ - lowPassed2_);
  return lowPassed2_;
}

bool SpeakerCone::atRest(double tolerance) const {
  return std::abs(lastLine_) < tolerance && std::abs(highPassed_) < tolerance &&
         std::abs(lowPassed1_) < tolerance && std::abs(lowPassed2_) < tolerance;
}

}  // namespace platform
