/*
 * Turns file requests into jobs on worker tasks and brings their results back to the main thread.
 * A public call wraps its arguments in a shared Request, Start queues it under its path and starts
 * a routine, the job runs RunBody and sets done, and the routine then calls the callback.
 * pending_operations, guarded by pending_mutex, keeps one running job per path. Refused writes and
 * empty paths skip all this and call back before the public call returns.
 */
#include "core/file_wrapper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

#include "core/kit_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/tasks.h"

namespace Quorvik {

// Owned jointly by the job and the waiting routine. Until done is set the worker may still be
// filling data, so the result must not be read before that.
struct FileWrapper::Request {
  Request(Kind kind, FileData data) : kind(kind), data(std::move(data)) {}
  Kind kind;
  FileData data;
  std::atomic<bool> done{false};
};

namespace {

std::mutex pending_mutex;
std::condition_variable pending_idle;
// The per-path queues: the head is running, the rest wait for it.
std::map<std::string, std::deque<std::function<void()>>> pending_operations;

// write may take fewer bytes than asked: of 10 bytes it may take 6, and the next round sends the
// remaining 4 from offset 6. A call interrupted by a signal is retried. On false, errno still
// tells the cause.
bool WriteAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

// Writes the whole file through a temporary beside it and a rename, so a crash leaves the old
// file or the new one. The temporary is created with the final permissions, so an owner-only
// file is never readable by others, not even for a moment.
void WriteWhole(const std::string& path, const std::string& data, FileAccess access) {
  std::string parent = kiln::ParentPath(path);
  if (!parent.empty()) kiln::EnsureDirectory(parent);
  mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
  // One fixed temporary name is enough because writes to the same path are queued one after
  // another.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw std::runtime_error("cannot open " + tmp + ": " + std::strerror(errno));
  ::fchmod(fd, mode);  // the umask or an older temporary may have left other bits
  // The data is flushed to disk before the rename, so the new name does not point at contents that
  // a crash could still lose.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  // Kept now, since close and unlink may overwrite errno.
  int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot replace " + path + ": " + std::strerror(err));
  }
}

// Adds in place, without a temporary, so a failure part way leaves the bytes already written. The
// mode counts only when the file is created; an existing owner-only file keeps 0600.
void AppendWhole(const std::string& path, const std::string& data) {
  std::string parent = kiln::ParentPath(path);
  if (!parent.empty()) kiln::EnsureDirectory(parent);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  bool ok = WriteAll(fd, data);
  int err = errno;
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot append to " + path + ": " + std::strerror(err));
}

}  // namespace

void FileWrapper::Awake() {
  if (instance_ && instance_.get() != this) {
    kiln::DestroyImmediate(gameObject());
    return;
  }
  instance_.reset(this);
  kiln::DontDestroyOnLoad(gameObject());
}

FileWrapper* FileWrapper::EnsureInstance() {
  if (!instance_) {
    kiln::GameObject* go = kiln::GameObject::Create("FileWrapper");
    go->AddComponent<FileWrapper>();
  }
  return instance_.get();
}

// Runs on the worker. A std::exception becomes Error here so that the job goes on to set done and
// call OnOperationEnded; if it escaped, the callback would not come and later requests for the
// path would stay queued.
void FileWrapper::RunBody(Request& r) {
  FileData& d = r.data;
  try {
    switch (r.kind) {
      case Kind::Read:
        if (kiln::FileExists(d.path) && kiln::ReadFile(d.path, d.contents)) {
          d.code = FileTaskCode::Success;
        } else if (!kiln::FileExists(d.path)) {
          d.contents = "File not found";
          d.code = FileTaskCode::FileNotFound;
        } else {
          d.contents = "cannot read " + d.path;
          d.code = FileTaskCode::Error;
        }
        break;
      case Kind::Write:
        WriteWhole(d.path, d.contents, d.access);
        d.code = FileTaskCode::Success;
        break;
      case Kind::Append:
        AppendWhole(d.path, d.contents);
        d.code = FileTaskCode::Success;
        break;
    }
  } catch (const std::exception& e) {
    d.contents = e.what();
    d.code = FileTaskCode::Error;
  }
}

void FileWrapper::AddTaskToList(const std::shared_ptr<Request>& request) {
  const std::string path = request->data.path;
  auto job = [request, path] {
    RunBody(*request);
    // This release pairs with the acquire in the routine: once the main thread sees done, it also
    // sees the code and contents written before it.
    request->done.store(true, std::memory_order_release);
    OnOperationEnded(path);
  };
  std::lock_guard lock(pending_mutex);
  auto it = pending_operations.find(path);
  if (it != pending_operations.end()) {
    it->second.push_back(std::move(job));  // waits for the running head
    return;
  }
  auto& queue = pending_operations[path];
  // The head's entry stays in the deque while it runs, which is what marks the path as busy. With
  // A then B for one path the deque goes [A], [A, B], then [B] when A ends and B is enqueued, and
  // it is erased after B.
  queue.push_back(job);
  kiln::Tasks::Enqueue(std::move(job));
}

