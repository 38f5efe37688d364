#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/audio/band_limited_steps.h"
#include "platform/audio/speaker_cone.h"
#include "platform/audio/speaker_line.h"
#include "platform/pc/speaker.h"

namespace platform {

enum class SpeakerVoice {
  kCone,  // what the player hears: the line through the speaker cone
  kLine,  // the band-limited line signal alone, its edges where the PIT puts them
};

// What becomes of an event that arrives after the sound has passed its time.
enum class LateEvents {
  kTakeEffectAtOnce,  // rendering a log from the middle: what was on before sounds from the start
  kDelayTheSound,     // live: the sound slides back to hear it in full, one note after the other
};

// Turns speaker events into PCM. Sample n after a jumpTo(c) stands at cycle c + n * PIT / rate,
// counted exactly, so notes start and end where their cycles fall, to a fraction of a sample,
// however long they last and whatever the buffer sizes. Each edge of the wave is a band-limited
// step placed at its exact time.
class SpeakerSynth {
 public:
  // The line's +1 and -1 become +-kLevel. Band-limited, the line stays within +-1.4 (the
  // kernel's absolute area), the high-pass at most doubles that and the low-pass never
  // overshoots, so the cone stays below 2.8 * kLevel and nothing reaches full scale.
  static constexpr double kLevel = 8000;

  explicit SpeakerSynth(int sampleRate, SpeakerVoice voice = SpeakerVoice::kCone,
                        LateEvents late = LateEvents::kTakeEffectAtOnce);

  void add(std::span<const SpeakerEvent> events);  // in time order
  void render(std::span<int16_t> out);
  uint64_t position() const;  // the cycle of the next sample
  // The next sample stands at `cycles`; the wave and what the cone is doing carry on unbroken.
  void jumpTo(uint64_t cycles);
  // Closes the gate from the next samples on and forgets what is queued.
  void silence();
  // Whether nothing sounds and nothing will before `cycles`: a jump there would go unheard.
  bool restingUntil(uint64_t cycles) const;
  std::size_t queued() const { return events_.size(); }

 private:
  // The first cycle whose step could still be drawn in full.
  uint64_t earliestCycle() const;
  // Whether a change at `cycles` lies before sample `sample`.
  bool before(uint64_t cycles, uint64_t sample) const;
  void placeStep(uint64_t cycles, int height);
  // Turns every change due before the edge of what the steps must know into steps.
  void catchUp();

  int sampleRate_;
  SpeakerVoice voice_;
  LateEvents late_;
  uint64_t baseSample_ = 0;  // sample baseSample_ stands at cycle baseCycles_
  uint64_t baseCycles_ = 0;
  uint64_t lastChange_ = 0;
  std::deque<SpeakerEvent> events_;
  SpeakerLine line_;
  BandLimitedSteps steps_;
  SpeakerCone cone_;
};

// The speaker as heard for `samples` samples from cycle `fromCycles`, given its events in time
// order (those before `fromCycles` take effect at once).
std::vector<int16_t> renderSpeaker(std::span<const SpeakerEvent> events, int sampleRate,
                                   uint64_t fromCycles, std::size_t samples,
                                   SpeakerVoice voice = SpeakerVoice::kCone);

}  // namespace platform
