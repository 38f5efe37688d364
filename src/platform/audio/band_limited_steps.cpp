#include "platform/audio/band_limited_steps.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr int kWidth = 2 * BandLimitedSteps::kHalfWidth;
constexpr int kPhases = 128;           // positions tabulated per sample; between them, linear
constexpr double kCutoff = 0.3;        // of the sample rate; the window's skirt ends near 0.5
constexpr int kIntegrationSteps = 16;  // per table position, to integrate the kernel

// The windowed-sinc impulse, x in samples from its centre.
double kernel(double x) {
  const double halfWidth = BandLimitedSteps::kHalfWidth;
  if (std::abs(x) >= halfWidth) return 0;
  const double arg = 2 * kCutoff * x;
  const double sinc = arg == 0 ? 1 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
  const double v = std::numbers::pi * x / halfWidth;
  const double blackman = 0.42 + 0.5 * std::cos(v) + 0.08 * std::cos(2 * v);
  return sinc * blackman;
}

// The band-limited unit step, rising from 0 at -kHalfWidth to 1 at +kHalfWidth, at every
// 1/kPhases of a sample: entry i stands at x = i / kPhases - kHalfWidth.
const std::vector<double>& stepTable() {
  static const std::vector<double> table = [] {
    const int entries = kWidth * kPhases + 1;
    std::vector<double> integral(entries, 0.0);
    const double dx = 1.0 / (kPhases * kIntegrationSteps);
    double sum = 0;
    for (int i = 1; i < entries; ++i) {
      const double from = static_cast<double>(i - 1) / kPhases - BandLimitedSteps::kHalfWidth;
      for (int k = 0; k < kIntegrationSteps; ++k) {  // the midpoint rule
        sum += kernel(from + (k + 0.5) * dx) * dx;
      }
      integral[i] = sum;
    }
    for (double& value : integral) value /= sum;
    return integral;
  }();
  return table;
}

// The band-limited unit step at x samples from its jump.
double bandLimitedStep(double x) {
  const double at = (x + BandLimitedSteps::kHalfWidth) * kPhases;
  if (at <= 0) return 0;
  if (at >= kWidth * kPhases) return 1;
  const std::vector<double>& table = stepTable();
  const auto index = static_cast<std::size_t>(at);
  const double between = at - static_cast<double>(index);
  return table[index] + (table[index + 1] - table[index]) * between;
}

}  // namespace

void BandLimitedSteps::add(uint64_t sample, double fraction, double height) {
  if (sample < earliestStep()) {
    sample = earliestStep();
    fraction = 0;
  }
  // The ideal step jumps at the first sample at or after the step's position.
  const uint64_t jumpAt = fraction > 0 ? sample + 1 : sample;
  jumps_[jumpAt % kRing] += height;
  const uint64_t first = sample + 1 - kHalfWidth;
  for (int k = 0; k < kWidth; ++k) {
    const uint64_t at = first + static_cast<uint64_t>(k);
    const double x = static_cast<double>(k) - (kHalfWidth - 1) - fraction;
    const double ideal = at >= jumpAt ? 1.0 : 0.0;
    ripples_[at % kRing] += height * (bandLimitedStep(x) - ideal);
  }
  lastReach_ = std::max(lastReach_, first + kWidth - 1);
}

double BandLimitedSteps::next() {
  const std::size_t slot = nextSample_ % kRing;
  level_ += jumps_[slot];
  const double value = level_ + ripples_[slot];
  jumps_[slot] = 0;
  ripples_[slot] = 0;
  ++nextSample_;
  return value;
}

}  // namespace platform
