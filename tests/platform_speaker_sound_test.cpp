// What the player hears: the speaker's events rendered to PCM, measured against the PIT's own
// arithmetic (a square wave of 1193180 / divisor Hz, notes on a grid of 16383 cycles).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "headless_machine_fixture.h"
#include "platform/audio/speaker_synth.h"
#include "platform/pc/clock.h"
#include "platform/pc/kit.h"
#include "platform/pc/speaker.h"
#include "sound/sounds.h"
#include "sound_analysis.h"

namespace {

using platform::BandLimitedSteps;
using platform::kPitHz;
using platform::SpeakerEvent;
using platform::SpeakerSynth;
using platform::SpeakerVoice;

constexpr int kRate = 48000;

double hzOf(int hz) {
  return 1193180.0 / platform::speakerDivisor(hz);
}
double samplesOf(uint64_t cycles, int rate = kRate) {
  return static_cast<double>(cycles) * rate / static_cast<double>(kPitHz);
}
std::size_t sampleCount(double seconds, int rate = kRate) {
  return static_cast<std::size_t>(seconds * rate);
}

// The events a sequence played once from `start` gives, from the machine's own player.
std::vector<SpeakerEvent> sequenceEvents(std::span<const int16_t> words, uint64_t start) {
  platform::Speaker speaker;
  speaker.playSequence(start, words, 1);
  while (speaker.sequencePlaying()) speaker.advance(speaker.nextChange());
  return speaker.takeEvents();
}

std::vector<SpeakerEvent> tone(int hz, uint64_t from, uint64_t to) {
  return {{from, true, platform::speakerDivisor(hz), false}, {to, false, 0, false}};
}

struct HeardNote {
  double hz;
  double start;  // in samples
};

// Splits the edges of the line signal into notes: runs of equal half-waves. Where one note
// follows another, the half-wave across the join is longer than either and belongs to neither;
// a note's start lies one half-wave before its first edge.
std::vector<HeardNote> notesHeard(std::span<const int16_t> line, int rate) {
  const std::vector<double> edges = sound_analysis::zeroCrossings(line);
  std::vector<HeardNote> notes;
  std::size_t first = 0;
  while (first + 1 < edges.size()) {
    std::size_t last = first + 1;
    // Within a note the half-waves differ by a cycle at most (an odd count), and the crossings
    // are placed to a small fraction of a sample.
    const auto meanHalf = [&] {
      return (edges[last] - edges[first]) / static_cast<double>(last - first);
    };
    while (last + 1 < edges.size() && std::abs(edges[last + 1] - edges[last] - meanHalf()) < 0.25) {
      ++last;
    }
    if (last - first >= 4) notes.push_back({rate / (2 * meanHalf()), edges[first] - meanHalf()});
    first = last;
  }
  return notes;
}

// Where the line signal finally falls to half its level: the gate closing.
double lastSoundEnd(std::span<const int16_t> line) {
  const double half = SpeakerSynth::kLevel / 2;
  std::size_t i = line.size() - 1;
  while (i > 0 && std::abs(line[i]) < half) --i;
  const double a = std::abs(line[i]);
  const double b = std::abs(line[i + 1]);
  return static_cast<double>(i) + (a - half) / (a - b);
}

struct SequenceCase {
  const char* name;
  const int16_t* words;
  int notes;
};

TEST(SpeakerSound, EveryNoteOfBothSequencesOnPitchAndOnTheUnitGrid) {
  buildSoundSequences();
  const SequenceCase cases[] = {{"rowCleared", rowClearedSequence, 9},
                                {"levelStart", levelStartSequence, 27}};
  for (const SequenceCase& sequence : cases) {
    SCOPED_TRACE(sequence.name);
    const std::span<const int16_t> words(sequence.words, kSequenceWords);
    const uint64_t start = 12345;  // between two samples
    const std::vector<int16_t> line = platform::renderSpeaker(
        sequenceEvents(words, start), kRate, 0, sampleCount(3.2), SpeakerVoice::kLine);
    const std::vector<HeardNote> heard = notesHeard(line, kRate);
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(sequence.notes));
    uint64_t units = 0;
    for (int n = 0; n < sequence.notes; ++n) {
      SCOPED_TRACE(n);
      const int hz = words[2 * n];
      EXPECT_NEAR(heard[n].hz, hzOf(hz), 0.01 * hzOf(hz));
      EXPECT_NEAR(heard[n].start, samplesOf(start + units * platform::kCyclesPerSequenceUnit), 1);
      if (n > 0) {  // the length of the note before
        EXPECT_NEAR(heard[n].start - heard[n - 1].start,
                    samplesOf(8 * platform::kCyclesPerSequenceUnit), 1);
      }
      units += static_cast<uint64_t>(words[2 * n + 1]);
    }
    EXPECT_NEAR(lastSoundEnd(line), samplesOf(start + units * platform::kCyclesPerSequenceUnit), 1);
  }
}

