// Runs the registered Google Benchmarks and ends with one line per comparison:
//   RATIO <name> <ours/peer> goal <goal>
// Each comparison names the benchmark of ours and of the peer (or bare baseline) by name.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kiln::bench {

struct Comparison {
  std::string name;
  std::string ours;  // benchmark name
  std::string peer;  // benchmark name
  std::string goal;  // as printed, e.g. "<=2"
};

class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  // Plain output without colour codes, so the RATIO lines start their lines.
  CapturingReporter() : benchmark::ConsoleReporter(OO_None) {}
  std::map<std::string, double> realTimeNs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        realTimeNs[r.benchmark_name()] = r.GetAdjustedRealTime() * Multiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  static double Multiplier(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
};

// Runs every benchmark, prints the RATIO lines; returns the process exit code.
inline int RunAndReport(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  benchmark::Initialize(&argc, argv);
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  for (const Comparison& c : comparisons) {
    auto a = reporter.realTimeNs.find(c.ours), b = reporter.realTimeNs.find(c.peer);
    if (a == reporter.realTimeNs.end() || b == reporter.realTimeNs.end() || b->second <= 0) {
      std::printf("RATIO %s nan goal %s\n", c.name.c_str(), c.goal.c_str());
      continue;
    }
    std::printf("RATIO %s %.3f goal %s\n", c.name.c_str(), a->second / b->second, c.goal.c_str());
  }
  return 0;
}

}  // namespace kiln::bench