void FileWrapper::OnOperationEnded(const std::string& path) {
  std::lock_guard lock(pending_mutex);
  auto it = pending_operations.find(path);
  if (it == pending_operations.end()) return;
  it->second.pop_front();
  if (it->second.empty()) {
    pending_operations.erase(it);
    // Signalled for each path that drains; WaitForIdle checks the whole map again.
    pending_idle.notify_all();
  } else {
    kiln::Tasks::Enqueue(it->second.front());
  }
}

// Queues the task within the call (so requests queue in call order) and hands the result to
// the callback on the first frame check that finds it done.
void FileWrapper::Start(std::shared_ptr<Request> request) {
  FileWrapper* host = EnsureInstance();
  AddTaskToList(request);
  auto deliver = [request] {
    const FileData& d = request->data;
    if (request->kind == Kind::Read) {
      // On failure contents holds an error message, so the callback gets an empty string instead.
      if (d.read_callback) d.read_callback(d.code, d.code == FileTaskCode::Success ? d.contents : std::string());
    } else if (d.write_callback) {
      d.write_callback(d.code);
    }
  };
  if (!host) {
    kiln::Debug::LogError("FileWrapper: no component to deliver the result of " + request->data.path);
    return;
  }
  // The lambda captures nothing and takes its values as parameters because those are copied into
  // the coroutine frame, while captures would die with this temporary lambda at the end of the
  // statement.
  host->StartCoroutine([](std::shared_ptr<Request> r, std::function<void()> deliver) -> kiln::Routine {
    while (!r->done.load(std::memory_order_acquire)) co_await kiln::NextFrame{};
    deliver();
  }(request, deliver));
}

void FileWrapper::ReadFileAsync(const std::string& path, OnFileReadCallback callback) {
  if (path.empty()) {
    if (callback) callback(FileTaskCode::FileNotFound, "");
    return;
  }
  auto r = std::make_shared<Request>(Kind::Read, FileData(path, std::move(callback)));
  Start(std::move(r));
}

void FileWrapper::WriteFileAsync(const std::string& path, const std::string& contents, OnFileSavedCallback callback,
                                 FileAccess access) {
  // The flag is read at the call, so writes queued before it was set still reach the disk.
  if (writes_held_.load()) {
    kiln::Debug::LogWarning("FileWrapper: a write was refused while the game state is being replaced");
    if (callback) callback(FileTaskCode::Error);
    return;
  }
  if (path.empty()) {
    if (callback) callback(FileTaskCode::FileNotFound);
    return;
  }
  auto r = std::make_shared<Request>(Kind::Write, FileData(path, contents, std::move(callback)));
  r->data.access = access;
  Start(std::move(r));
}

void FileWrapper::AppendFileAsync(const std::string& path, const std::string& contents, OnFileSavedCallback callback) {
  if (writes_held_.load()) {
    kiln::Debug::LogWarning("FileWrapper: a write was refused while the game state is being replaced");
    if (callback) callback(FileTaskCode::Error);
    return;
  }
  if (path.empty()) {
    if (callback) callback(FileTaskCode::FileNotFound);
    return;
  }
  auto r = std::make_shared<Request>(Kind::Append, FileData(path, contents, std::move(callback)));
  Start(std::move(r));
}

void FileWrapper::Serialize(const std::string& path, const kiln::Json& object, OnFileSavedCallback callback) {
  std::string text;
  try {
    text = object.dump();
  } catch (const std::exception&) {
    text.clear();
  }
  if (text.empty()) {
    if (callback) callback(FileTaskCode::Error);
    return;
  }
  WriteFileAsync(path, text, std::move(callback));
}

void FileWrapper::Deserialize(const std::string& path, std::function<void(std::optional<kiln::Json>)> callback) {
  ReadFileAsync(path, [callback](FileTaskCode code, const std::string& text) {
    if (code != FileTaskCode::Success) {
      if (callback) callback(std::nullopt);
      return;
    }
    // The false turns exceptions off, so bad text gives a discarded value. A file holding the word
    // null does parse and yields a JSON null, not none.
    kiln::Json j = kiln::Json::parse(text, nullptr, false);
    if (callback) callback(j.is_discarded() ? std::nullopt : std::optional<kiln::Json>(std::move(j)));
  });
}

size_t FileWrapper::PendingPathCount() {
  std::lock_guard lock(pending_mutex);
  return pending_operations.size();
}

// True means the disk work has ended; callbacks may still be waiting for their routine's next
// check. False means the time ran out.
bool FileWrapper::WaitForIdle(double seconds) {
  std::unique_lock lock(pending_mutex);
  return pending_idle.wait_for(lock, std::chrono::duration<double>(seconds), [] { return pending_operations.empty(); });
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::FileWrapper)

// Tests: file work still in flight ends before the next test (resets run last for order 0).
QUORVIK_KIT_SERVICE(FileWrapper, {.name = "FileWrapper", .order = 0, .reset = [] { Quorvik::FileWrapper::WaitForIdle(10); }})
