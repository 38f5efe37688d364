#pragma once

// Measurements on rendered PCM, for the tests that listen to the speaker.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace sound_analysis {

// Where the signal crosses zero on its way from below -threshold to above +threshold or back,
// in samples, placed between the two samples around zero by linear interpolation. The threshold
// keeps the ripple of a band-limited edge rising out of silence from counting as crossings.
inline std::vector<double> zeroCrossings(std::span<const int16_t> pcm, int threshold = 1000) {
  std::vector<double> crossings;
  int side = 0;         // the side last confirmed beyond the threshold
  double pending = -1;  // the latest zero crossing since then
  for (std::size_t i = 1; i < pcm.size(); ++i) {
    const double a = pcm[i - 1];
    const double b = pcm[i];
    if ((a <= 0) != (b <= 0)) pending = static_cast<double>(i - 1) + a / (a - b);
    const int sideNow = b > threshold ? 1 : (b < -threshold ? -1 : 0);
    if (sideNow != 0 && sideNow != side) {
      if (side != 0 && pending >= 0) crossings.push_back(pending);
      side = sideNow;
    }
  }
  return crossings;
}

inline double peak(std::span<const int16_t> pcm) {
  int most = 0;
  for (int16_t s : pcm) most = std::max(most, std::abs(static_cast<int>(s)));
  return most;
}

inline double mean(std::span<const int16_t> pcm) {
  double sum = 0;
  for (int16_t s : pcm) sum += s;
  return pcm.empty() ? 0.0 : sum / static_cast<double>(pcm.size());
}

// The largest difference between neighbouring samples in [from, to).
inline int largestStep(std::span<const int16_t> pcm, std::size_t from, std::size_t to) {
  int most = 0;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, pcm.size()); ++i) {
    most = std::max(most, std::abs(pcm[i] - pcm[i - 1]));
  }
  return most;
}

// Power spectrum of the first 2^k samples under a Blackman-Harris window; bin b stands at
// b * sampleRate / size Hz.
inline std::vector<double> powerSpectrum(std::span<const int16_t> pcm) {
  std::size_t size = 1;
  while (size * 2 <= pcm.size()) size *= 2;
  std::vector<std::complex<double>> x(size);
  for (std::size_t i = 0; i < size; ++i) {
    const double t = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size);
    const double window =
        0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    x[i] = pcm[i] * window;
  }
  for (std::size_t i = 1, j = 0; i < size; ++i) {  // bit-reversed order
    std::size_t bit = size >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t length = 2; length <= size; length *= 2) {
    const std::complex<double> turn =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t start = 0; start < size; start += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> even = x[start + k];
        const std::complex<double> odd = x[start + k + length / 2] * w;
        x[start + k] = even + odd;
        x[start + k + length / 2] = even - odd;
        w *= turn;
      }
    }
  }
  std::vector<double> power(size / 2);
  for (std::size_t b = 0; b < power.size(); ++b) power[b] = std::norm(x[b]);
  return power;
}

// How far below the fundamental the energy lying between the harmonics of `hz` is, in dB
// (negative: quieter). Bins within `bandHz` of any harmonic, and below 30 Hz, are left out.
inline double betweenHarmonicsDb(std::span<const int16_t> pcm, int sampleRate, double hz,
                                 double bandHz = 6) {
  const std::vector<double> power = powerSpectrum(pcm);
  const double binHz = sampleRate / (2.0 * static_cast<double>(power.size()));
  double fundamental = 0;
  double between = 0;
  for (std::size_t b = 0; b < power.size(); ++b) {
    const double f = static_cast<double>(b) * binHz;
    const double harmonic = std::round(f / hz);
    const double distance = std::abs(f - harmonic * hz);
    if (harmonic == 1 && distance <= bandHz) fundamental += power[b];
    if (f >= 30 && (harmonic == 0 || distance > bandHz)) between += power[b];
  }
  return 10 * std::log10(between / fundamental);
}

}  // namespace sound_analysis
