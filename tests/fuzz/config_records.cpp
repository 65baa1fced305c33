// The configuration records: a downloaded configuration's text read into the records, written
// out, and read again.
#include <string>

#include "core/app_config_records.h"
#include "engine/data/record.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(config_records) {
  kiln::fuzz::QuietLog();
  kiln::Json j;
  std::string position;
  if (!kiln::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), j, position)) return 0;
  Quorvik::AppConfigData config;
  if (!kiln::FromJson(j, config, "fuzz")) return 0;
  Quorvik::AppConfigData again;
  kiln::FromJson(kiln::ToJson(config), again, "fuzz again");
  return 0;
}