TEST(SpeakerSound, ATenSecondToneStaysOnPitchWithoutDrifting) {
  const int hz = 440;  // an odd divisor: the halves differ by one cycle
  const std::vector<int16_t> pcm =
      platform::renderSpeaker(tone(hz, 0, 10 * kPitHz), kRate, 0, sampleCount(10));
  const std::vector<double> crossings = sound_analysis::zeroCrossings(pcm);
  // Away from the gate opening, whole periods only.
  const auto from = static_cast<std::size_t>(
      std::find_if(crossings.begin(), crossings.end(), [](double at) { return at > 2400; }) -
      crossings.begin());
  const std::size_t to = from + (crossings.size() - from - 2) / 2 * 2;
  const double periods = static_cast<double>(to - from) / 2;
  const double predicted = periods * platform::speakerDivisor(hz) * kRate / double(kPitHz);
  EXPECT_NEAR(crossings[to] - crossings[from], predicted, 1.0);  // under a sample in 10 s
  EXPECT_NEAR(kRate * periods / (crossings[to] - crossings[from]), hzOf(hz), 1e-4 * hzOf(hz));
}

TEST(SpeakerSound, EdgesAreBandLimited) {
  struct Case {
    int rate;
    int hz;
  };
  for (const Case c : {Case{48000, 600}, Case{44100, 600}, Case{48000, 1500}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.rate);
    const std::vector<int16_t> pcm =
        platform::renderSpeaker(tone(c.hz, 0, 3 * kPitHz), c.rate, 0, sampleCount(2.9, c.rate));
    const std::span<const int16_t> steady = std::span(pcm).subspan(sampleCount(0.5, c.rate));
    const double aliasing = sound_analysis::betweenHarmonicsDb(steady, c.rate, hzOf(c.hz));
    EXPECT_LT(aliasing, -40);
    if (c.rate == 48000 && c.hz == 600) RecordProperty("aliasing_dB_600Hz_48kHz", aliasing);
  }
}

