// The earlier edition's shared-object files: any bytes read as one file, then every value asked
// for by key as the import does.
#include <string>
#include <vector>

#include "scene/shared_object.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(shared_object) {
  kiln::fuzz::QuietLog();
  std::vector<uint8_t> bytes(data, data + size);
  Vellum::SharedObject so;
  if (!Vellum::SharedObjectParser::ParseBytes(bytes, "fuzz", so)) return 0;
  for (const Vellum::SOValue& v : so.values) so.Get(v.key);
  return 0;
}
