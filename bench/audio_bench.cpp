// Mixing 32 playing voices (mono and stereo, two rates, looping) into one second of stereo audio
// in device-sized chunks: our mixer against a plain float mixing loop over the same clips (linear
// interpolation, the same steps and gains, no voice table, no lock), in paired rounds. Both sides
// make the same number of calls, so their last chunks must match sample for sample.
#include <cmath>
#include <vector>

#include "bench/paired.h"
#include "engine/audio/audio_mixer.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 44100;
constexpr int kChunk = 1024;  // frames per device callback
constexpr float kVolume = 0.5f;

struct Clip {
  std::vector<float> samples;
  int channels, rate;
};

std::vector<Clip> MakeClips() {
  std::vector<Clip> clips;
  for (int v = 0; v < kVoices; ++v) {
    int channels = v % 2 ? 2 : 1;
    int rate = v % 4 < 2 ? 44100 : 22050;
    std::vector<float> samples(size_t(rate / 2) * channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.01f * float(v + 1));
    clips.push_back({std::move(samples), channels, rate});
  }
  return clips;
}

// The plain loop: per voice a position in clip frames, summed into the zeroed chunk.
struct Plain {
  std::vector<Clip> clips;
  std::vector<double> pos;
  std::vector<float> out = std::vector<float>(size_t(kChunk) * 2);
  explicit Plain(std::vector<Clip> c) : clips(std::move(c)), pos(clips.size(), 0.0) {}
  void MixChunk(int frames) {
    std::fill(out.begin(), out.begin() + size_t(frames) * 2, 0.0f);
    for (size_t v = 0; v < clips.size(); ++v) {
      const Clip& c = clips[v];
      const double length = double(c.samples.size() / c.channels), step = double(c.rate) / kRate;
      const float* s = c.samples.data();
      double p = pos[v];
      for (int f = 0; f < frames; ++f) {
        if (p >= length) p -= length;
        size_t i0 = size_t(p), i1 = i0 + 1 < size_t(length) ? i0 + 1 : 0;
        double frac = p - double(i0);
        float l = float(s[i0 * c.channels] + (s[i1 * c.channels] - s[i0 * c.channels]) * frac);
        float r = c.channels == 2 ? float(s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * frac) : l;
        out[f * 2] += l * kVolume;
        out[f * 2 + 1] += r * kVolume;
        p += step;
      }
      if (p >= length) p = std::fmod(p, length);
      pos[v] = p;
    }
  }
  void MixSecond() {
    for (int done = 0; done < kRate; done += kChunk) MixChunk(std::min(kChunk, kRate - done));
  }
};

struct Ours {
  kiln::AudioMixer mixer{kRate};
  std::vector<float> out = std::vector<float>(size_t(kChunk) * kiln::AudioMixer::kChannels);
  explicit Ours(const std::vector<Clip>& clips) {
    for (const Clip& c : clips)
      mixer.Play(kiln::AudioClip::Create("tone", std::vector<float>(c.samples), c.channels, c.rate), kVolume, true);
  }
  void MixSecond() {
    for (int done = 0; done < kRate; done += kChunk) mixer.Mix(out.data(), std::min(kChunk, kRate - done));
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 21);
  std::vector<Clip> clips = MakeClips();
  Ours ours(clips);
  Plain plain(clips);
  auto r = kiln::bench::RunPaired({[&] { ours.MixSecond(); }}, {[&] { plain.MixSecond(); }}, args.rounds, 3, args.seed);
  double worst = 0;
  for (size_t i = 0; i < ours.out.size(); ++i) worst = std::max(worst, double(std::fabs(ours.out[i] - plain.out[i])));
  bool same = worst <= 1e-5 && ours.mixer.voiceCount() == kVoices;
  std::printf("32 voices, one second: %.3f ms of mixing per second of audio; largest sample difference %.2e\n",
              r.oursNs / 1e6, worst);
  char why[96];
  std::snprintf(why, sizeof why, "last chunks differ by %.3g, %d voices left", worst, ours.mixer.voiceCount());
  return kiln::bench::ReportPaired("audio_mix_vs_plain_loop", r, "<=1.2", same, why) ? 0 : 1;
}
