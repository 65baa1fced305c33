// The remote configuration's parse: the packed configuration read into all of its records
// (AppConfigData) against a bare JSON parse of the same text.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratio.h"
#include "core/app_config_records.h"
#include "engine/data/json.h"
#include "engine/data/record.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace {

const std::string& PackedText() {
  static const std::string text = [] {
    std::string t;
    kiln::ReadFile(std::string(KILN_SOURCE_DIR) + "/assets/config/app_config.android", t);
    return t;
  }();
  return text;
}

void BM_ConfigRecordsParse(benchmark::State& state) {
  const std::string& text = PackedText();
  for (auto _ : state) {
    Quorvik::AppConfigData data;
    kiln::Json j = kiln::Json::parse(text);
    kiln::FromJson(j, data, "bench");
    benchmark::DoNotOptimize(data.settings.ga_track_amount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_BareJsonParse(benchmark::State& state) {
  const std::string& text = PackedText();
  for (auto _ : state) {
    kiln::Json j = kiln::Json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ConfigRecordsParse);
BENCHMARK(BM_BareJsonParse);

}  // namespace

int main(int argc, char** argv) {
  kiln::Debug::SetEcho(false);
  if (PackedText().empty()) {
    std::fprintf(stderr, "packed configuration not found under %s\n", KILN_SOURCE_DIR);
    return 1;
  }
  return kiln::bench::RunAndReport(argc, argv,
                                   {{"kit_config_parse_vs_bare_json", "BM_ConfigRecordsParse", "BM_BareJsonParse", "<=1.5"}});
}
