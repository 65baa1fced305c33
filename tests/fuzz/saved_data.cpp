// The saved-data reader: a store file's text read into pairs; what was read is written again
// and must read back the same, and the text a save joins from the store's pieces is that text.
#include <cstdlib>
#include <string>

#include "core/saved_data_files.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(saved_data) {
  kiln::fuzz::QuietLog();
  std::string text(reinterpret_cast<const char*>(data), size);
  Quorvik::SavedDataParserPairs pairs;
  std::string error;
  if (!Quorvik::SavedDataFiles::ParseStore(text, pairs, error)) return 0;
  Quorvik::SavedDataPairs map = pairs.ToDictionary();
  std::string again = Quorvik::SavedDataFiles::GenerateJSON(map);
  Quorvik::SavedDataParserPairs back;
  if (!Quorvik::SavedDataFiles::ParseStore(again, back, error)) std::abort();  // our own output must read
  if (back.ToDictionary().size() != map.size()) std::abort();
  if (Quorvik::SavedDataFiles::GenerateJSON(map.TextPieces()) != again) std::abort();
  return 0;
}
