#pragma once
// FileWrapper: whole-file read, write and append on worker tasks. Requests for one path run one
// at a time in the order they were made; different paths run in parallel. Results are picked
// up once per frame by a routine on the wrapper's component, so every callback runs on the
// main thread. The component is made (kept across scenes) on first use when none exists.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/data/json.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/core/ref.h"

namespace Quorvik {

enum class FileTaskCode : int { NotCompleted = 0, Success = 1, FileNotFound = 2, Error = 3 };

using OnFileSavedCallback = std::function<void(FileTaskCode)>;
using OnFileReadCallback = std::function<void(FileTaskCode, const std::string&)>;

// Who may read a written file: the usual permissions, or the owner only (0600) for files that
// hold secrets such as the cached configuration.
enum class FileAccess { Default, OwnerOnly };

// One request, filled in by its task body.
struct FileData {
  FileData(std::string path, std::string contents, OnFileSavedCallback write_callback)
      : path(std::move(path)), contents(std::move(contents)), write_callback(std::move(write_callback)) {}
  FileData(std::string path, OnFileReadCallback read_callback)
      : path(std::move(path)), read_callback(std::move(read_callback)) {}
  std::string path;
  std::string contents;
  FileTaskCode code = FileTaskCode::NotCompleted;
  OnFileSavedCallback write_callback;
  OnFileReadCallback read_callback;
  FileAccess access = FileAccess::Default;
};

class FileWrapper : public kiln::MonoBehaviour {
  KILN_COMPONENT(FileWrapper, kiln::MonoBehaviour)

 public:
  static FileWrapper* instance() { return instance_.get(); }

  static void ReadFileAsync(const std::string& path, OnFileReadCallback callback);
  static void WriteFileAsync(const std::string& path, const std::string& contents,
                             OnFileSavedCallback callback = nullptr, FileAccess access = FileAccess::Default);
  static void AppendFileAsync(const std::string& path, const std::string& contents,
                              OnFileSavedCallback callback = nullptr);
  // Writes the JSON text of `object`; Error when it cannot be turned into text.
  static void Serialize(const std::string& path, const kiln::Json& object, OnFileSavedCallback callback);
  // Reads and parses the file; none when it is missing or not JSON.
  static void Deserialize(const std::string& path, std::function<void(std::optional<kiln::Json>)> callback);

  // Paths with a request queued or running.
  static size_t PendingPathCount();
  // Blocks until no request is queued or running, at most `seconds` (tests, quitting).
  static bool WaitForIdle(double seconds);
  // While held, writes and appends are refused (their callback gets Error) because the game
  // state is being replaced on disk.
  static void SetWritesHeld(bool held) { writes_held_.store(held); }
  static bool WritesHeld() { return writes_held_.load(); }

  void Awake() override;

 private:
  enum class Kind { Read, Write, Append };
  struct Request;
  static void Start(std::shared_ptr<Request> request);
  static void AddTaskToList(const std::shared_ptr<Request>& request);
  static void OnOperationEnded(const std::string& path);
  static void RunBody(Request& request);
  static FileWrapper* EnsureInstance();

  static inline kiln::Ref<FileWrapper> instance_;
  static inline std::atomic<bool> writes_held_{false};
};

}  // namespace Quorvik
