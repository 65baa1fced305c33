#include "core/saved_data_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>

#include "core/app_config.h"
#include "core/saved_data.h"
#include "core/system_utils.h"
#include "core/url_encoding.h"
#include "engine/data/json.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/started_write.h"
#include "engine/platform/tasks.h"
#include "engine/platform/web_request.h"

namespace Quorvik {
namespace {

struct PendingSave {
  std::string text;
  // Made into the text by the writer when from_snapshot: the pairs, or the pieces of their text.
  std::vector<SavedDataPairs::Pair> snapshot;
  std::vector<SavedDataPairs::TextPiece> pieces;
  bool from_snapshot = false;
  std::string folder;
  bool flush_preferences = false;
};

// The write queue: the head is the save being written; the rest wait their turn.
struct WriteQueue {
  std::mutex lock;
  std::condition_variable drained;
  std::deque<std::shared_ptr<PendingSave>> pending_saves;
};

WriteQueue& Queue() {
  static WriteQueue* queue = new WriteQueue;  // outlives static destruction: a worker may finish late
  return *queue;
}

std::atomic<double> last_write_seconds{0};
std::atomic<long long> finished_writes{0};

std::mutex& ServerLock() {
  static std::mutex m;
  return m;
}
std::optional<std::string>& Server() {
  static std::optional<std::string> server;  // none: not set yet
  return server;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void SavedDataFiles::SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

namespace {

// backup becomes the current main file, in one atomic step: a hard link (or, where the file
// system has none, a copy) under a scratch name is renamed over the old backup.
bool KeepAsBackup(const std::string& main, const std::string& backup) {
  std::string scratch = backup + ".link";
  ::unlink(scratch.c_str());
  if (::link(main.c_str(), scratch.c_str()) == 0) {
    if (::rename(scratch.c_str(), backup.c_str()) == 0) return true;
    ::unlink(scratch.c_str());
    return false;
  }
  std::string old;
  return kiln::ReadFile(main, old) && kiln::WriteFileAtomic(backup, old);
}

void ReportFailure(const std::string& message) {
  kiln::Debug::LogError(message);
  SavedDataFiles::SendError(message);
}

// temp is written and flushed, checked, and put in place: renamed over main, so that a complete
// main file exists at every moment, with the former main kept as backup. True when main holds
// the new text; the folder flush is the caller's.
bool WriteAndReplaceMain(PendingSave& save) {
  const std::string main = kiln::JoinPath(save.folder, SavedDataFiles::SAVED_DATA_FILE);
  const std::string temp = kiln::JoinPath(save.folder, SavedDataFiles::SAVED_DATA_FILE_TEMP);
  const std::string backup = kiln::JoinPath(save.folder, SavedDataFiles::SAVED_DATA_FILE_BACKUP);
  kiln::StartedWrite temp_write;
  if (!kiln::EnsureDirectory(save.folder) || !temp_write.Start(temp, {save.text}) || !temp_write.Finish()) {
    ReportFailure("SavedData::SaveToFile: could not write " + temp);
    return false;
  }
  if (!(save.from_snapshot ? SavedDataFiles::IsWrittenFileValid(temp, save.text) : SavedDataFiles::IsJsonFileValid(temp)))
    return false;
  bool written;
  if (kiln::FileExists(main)) {
    if (!KeepAsBackup(main, backup))
      kiln::Debug::LogWarning("SavedData::SaveToFile: could not keep " + main + " as backup");
    written = ::rename(temp.c_str(), main.c_str()) == 0;
  } else {
    written = kiln::WriteFileAtomic(main, save.text, false);  // first save: temp stays beside main
  }
  if (!written) ReportFailure("SavedData::SaveToFile: could not replace " + main);
  return written;
}

// One save: the store file is put in place; then the preferences (when this save flushes them)
// are made into their text and set on their way to the disk while the data folder is flushed,
// and put in place likewise. The preferences are taken only once the store file is in place,
// so that values set just after the save, while the file was written, still go along.
// Whatever moment a crash hits, main, temp or backup holds a complete store and the
// preferences file holds its new or its former text.
void WriteSave(PendingSave& save) {
  auto start = std::chrono::steady_clock::now();
  if (save.from_snapshot) {
    save.text = save.pieces.empty() ? SavedDataFiles::GenerateJSON(save.snapshot) : SavedDataFiles::GenerateJSON(save.pieces);
    save.snapshot = {};
    save.pieces = {};
  }
  SavedDataFiles::AddPadding(save.text);
  const bool written = WriteAndReplaceMain(save);
  auto sync_folder = [&] {
    if (written) SavedDataFiles::SyncFolder(save.folder);
  };
  if (save.flush_preferences) kiln::PlayerPrefs::Save(sync_folder);
  else sync_folder();
  last_write_seconds = SecondsSince(start);
}

// Runs on a worker: writes the head of the queue, removes it, and goes on while more wait.
void DrainQueue() {
  WriteQueue& q = Queue();
  while (true) {
    std::shared_ptr<PendingSave> save;
    {
      std::lock_guard lock(q.lock);
      save = q.pending_saves.front();
    }
    try {
      WriteSave(*save);
    } catch (const std::exception& e) {
      kiln::Debug::LogError(std::string("SavedData::SaveToFile: ") + e.what());
    } catch (...) {
      kiln::Debug::LogError("SavedData::SaveToFile: unknown failure");
    }
    ++finished_writes;
    std::lock_guard lock(q.lock);
    q.pending_saves.pop_front();
    if (q.pending_saves.empty()) {
      q.drained.notify_all();
      return;
    }
  }
}

// Every save writes a "pairs" list: a file without one (`{}`, `{"pairs":null}`) is no store.
bool HasStoreFields(const std::string& text) {
  kiln::Json j = kiln::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto it = j.find("pairs");
  return it != j.end() && it->is_array();
}

}  // namespace

namespace {

std::atomic<bool> writes_held{false};

void Enqueue(std::shared_ptr<PendingSave> save) {
  if (writes_held.load()) {
    kiln::Debug::LogWarning("SavedData: a save was dropped while the game state is being replaced");
    return;
  }
  WriteQueue& q = Queue();
  bool start;
  {
    std::lock_guard lock(q.lock);
    start = q.pending_saves.empty();
    q.pending_saves.push_back(std::move(save));
  }
  if (start) kiln::Tasks::Enqueue(DrainQueue);
}

}  // namespace

void SavedDataFiles::SaveToFile(std::string text, const std::string& sub_folder, bool flush_preferences) {
  auto save = std::make_shared<PendingSave>();
  save->text = std::move(text);
  save->folder = kiln::JoinPath(kiln::Application::persistentDataPath(), sub_folder);
  save->flush_preferences = flush_preferences;
  Enqueue(std::move(save));
}

void SavedDataFiles::SaveSnapshotToFile(std::vector<SavedDataPairs::Pair> snapshot, const std::string& sub_folder,
                                        bool flush_preferences) {
  auto save = std::make_shared<PendingSave>();
  save->snapshot = std::move(snapshot);
  save->from_snapshot = true;
  save->folder = kiln::JoinPath(kiln::Application::persistentDataPath(), sub_folder);
  save->flush_preferences = flush_preferences;
  Enqueue(std::move(save));
}

void SavedDataFiles::SaveSnapshotToFile(std::vector<SavedDataPairs::TextPiece> pieces, const std::string& sub_folder,
                                        bool flush_preferences) {
  if (pieces.empty()) return SaveSnapshotToFile(std::vector<SavedDataPairs::Pair>{}, sub_folder, flush_preferences);
  auto save = std::make_shared<PendingSave>();
  save->pieces = std::move(pieces);
  save->from_snapshot = true;
  save->folder = kiln::JoinPath(kiln::Application::persistentDataPath(), sub_folder);
  save->flush_preferences = flush_preferences;
  Enqueue(std::move(save));
}

bool SavedDataFiles::WaitForPendingSaves(double seconds) {
  WriteQueue& q = Queue();
  std::unique_lock lock(q.lock);
  return q.drained.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return q.pending_saves.empty(); });
}

void SavedDataFiles::SetWritesHeld(bool held) { writes_held.store(held); }
bool SavedDataFiles::WritesHeld() { return writes_held.load(); }

size_t SavedDataFiles::PendingSaveCount() {
  std::lock_guard lock(Queue().lock);
  return Queue().pending_saves.size();
}

bool SavedDataFiles::IsJsonFileValid(const std::string& path) {
  std::string text;
  if (!kiln::FileExists(path) || !kiln::ReadFile(path, text)) {
    std::string message = "SavedData::IsJsonFileValid: saved data doesn't exists";
    SendError(message);
    kiln::Debug::LogError(message);
    return false;
  }
  SavedDataParserPairs record;
  std::string error;
  if (ParseStore(text, record, error)) return true;
  std::string message = "SavedData::IsJsonFileValid: " + error;
  SendError(message);
  kiln::Debug::LogError(message);
  return false;
}

namespace {

// Whether the file holds exactly `text`, read back in blocks (no copy of the whole file).
enum class ReadBack { Same, Missing, Differs };
ReadBack CompareFile(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return ReadBack::Missing;
  ReadBack result = ReadBack::Same;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = ReadBack::Missing;
  } else if (static_cast<unsigned long long>(st.st_size) != text.size()) {
    result = ReadBack::Differs;
  } else {
    char block[65536];
    size_t at = 0;
    while (true) {
      ssize_t n = ::read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = ReadBack::Missing;
        break;
      }
      if (n == 0) {
        if (at != text.size()) result = ReadBack::Differs;
        break;
      }
      if (at + static_cast<size_t>(n) > text.size() || std::memcmp(block, text.data() + at, static_cast<size_t>(n)) != 0) {
        result = ReadBack::Differs;
        break;
      }
      at += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

bool SavedDataFiles::IsWrittenFileValid(const std::string& path, const std::string& text) {
  ReadBack r = CompareFile(path, text);
  if (r == ReadBack::Same) return true;
  std::string message = r == ReadBack::Missing ? "SavedData::IsJsonFileValid: saved data doesn't exists"
                                               : "SavedData::IsJsonFileValid: the file does not hold the text written";
  SendError(message);
  kiln::Debug::LogError(message);
  return false;
}

std::optional<SavedDataParserPairs> SavedDataFiles::ReadSavedData(const std::string& path) {
  if (!kiln::FileExists(path)) return std::nullopt;
  std::string text, error;
  SavedDataParserPairs record;
  if (!kiln::ReadFile(path, text)) {
    error = "the file cannot be read";
  } else if (ParseStore(text, record, error)) {
    if (HasStoreFields(text)) return record;
    error = "the file holds no \"pairs\" list";  // parses, but no save wrote it: damaged
  }
  // A temp file that does not read is what a save cut short leaves (main, or the backup, holds
  // the last finished one): skipped with a note, not reported as damage.
  if (std::filesystem::path(path).filename() == SAVED_DATA_FILE_TEMP) {
    kiln::Debug::LogWarning("SavedData::GetSavedData: skipped " + path + ", an interrupted write (" + error + ")");
    return std::nullopt;
  }
  std::string message = "SavedData::GetSavedData: Failed To read " + path + " " + error;
  SendError(message);
  kiln::Debug::LogError(message);
  return std::nullopt;
}

SavedDataParserPairs SavedDataFiles::GetSavedData() { return GetSavedData(kiln::Application::persistentDataPath()); }

SavedDataParserPairs SavedDataFiles::GetSavedData(const std::string& folder) {
  for (const char* name : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP}) {
    if (auto record = ReadSavedData(kiln::JoinPath(folder, name))) return *record;
  }
  return {};
}

bool SavedDataFiles::AnyStoreFileExists(const std::string& folder) {
  for (const char* name : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP})
    if (kiln::FileExists(kiln::JoinPath(folder, name))) return true;
  return false;
}

void SavedDataFiles::RemoveScratchFiles(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    for (const char* file : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP}) {
      std::string base = file;
      bool scratch = name.rfind(base + ".tmp.", 0) == 0 || name == base + ".link";
      if (scratch && std::filesystem::remove(entry.path(), ec)) kiln::Debug::Log("SavedData: removed " + name + ", left by an interrupted write");
    }
  }
}