TEST(SpeakerSound, NeverReachesFullScaleAndCentresOnZero) {
  std::mt19937 random(7);
  std::vector<SpeakerEvent> restless;  // the gate and the divisor changed at random moments
  for (uint64_t at = 0; at < kPitHz; at += random() % 4000) {
    restless.push_back(
        {at, random() % 3 != 0, static_cast<uint16_t>(36 + random() % 65500), false});
  }
  std::vector<SpeakerEvent> joins;  // the lowest and highest notes, joined without a gap
  for (uint64_t n = 0; n < 40; ++n) {
    joins.push_back({n * 30000, true, static_cast<uint16_t>(n % 2 == 0 ? 65535 : 36), false});
  }
  const struct {
    const char* name;
    std::vector<SpeakerEvent> events;
    bool steady;  // a single long tone, whose mean must sit at 0
    bool heard;   // (a tone above half the sample rate cannot be, and is filtered out)
  } cases[] = {{"lowest tone", tone(18, 0, 2 * kPitHz), true, true},
               {"highest tone", tone(32767, 0, 2 * kPitHz), true, false},
               {"highest tone heard", tone(12000, 0, 2 * kPitHz), true, true},
               {"600 Hz", tone(600, 0, 2 * kPitHz), true, true},
               {"restless gate", restless, false, true},
               {"extreme joins", joins, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> pcm = platform::renderSpeaker(c.events, kRate, 0, sampleCount(1.5));
    EXPECT_LT(sound_analysis::peak(pcm), 32767);
    EXPECT_LE(sound_analysis::peak(pcm), 2.8 * SpeakerSynth::kLevel);
    if (c.heard) {
      EXPECT_GT(sound_analysis::peak(pcm), 0.5 * SpeakerSynth::kLevel);
    }
    if (c.steady) {
      const std::span<const int16_t> late = std::span(pcm).subspan(sampleCount(0.5));
      EXPECT_NEAR(sound_analysis::mean(late), 0, 0.01 * SpeakerSynth::kLevel);
    }
  }
}

// The gate opening and closing at every part of the wave: the samples around it never jump
// further than the tone's own edges do, and once closed the speaker falls silent.
TEST(SpeakerSound, TheGateOpensAndClosesWithoutAClick) {
  const uint16_t divisor = platform::speakerDivisor(600);
  const std::vector<int16_t> steadyTone =
      platform::renderSpeaker(tone(600, 0, kPitHz), kRate, 0, sampleCount(0.5));
  const int toneStep = sound_analysis::largestStep(steadyTone, 4800, steadyTone.size());
  for (uint64_t offset = 0; offset < divisor; offset += divisor / 7) {
    SCOPED_TRACE(offset);
    const uint64_t on = 1000 + offset;
    const uint64_t off = on + 20 * kPitHz / 1000 + offset;
    const std::vector<int16_t> pcm =
        platform::renderSpeaker(tone(600, on, off), kRate, 0, sampleCount(0.2));
    const auto onAt = static_cast<std::size_t>(samplesOf(on));
    const auto offAt = static_cast<std::size_t>(samplesOf(off));
    EXPECT_LE(sound_analysis::largestStep(pcm, onAt - 20, onAt + 20), toneStep);
    EXPECT_LE(sound_analysis::largestStep(pcm, offAt - 20, offAt + 20), toneStep);
    const std::span<const int16_t> after = std::span(pcm).subspan(offAt + sampleCount(0.05));
    EXPECT_LE(sound_analysis::peak(after), 0.001 * SpeakerSynth::kLevel);
  }
}

// Where one note runs into the next the wave keeps its level: no half-wave across the join is
// shorter than the notes' own, and the samples jump no further than at the notes' edges.
TEST(SpeakerSound, OneNoteRunsIntoTheNextWithoutAClick) {
  const uint16_t first = platform::speakerDivisor(500);
  const uint16_t second = platform::speakerDivisor(450);
  for (uint64_t join = 100000; join < 100000u + first; join += first / 5) {
    SCOPED_TRACE(join);
    const std::vector<SpeakerEvent> events{
        {0, true, first, true}, {join, true, second, true}, {join + 30000, false, 0, true}};
    const std::vector<int16_t> line =
        platform::renderSpeaker(events, kRate, 0, sampleCount(0.15), SpeakerVoice::kLine);
    const std::vector<double> edges = sound_analysis::zeroCrossings(line);
    for (std::size_t i = 1; i < edges.size(); ++i) {
      EXPECT_GT(edges[i] - edges[i - 1], samplesOf(first / 2) - 1);
    }
    const std::vector<int16_t> heard = platform::renderSpeaker(events, kRate, 0, sampleCount(0.15));
    const auto joinAt = static_cast<std::size_t>(samplesOf(join));
    EXPECT_LE(sound_analysis::largestStep(heard, joinAt - 20, joinAt + 20),
              sound_analysis::largestStep(heard, 500, joinAt - 20));
  }
}

TEST(SpeakerSound, AJumpAlongTheTimelineKeepsTheWaveWhole) {
  SpeakerSynth synth(kRate, SpeakerVoice::kLine);
  const std::vector<SpeakerEvent> events = tone(600, 0, kPitHz);
  synth.add(events);
  std::vector<int16_t> line(sampleCount(0.1));
  synth.render(std::span(line).first(line.size() / 2));
  synth.jumpTo(synth.position() + 7777);  // as after a stall
  synth.render(std::span(line).subspan(line.size() / 2));
  const std::vector<double> edges = sound_analysis::zeroCrossings(line);
  for (std::size_t i = 1; i < edges.size(); ++i) {
    EXPECT_NEAR(edges[i] - edges[i - 1], samplesOf(platform::speakerDivisor(600)) / 2, 0.05);
  }
}

TEST(SpeakerSound, SilenceStopsASequenceAndLetsTheConeRest) {
  buildSoundSequences();
  SpeakerSynth synth(kRate);
  synth.add(sequenceEvents(std::span(levelStartSequence), 0));
  std::vector<int16_t> pcm(sampleCount(0.5));
  synth.render(std::span(pcm).first(sampleCount(0.25)));
  EXPECT_FALSE(synth.restingUntil(synth.position()));
  synth.silence();
  EXPECT_EQ(synth.queued(), 0u);
  synth.render(std::span(pcm).subspan(sampleCount(0.25)));
  EXPECT_TRUE(synth.restingUntil(synth.position() + kPitHz));
  EXPECT_LE(sound_analysis::largestStep(pcm, sampleCount(0.25), pcm.size()),
            sound_analysis::largestStep(pcm, 0, sampleCount(0.25)));
  EXPECT_EQ(pcm.back(), 0);
}

// A late event (the listener already past it) takes effect at once rather than being lost.
TEST(SpeakerSound, LateEventsStillSound) {
  SpeakerSynth synth(kRate);
  std::vector<int16_t> pcm(sampleCount(0.2));
  synth.render(std::span(pcm).first(sampleCount(0.1)));
  synth.add(tone(600, 1000, synth.position() + kPitHz / 20));  // began long before
  synth.render(std::span(pcm).subspan(sampleCount(0.1)));
  EXPECT_EQ(sound_analysis::peak(std::span(pcm).first(sampleCount(0.1))), 0);
  const std::span<const int16_t> heard = std::span(pcm).subspan(sampleCount(0.1));
  EXPECT_GT(sound_analysis::peak(heard), 0.5 * SpeakerSynth::kLevel);
  const std::vector<double> edges = sound_analysis::zeroCrossings(heard);
  ASSERT_GE(edges.size(), 20u);
  EXPECT_NEAR(kRate * 5.0 / (edges[15] - edges[5]), hzOf(600), 0.01 * hzOf(600));
}

// Live, the game's events reach the sound 2 to 10 ms after their time by the sound card's clock
// (a frame to present, a stall): the sound slides back by the first lateness rather than cutting
// the first note short, then stays that much behind, so every note keeps its length.
TEST(SpeakerSound, LiveLateEventsDelayTheSoundInsteadOfCuttingNotes) {
  buildSoundSequences();
  const uint64_t start = 5000;
  const std::vector<SpeakerEvent> events = sequenceEvents(std::span(rowClearedSequence), start);
  SpeakerSynth synth(kRate, SpeakerVoice::kLine, platform::LateEvents::kDelayTheSound);
  std::vector<int16_t> line(sampleCount(1.5));
  std::size_t rendered = 0;
  for (std::size_t n = 0; n < events.size(); ++n) {
    const SpeakerEvent& event = events[n];
    const uint64_t lateness = kPitHz * (n == 0 ? 10 : (n % 2 == 1 ? 2 : 8)) / 1000;
    const auto arrives = static_cast<std::size_t>(samplesOf(event.cycles + lateness)) + 1;
    synth.render(std::span(line).subspan(rendered, arrives - rendered));
    rendered = arrives;
    synth.add(std::span(&event, 1));
  }
  synth.render(std::span(line).subspan(rendered));
  const std::vector<HeardNote> heard = notesHeard(line, kRate);
  ASSERT_EQ(heard.size(), 9u);
  EXPECT_GT(heard[0].start, samplesOf(start) + 0.010 * kRate);
  EXPECT_LT(heard[0].start, samplesOf(start) + 0.010 * kRate + 2 * BandLimitedSteps::kHalfWidth);
  for (std::size_t n = 1; n < heard.size(); ++n) {
    EXPECT_NEAR(heard[n].start - heard[n - 1].start,
                samplesOf(8 * platform::kCyclesPerSequenceUnit), 1);
  }
}

class HeadlessSound : public HeadlessMachineTest {};

TEST_F(HeadlessSound, TheBackendRendersWhatTheGamePlayed) {
  advanceTo(5000);
  kit::soundTone(600, 2);
  kit::waitTicks(3);
  const std::vector<int16_t> pcm = backend.renderSound(kRate, 0, sampleCount(0.3));
  const double start = samplesOf(5000);
  const double end = samplesOf(2 * platform::kCyclesPerTick);
  const std::span<const int16_t> heard(pcm.begin() + static_cast<std::ptrdiff_t>(start) + 100,
                                       pcm.begin() + static_cast<std::ptrdiff_t>(end));
  const std::vector<double> edges = sound_analysis::zeroCrossings(heard);
  ASSERT_GE(edges.size(), 20u);
  EXPECT_NEAR(kRate * 9.0 / (edges[19] - edges[1]), hzOf(600), 0.01 * hzOf(600));
  const auto silentUntil = static_cast<std::size_t>(start) - BandLimitedSteps::kHalfWidth;
  EXPECT_EQ(sound_analysis::peak(std::span(pcm).first(silentUntil)), 0);
  const auto quietFrom = static_cast<std::size_t>(end) + sampleCount(0.05);
  EXPECT_LE(sound_analysis::peak(std::span(pcm).subspan(quietFrom)), 8);
}

}  // namespace
