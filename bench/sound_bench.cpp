#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/pc/speaker.h"
#include "sound/sounds.h"

namespace {

constexpr int kSampleRate = 48000;

// The speaker's events while the level-start sequence plays: a note every 110 ms, the busiest
// sound the game makes.
std::vector<platform::SpeakerEvent> levelStartEvents() {
  buildSoundSequences();
  platform::Speaker speaker;
  speaker.playSequence(0, levelStartSequence, 1);
  while (speaker.sequencePlaying()) speaker.advance(speaker.nextChange());
  return speaker.takeEvents();
}

// One second of audio during the sequence. cpu_per_audio_second is the processor time that
// second costs: its share of one core (the goal is under 1 %, 10 ms).
void BM_RenderOneSecondDuringASequence(benchmark::State& state) {
  const std::vector<platform::SpeakerEvent> events = levelStartEvents();
  std::vector<int16_t> pcm(kSampleRate);
  for (auto _ : state) {
    platform::SpeakerSynth synth(kSampleRate);
    synth.add(events);
    // In buffers of 10 ms, as the sound card asks for them.
    for (std::size_t at = 0; at < pcm.size(); at += kSampleRate / 100) {
      synth.render(std::span(pcm).subspan(at, kSampleRate / 100));
    }
    benchmark::DoNotOptimize(pcm.data());
  }
  state.SetItemsProcessed(state.iterations() * kSampleRate);
  state.counters["cpu_per_audio_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderOneSecondDuringASequence)->Unit(benchmark::kMicrosecond);

}  // namespace
