// The remote configuration's parse: the packed configuration read into all of its records
// (AppConfigData) against a bare JSON parse of the same text, in paired rounds (bench/paired.h).
// Both sides must have read the same configuration: the records' ads, app id and tracking
// share are those of the bare parse.
#include <cstdio>
#include <string>

#include "bench/paired.h"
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

constexpr int kParsesPerCall = 20;

}  // namespace

int main(int argc, char** argv) {
  kiln::Debug::SetEcho(false);
  const std::string& text = PackedText();
  if (text.empty()) {
    std::fprintf(stderr, "packed configuration not found under %s\n", KILN_SOURCE_DIR);
    return 1;
  }
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 41);
  Quorvik::AppConfigData data;
  kiln::Json bare;
  kiln::bench::PairedSide ours{[&] {
    for (int i = 0; i < kParsesPerCall; ++i) {
      data = Quorvik::AppConfigData();
      kiln::Json j = kiln::Json::parse(text);
      kiln::FromJson(j, data, "bench");
      benchmark::DoNotOptimize(data.settings.ga_track_amount);
    }
  }};
  kiln::bench::PairedSide peer{[&] {
    for (int i = 0; i < kParsesPerCall; ++i) {
      bare = kiln::Json::parse(text);
      benchmark::DoNotOptimize(bare);
    }
  }};
  auto r = kiln::bench::RunPaired(ours, peer, args.rounds, 5, args.seed);
  bool same = bare.is_object() && bare.contains("ads") && bare["ads"].size() == data.ads.size() &&
              bare["info"].value("app_id", std::string()) == data.info.app_id &&
              bare["settings"].value("ga_track_amount", -1.0) == data.settings.ga_track_amount;
  std::printf("configuration of %zu bytes, %zu ad locations, %d parses per call\n", text.size(), data.ads.size(),
              kParsesPerCall);
  return kiln::bench::ReportPaired("kit_config_parse_vs_bare_json", r, "<=1.5", same,
                                   "the records do not hold what the bare parse read")
             ? 0
             : 1;
}
