// Paired comparisons: ours and the peer (or bare baseline) run in the same process, round after
// round, in an order drawn at random each round; the result is the median of the per-round
// ratios, so that a slow moment of the machine hits both sides of a round alike. Each round
// times a fixed number of calls of each side (no calibration loop, so a run takes a known time).
//
// Command line of every paired bench:
//   --rounds=N      rounds per comparison (default per bench)
//   --sizes=a,b,c   the sizes a bench is judged at (default per bench)
//   --seed=N        seed of the order draw
// Output ends with one line per comparison: RATIO <name> <ours/peer> goal <goal>. A comparison
// whose sides did not do the same work prints "nan" and a MISMATCH line, and the program fails.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kiln::bench {

struct PairedArgs {
  int rounds;
  std::vector<int> sizes;
  uint32_t seed = 20261226;
};

// Reads --rounds, --sizes and --seed; anything else is left alone.
inline PairedArgs ParsePairedArgs(int argc, char** argv, int defaultRounds, std::vector<int> defaultSizes = {}) {
  PairedArgs a{defaultRounds, std::move(defaultSizes)};
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto value = [&](const char* key) -> const char* {
      size_t n = std::char_traits<char>::length(key);
      return s.compare(0, n, key) == 0 ? argv[i] + n : nullptr;
    };
    if (const char* v = value("--rounds=")) {
      a.rounds = std::max(1, std::atoi(v));
    } else if (const char* v = value("--seed=")) {
      a.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    } else if (const char* v = value("--sizes=")) {
      a.sizes.clear();
      std::string list = v;
      size_t pos = 0;
      while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string::npos) comma = list.size();
        int n = std::atoi(list.substr(pos, comma - pos).c_str());
        if (n > 0) a.sizes.push_back(n);
        pos = comma + 1;
      }
    }
  }
  return a;
}

struct PairedResult {
  double ratio = 0;   // median of the per-round ratios
  double oursNs = 0;  // median time of one call of ours
  double peerNs = 0;  // median time of one call of the peer
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Runs `warmup` untimed calls of each side, then `rounds` rounds of `calls` timed calls per side.
// `prepare` (optional) runs untimed before each side's calls, for state a call consumes.
// `finish` (optional) runs untimed after each call, for checks of the work it did: a call then
// starts right where its preparation ended (a pause of a few milliseconds before a run of frames
// makes the first frames of a large world several times slower on some machines).
struct PairedSide {
  std::function<void()> run;
  std::function<void()> prepare;
  std::function<void()> finish;
};

inline PairedResult RunPaired(const PairedSide& ours, const PairedSide& peer, int rounds, int calls, uint32_t seed,
                              int warmup = 1) {
  using Clock = std::chrono::steady_clock;
  auto timeSide = [&](const PairedSide& side) {
    double total = 0;
    for (int c = 0; c < calls; ++c) {
      if (side.prepare) side.prepare();
      auto t0 = Clock::now();
      side.run();
      benchmark::ClobberMemory();
      total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      if (side.finish) side.finish();
    }
    return total / calls;
  };
  for (int w = 0; w < warmup; ++w) {
    timeSide(ours);
    timeSide(peer);
  }
  std::mt19937 order(seed);
  std::vector<double> ratios, oursNs, peerNs;
  for (int r = 0; r < rounds; ++r) {
    double a, b;
    if (order() & 1) {
      a = timeSide(ours);
      b = timeSide(peer);
    } else {
      b = timeSide(peer);
      a = timeSide(ours);
    }
    ratios.push_back(b > 0 ? a / b : 0);
    oursNs.push_back(a);
    peerNs.push_back(b);
  }
  return {Median(ratios), Median(oursNs), Median(peerNs)};
}

// Paired rounds of sides that measure themselves (e.g. the longest frame of a run): each call
// returns its own figure in nanoseconds; the order is drawn at random each round.
inline PairedResult RunPairedMeasured(const std::function<double()>& ours, const std::function<double()>& peer,
                                      int rounds, uint32_t seed) {
  std::mt19937 order(seed);
  std::vector<double> ratios, oursNs, peerNs;
  for (int r = 0; r < rounds; ++r) {
    double a, b;
    if (order() & 1) {
      a = ours();
      b = peer();
    } else {
      b = peer();
      a = ours();
    }
    ratios.push_back(b > 0 ? a / b : 0);
    oursNs.push_back(a);
    peerNs.push_back(b);
  }
  return {Median(ratios), Median(oursNs), Median(peerNs)};
}

// Prints the detail line and the RATIO line of one comparison; `sameWork` false prints nan.
inline bool ReportPaired(const std::string& name, const PairedResult& r, const std::string& goal, bool sameWork = true,
                         const std::string& mismatch = "") {
  std::printf("%-44s ours %12.1f us  peer %12.1f us\n", name.c_str(), r.oursNs / 1e3, r.peerNs / 1e3);
  if (!sameWork) {
    std::printf("MISMATCH %s: %s\n", name.c_str(), mismatch.c_str());
    std::printf("RATIO %s nan goal %s\n", name.c_str(), goal.c_str());
    return false;
  }
  std::printf("RATIO %s %.3f goal %s\n", name.c_str(), r.ratio, goal.c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace kiln::bench
