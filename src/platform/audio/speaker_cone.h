#pragma once

namespace platform {

// What a small speaker cone does to the line signal: it cannot follow slow changes (a
// first-order high-pass at 100 Hz, which also bleeds off any DC, so the gate opening or closing
// leaves no lasting offset) nor fast ones (two first-order low-passes, together -3 dB at about
// 4.5 kHz; neither overshoots, so the cone never swings further than the high-pass output).
class SpeakerCone {
 public:
  static constexpr double kHighPassHz = 100;
  static constexpr double kLowPassHz = 4500;

  explicit SpeakerCone(int sampleRate);

  // The cone's excursion for the next sample of the line signal.
  double move(double line);
  // Whether the cone has come to rest (everything below `tolerance`) with the line at 0.
  bool atRest(double tolerance) const;

 private:
  double highPassGain_;
  double lowPassGain_;
  double lastLine_ = 0;
  double highPassed_ = 0;
  double lowPassed1_ = 0;
  double lowPassed2_ = 0;
};

}  // namespace platform
