// Mixing 32 playing sources into one second of stereo audio, against the audio's own length
// (one second): the share of real time the mixer needs.
#include <chrono>
#include <cmath>

#include "bench/ratio.h"
#include "engine/audio/audio_mixer.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 44100;
constexpr int kChunk = 1024;  // frames per device callback

void Mix32Sources(benchmark::State& state) {
  kiln::AudioMixer mixer(kRate);
  for (int v = 0; v < kVoices; ++v) {
    // Mono and stereo clips at two rates, so both channel paths and resampling run.
    int channels = v % 2 ? 2 : 1;
    int rate = v % 4 < 2 ? 44100 : 22050;
    std::vector<float> samples(size_t(rate / 2) * channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.01f * float(v + 1));
    mixer.Play(kiln::AudioClip::Create("tone", std::move(samples), channels, rate), 0.5f, true);
  }
  std::vector<float> out(size_t(kChunk) * kiln::AudioMixer::kChannels);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kChunk) {
      mixer.Mix(out.data(), std::min(kChunk, kRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["voices"] = mixer.voiceCount();
}

// The length of the audio mixed above: one second per iteration.
void AudioLength(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0);
}

BENCHMARK(Mix32Sources)->Unit(benchmark::kMillisecond);
BENCHMARK(AudioLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return kiln::bench::RunAndReport(argc, argv,
                                   {{"audio_mix_32_sources_1s", "Mix32Sources", "AudioLength/iterations:1/manual_time", "<0.01"}});
}
