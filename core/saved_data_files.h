#pragma once
// The file side of SavedData: the text of saved_data.json, the write queue that puts a save on
// disk on a worker (one at a time, in order), the temporary and backup files that keep a
// complete store on disk through a crash at any moment, the read order main / temp / backup,
// and the error reports a damaged file causes.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/saved_data_pairs.h"

namespace Quorvik {

// The record of the file, read by field name.
struct SavedDataParserPair {
  std::string k;
  std::string v;
};

struct SavedDataParserPairs {
  std::vector<SavedDataParserPair> pairs;
  // Key to value; a key listed twice keeps its last value.
  SavedDataPairs ToDictionary() const;
};

class SavedDataFiles {
 public:
  static constexpr const char* SAVED_DATA_FILE = "saved_data.json";
  static constexpr const char* SAVED_DATA_FILE_TEMP = "saved_data_temp.json";
  static constexpr const char* SAVED_DATA_FILE_BACKUP = "saved_data_backup.json";
  static constexpr int ERROR_LIMIT = 5;
  static constexpr size_t PADDED_LENGTH = 100000;  // UTF-16 units

  // The file text without padding: every key and value as a JSON string with full escaping.
  // Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes (and a log
  // line) so that one bad value never makes the whole file unreadable.
  static std::string GenerateJSON(const SavedDataPairs& pairs);
  static std::string GenerateJSON(const std::vector<SavedDataPairs::Pair>& pairs);
  // The same text from the pieces of SavedDataPairs::TextPieces.
  static std::string GenerateJSON(const std::vector<SavedDataPairs::TextPiece>& pieces);
  static constexpr const char* TEXT_START = "{\n\t\"pairs\":[";  // the text before the pairs
  static constexpr const char* TEXT_END = "\n\t]\n}";           // and after them
  // Pads a text shorter than 100000 UTF-16 units with a newline and spaces to exactly 100000.
  static void AddPadding(std::string& text);
  static size_t Utf16Length(const std::string& utf8);

  // Queues one write of `text` under <data folder>/<sub_folder>/ and returns at once. With
  // flush_preferences the preferences store goes to disk with the file, on the same worker
  // (both files' flushes overlapping), so the mirror never costs the main thread a disk write.
  static void SaveToFile(std::string text, const std::string& sub_folder, bool flush_preferences = false);
  // As SaveToFile, with the text made from the pairs on the writer, not on the caller's thread.
  static void SaveSnapshotToFile(std::vector<SavedDataPairs::Pair> snapshot, const std::string& sub_folder,
                                 bool flush_preferences = false);
  // As SaveToFile, with the text put together from the pieces on the writer.
  static void SaveSnapshotToFile(std::vector<SavedDataPairs::TextPiece> pieces, const std::string& sub_folder,
                                 bool flush_preferences = false);
  // Waits until every queued write has finished or `seconds` have passed; true when done.
  static bool WaitForPendingSaves(double seconds);
  static size_t PendingSaveCount();
  // While held, a new write is not queued (logged and dropped): the game state is being
  // replaced on disk and a save of the state before it must not land on the new files.
  static void SetWritesHeld(bool held);
  static bool WritesHeld();

  // Parses the file as a store record; false (with a report and a log line) when it is missing
  // or is not one.
  static bool IsJsonFileValid(const std::string& path);
  // The check of a file just written with `text`, a store record made by GenerateJSON: the file
  // must hold exactly those bytes (a short or torn write fails, with the same log and report as
  // IsJsonFileValid). The record itself needs no parse: GenerateJSON only writes valid ones.
  static bool IsWrittenFileValid(const std::string& path, const std::string& text);
  // The record, or none: nothing when the file is missing, a report and a log line when it
  // cannot be parsed.
  static std::optional<SavedDataParserPairs> ReadSavedData(const std::string& path);
  // The first record among main, temp and backup in the folder (default: the data folder);
  // an empty record when none can be read.
  static SavedDataParserPairs GetSavedData();
  static SavedDataParserPairs GetSavedData(const std::string& folder);
  // True when main, temp or backup exists in the folder.
  static bool AnyStoreFileExists(const std::string& folder);

  // Removes what writes cut short by a crash left in the folder: the scratch files of the
  // atomic writes of the three store files. Only ever called while no write is queued.
  static void RemoveScratchFiles(const std::string& folder);

  // The whole text parsed as a store record; false with the parser's error text otherwise.
  static bool ParseStore(const std::string& text, SavedDataParserPairs& out, std::string& error);

  // Reports a damaged store to the maker's API server: at most ERROR_LIMIT per run (counted in
  // SavedData::error_counter), fire and forget, from any thread.
  static void SendError(const std::string& message);
  // Base address of the report server ("http://host:port"); "" = none, reports are only
  // logged. Until one is set, SavedData::Init takes the packed configuration's
  // "report_server_url" (UsePackedReportServer).
  static void SetErrorReportServer(const std::string& base_url);
  static std::string ErrorReportServer();
  static void UsePackedReportServer();
  // Back to "not set" (tests that start a fresh process).
  static void ForgetErrorReportServer();

  // Flushes the folder's entries (renames, removals) to the disk.
  static void SyncFolder(const std::string& folder);

  // Synchronous variant for tooling: pads, writes a scratch file "<random id>.json" in the
  // working folder, and when it is valid writes the text to path_to_save. The scratch file is
  // always removed. True when path_to_save was written.
  static bool SaveToFileInEditor(std::string text, const std::string& path_to_save);

  // Writes of the store that have finished (written or failed) in this process.
  static long long FinishedWriteCount();
  // Seconds the worker spent on the last finished write: the text, the files, and the
  // preferences flush when the save had one.
  static double LastWriteSeconds();
};

}  // namespace Quorvik
