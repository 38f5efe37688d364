/*
 * Turns queued speaker events into PCM through a `SpeakerLine` square wave, a `BandLimitedSteps`
 * signal and, for the cone voice, a `SpeakerCone`. A sample index maps to a PIT cycle through the
 * anchor pair `baseSample_`/`baseCycles_`, which only `jumpTo` moves. `render` calls `catchUp`
 * before every sample, so each flip or event is placed as a band-limited step before any sample it
 * reaches is taken.
 */
#include "platform/audio/speaker_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/pc/clock.h"

namespace platform {

namespace {

using Wide = unsigned __int128;

}  // namespace

SpeakerSynth::SpeakerSynth(int sampleRate, SpeakerVoice voice, LateEvents late)
    : sampleRate_(sampleRate), voice_(voice), late_(late), cone_(sampleRate) {}

void SpeakerSynth::add(std::span<const SpeakerEvent> events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

uint64_t SpeakerSynth::position() const {
  // 128-bit arithmetic keeps the sample-count-times-kPitHz product from overflowing on long runs;
  // the division rounds down to a whole cycle.
  const Wide since = static_cast<Wide>(steps_.nextSample() - baseSample_) * kPitHz;
  return baseCycles_ + static_cast<uint64_t>(since / static_cast<Wide>(sampleRate_));
}

uint64_t SpeakerSynth::earliestCycle() const {
  const Wide since = static_cast<Wide>(steps_.earliestStep() - baseSample_) * kPitHz;
  const auto rate = static_cast<Wide>(sampleRate_);
  // Rounds up, so the cycle returned never maps to a sample before earliestStep().
  return baseCycles_ + static_cast<uint64_t>((since + rate - 1) / rate);
}

bool SpeakerSynth::before(uint64_t cycles, uint64_t sample) const {
  if (cycles < baseCycles_) return true;
  // Cross-multiplies instead of dividing, so the comparison is exact with no rounding.
  return static_cast<Wide>(cycles - baseCycles_) * static_cast<Wide>(sampleRate_) <
         static_cast<Wide>(sample - baseSample_) * kPitHz;
}

void SpeakerSynth::placeStep(uint64_t cycles, int height) {
  if (height == 0) return;
  // A change before the anchor is clamped to the anchor sample. For example, scaled = 2.5 * kPitHz
  // gives sample baseSample_ + 2 and fraction 0.5.
  const Wide scaled =
      static_cast<Wide>(cycles > baseCycles_ ? cycles - baseCycles_ : 0) * sampleRate_;
  const auto sample = baseSample_ + static_cast<uint64_t>(scaled / kPitHz);
  const double fraction = static_cast<double>(static_cast<uint64_t>(scaled % kPitHz)) / kPitHz;
  steps_.add(sample, fraction, height);
}

void SpeakerSynth::catchUp() {
  // Only changes landing before nextSample + kHalfWidth are turned into steps now, keeping each
  // step within the reach add() accepts.
  const uint64_t horizon = steps_.nextSample() + BandLimitedSteps::kHalfWidth;
  for (;;) {
    // An event and a flip at the same cycle: the event (a new note, the gate) wins.
    const bool eventNext = !events_.empty() && events_.front().cycles <= line_.nextFlip();
    const uint64_t at = eventNext ? events_.front().cycles : line_.nextFlip();
    if (at == SpeakerLine::kNever || !before(at, horizon)) return;
    const int levelBefore = line_.level();
    if (eventNext) {
      const uint64_t earliest = earliestCycle();
      // The second test keeps the jump target from going below cycle 0.
      if (late_ == LateEvents::kDelayTheSound && at < earliest && position() >= earliest - at) {
        // The wave carries on unbroken; everything from here on sounds that much later.
        jumpTo(position() - (earliest - at));
      }
      // Otherwise a late event takes effect as soon as it can.
      const uint64_t effective = std::max({at, lastChange_, earliestCycle()});
      line_.apply(events_.front(), effective);
      events_.pop_front();
      lastChange_ = effective;
    } else {
      line_.flip();
      lastChange_ = at;
    }
    placeStep(lastChange_, line_.level() - levelBefore);
  }
}

void SpeakerSynth::render(std::span<int16_t> out) {
  for (int16_t& sample : out) {
    catchUp();
    const double line = steps_.next();
    const double excursion = voice_ == SpeakerVoice::kCone ? cone_.move(line) : line;
    // Clamped to ±32767, so both signs reach the same largest magnitude.
    sample = static_cast<int16_t>(std::clamp(std::lround(excursion * kLevel), -32767L, 32767L));
  }
}

void SpeakerSynth::jumpTo(uint64_t cycles) {
  const uint64_t oldEarliest = earliestCycle();
  baseSample_ = steps_.nextSample();
  baseCycles_ = cycles;
  const uint64_t newEarliest = earliestCycle();
  // Pending flips keep their distance from the earliest drawable cycle, so the wave runs on
  // unbroken across the new anchor.
  line_.shift(static_cast<int64_t>(newEarliest) - static_cast<int64_t>(oldEarliest));
  lastChange_ = lastChange_ > oldEarliest ? newEarliest + (lastChange_ - oldEarliest) : newEarliest;
}

void SpeakerSynth::silence() {
  events_.clear();
  const uint64_t at = std::max(lastChange_, earliestCycle());
  const int levelBefore = line_.level();
  line_.apply(SpeakerEvent{at, false, 0, false}, at);
  lastChange_ = at;
  placeStep(at, -levelBefore);
}

bool SpeakerSynth::restingUntil(uint64_t cycles) const {
  if (line_.level() != 0 || !steps_.settled()) return false;
  // 0.5 / kLevel is the excursion that rounds to a PCM value of 0.
  if (voice_ == SpeakerVoice::kCone && !cone_.atRest(0.5 / kLevel)) return false;
  return events_.empty() || events_.front().cycles >= cycles;
}

std::vector<int16_t> renderSpeaker(std::span<const SpeakerEvent> events, int sampleRate,
                                   uint64_t fromCycles, std::size_t samples, SpeakerVoice voice) {
  SpeakerSynth synth(sampleRate, voice);
  // Anchoring first makes any event before fromCycles late, so under the default it sounds from
  // the first samples.
  synth.jumpTo(fromCycles);
  synth.add(events);
  std::vector<int16_t> pcm(samples);
  synth.render(pcm);
  return pcm;
}

}  // namespace platform