void SavedDataFiles::SendError(const std::string& message) {
  int sent = SavedData::error_counter.load();
  do {
    if (sent >= ERROR_LIMIT) return;
  } while (!SavedData::error_counter.compare_exchange_weak(sent, sent + 1));
  std::string server = ErrorReportServer();
  if (server.empty()) {
    kiln::Debug::LogWarning("SavedData::SendError: no report server set; not sent: " + message);
    return;
  }
  std::string url = server + "/v3/insert/temp_event?title=test&bundle_id=" + UrlEncoding::EncodeQueryValue(SystemUtils::GetBundleID()) +
                    "&param1=saved_data_error_v2&param2=error_message&event_data=" + UrlEncoding::EncodeQueryValue(message);
  auto request = kiln::WebRequest::Get(url);
  request->timeout = 30;
  kiln::Http::SendAndForget(request);
}

void SavedDataFiles::SetErrorReportServer(const std::string& base_url) {
  std::string url = base_url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  std::lock_guard lock(ServerLock());
  Server() = url;
}

std::string SavedDataFiles::ErrorReportServer() {
  std::lock_guard lock(ServerLock());
  return Server().value_or("");
}

void SavedDataFiles::UsePackedReportServer() {
  {
    std::lock_guard lock(ServerLock());
    if (Server()) return;
  }
  SetErrorReportServer(AppConfig::PackedEndpoints().report_server_url);
}

void SavedDataFiles::ForgetErrorReportServer() {
  std::lock_guard lock(ServerLock());
  Server().reset();
}

bool SavedDataFiles::SaveToFileInEditor(std::string text, const std::string& path_to_save) {
  AddPadding(text);
  std::random_device device;
  std::mt19937_64 random(device());
  char id[40];
  std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  std::string scratch = std::string(id) + ".json";
  bool saved = false;
  if (kiln::WriteFileAtomic(scratch, text) && IsJsonFileValid(scratch)) saved = kiln::WriteFileAtomic(path_to_save, text);
  std::remove(scratch.c_str());
  return saved;
}

long long SavedDataFiles::FinishedWriteCount() { return finished_writes.load(); }
double SavedDataFiles::LastWriteSeconds() { return last_write_seconds.load(); }

}  // namespace Quorvik
