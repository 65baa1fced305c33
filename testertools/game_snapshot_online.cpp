// The online side of GameSnapshotController: login, list, upload, download and delete against
// the maker's snapshot service. Requests go only to https addresses (http only to a loopback
// host, for tests); the session token stands in request URLs, so log lines show no query.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/saved_data.h"
#include "core/saved_data_write_hold.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/file_tree.h"
#include "engine/platform/files.h"
#include "engine/platform/uuid.h"
#include "engine/platform/web_request.h"
#include "testertools/game_snapshot_controller.h"
#include "testertools/zip_utils.h"

namespace Quorvik::SavedDataManager {
namespace fs = std::filesystem;
using Data::BaseResponse;
using Data::GetSnapshotsResponse;
using Data::LoginResponse;
using Data::ResponseCodes;
using Data::UploadResponse;

namespace {

// A local static is built on first use, so the setting does not depend on the initialisation order
// of other globals. The reference lets SetServiceBaseUrl write through it.
std::string& BaseUrlSetting() {
  static std::string value;
  return value;
}

// What an operation learns of its request.
struct Reply {
  // Set for a refused address and for any result but Success. A server that answers with a failure
  // status in its body does not set it, so callers check both.
  bool failed = false;
  std::string error;
  std::string body;
  std::string content_type;
};

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and bytes of non-ASCII text can be
  // negative as plain char, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Sends the request when its address is allowed, and hands the reply to `done` on the main
// thread once it is complete. A refused address fails like a transport error, sending nothing.
void Send(std::shared_ptr<kiln::WebRequest> request, std::function<void(const Reply&)> done,
          size_t max_body = kiln::WebRequest::kDefaultMaxBodyBytes) {
  // A null request is refused here too. In this branch the callback runs before Send returns, so
  // callers need everything it uses in place before the call.
  if (!request || !GameSnapshotController::IsAllowedServiceUrl(request->url())) {
    Reply r;
    r.failed = true;
    r.error = "Refused the address " + kiln::WebRequest::UrlForLog(request ? request->url() : "") +
              ": snapshot requests use https (http only to this machine)";
    done(r);
    return;
  }
  // The address has passed the check above, so anything that is not https here is http to a
  // loopback host.
  request->protocols = Lower(request->url()).rfind("https://", 0) == 0 ? "https" : "http";
  request->connectTimeout = GameSnapshotController::CONNECT_TIMEOUT_SECONDS;
  request->timeout = GameSnapshotController::REQUEST_TIMEOUT_SECONDS;
  request->maxBodyBytes = max_body;
  // The reply copies what the handlers need, so they do not touch the request object.
  request->SetCompletion([done = std::move(done)](kiln::WebRequest& req) {
    Reply r;
    r.failed = req.result() != kiln::WebRequest::Result::Success;
    r.error = req.error();
    r.body = req.text();
    r.content_type = req.GetResponseHeader("Content-Type");
    done(r);
  });
  request->Send();
}

// Begins the query string, so further parameters are appended with "&", as the delete request
// does.
std::string Query() {
  return "?" + GameSnapshotController::session_token() + "&bundle_id=" + kiln::Application::identifier();
}

void RaiseFailed() {
  if (GameSnapshotController::FailedCommunicatingWithServerEvent.HasHandlers())
    GameSnapshotController::FailedCommunicatingWithServerEvent.Raise();
}

// True when every entry the archive unpacked into `staging` was moved into the data folder.
void MoveIn(const std::string& staging, const std::string& data) {
  // The whole list is collected before the first rename, so moving files out does not disturb the
  // walk.
  std::vector<kiln::TreeEntry> entries;
  std::string error;
  if (!kiln::WalkPreOrder(staging, entries, error)) throw std::runtime_error(error);
  for (const auto& e : entries) {
    // Folders are not moved but created when a file needs them, so empty ones are dropped; links
    // from an archive do not reach the data folder.
    if (e.directory || e.link) continue;
    // With staging "/d/cache/snapshot_1", the file "/d/cache/snapshot_1/saves/a" gives "saves/a".
    // The exclusion test must see this part and not the full path, which holds "cache/" and would
    // exclude every file.
    std::string relative = fs::path(e.path).lexically_relative(staging).generic_string();
    if (GameSnapshotController::IsExcluded("/" + relative)) continue;  // never moved in
    std::string to = kiln::JoinPath(data, relative);
    if (!kiln::EnsureDirectory(kiln::ParentPath(to))) throw std::runtime_error("Cannot create the folder of " + to);
    std::error_code ec;
    // Staging lies below the data folder, so both ends are normally on one file system, which
    // rename requires.
    fs::rename(e.path, to, ec);
    if (ec) throw std::runtime_error("Cannot move in '" + relative + "': " + ec.message());
  }
}

}  // namespace

std::string GameSnapshotController::SNAPSHOT_SERVICE_BASE_URL() {
  if (!BaseUrlSetting().empty()) return BaseUrlSetting();
  // A variable that is set but empty counts as not set. The address is worked out on each call, so
  // a changed setting applies from the next request.
  if (const char* env = std::getenv("SNAPSHOT_SERVICE_BASE_URL"); env && *env) return env;
  return "https://snapshots.kiln-games.invalid";
}

void GameSnapshotController::SetServiceBaseUrl(const std::string& base_url) {
  std::string url = base_url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  BaseUrlSetting() = url;
}

std::string GameSnapshotController::UriEscape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Works on bytes, so a UTF-8 character yields several escapes. For byte 0xC3 the high half
      // is 12, "C", and the low half is 3, giving "%C3"; a space becomes "%20". The unsigned type
      // keeps both indexes within 0 to 15.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool GameSnapshotController::IsAllowedServiceUrl(const std::string& url) {
  std::string lower = Lower(url);
  // rfind with position 0 can only match at the start, so this is a prefix test. It runs on
  // lower-case text because schemes and host names ignore case.
  bool https = lower.rfind("https://", 0) == 0;
  bool http = lower.rfind("http://", 0) == 0;
  if (!https && !http) return false;
  if (https) return true;
  std::string rest = lower.substr(7);
  std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string::npos) return false;
  std::string host;
  if (!authority.empty() && authority[0] == '[') {
    // An IPv6 host holds colons itself, so it is read up to the bracket: "[::1]:8080" gives
    // "[::1]". Without a closing bracket npos + 1 wraps to 0, the host is empty and the address is
    // refused.
    host = authority.substr(0, authority.find(']') + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  // Compared whole, so a longer name such as "localhost.other" does not pass.
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool GameSnapshotController::IsValidSnapshotName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The unsigned type matters: bytes of non-ASCII letters are 0x80 and above and pass, while as
  // signed chars they would be negative and fall under the 0x20 limit.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '"' || c == '/' || c == '\\') return false;
  return true;
}

SnapshotTask<std::optional<LoginResponse>> GameSnapshotController::GetSessionToken(const std::string& login_username,
                                                                                  const std::string& login_password) {
  // Copies of a task share one state, so the copy captured by the callback completes the one
  // returned here.
  SnapshotTask<std::optional<LoginResponse>> task;
  auto request = kiln::WebRequest::Get(GET_SESSION_TOKEN_URL());
  // Escaping leaves only plain ASCII in the header values, so a line break or an accented letter
  // cannot break the header.
  request->SetRequestHeader("login-username", UriEscape(login_username));
  request->SetRequestHeader("login-password", UriEscape(login_password));
  Send(request, [task](const Reply& r) mutable {
    try {
      // A failed request raises the event and still goes on to read the body, so the task
      // completes and whoever waits on it continues. An exception on the way becomes the task's
      // error.
      if (r.failed) {
        kiln::Debug::LogError(r.error);
        RaiseFailed();
      }
      task.SetValue(LoginResponse::Read(r.body));
    } catch (...) {
      task.SetError(std::current_exception());
    }
  });
  return task;
}

SnapshotTask<std::optional<LoginResponse>> GameSnapshotController::Authenticate(const std::string& login_username,
                                                                               const std::string& login_password) {
  SnapshotTask<std::optional<LoginResponse>> result;
  auto inner = GetSessionToken(login_username, login_password);
  // The callback holds the task that stores it; that cycle ends on completion, when the task moves
  // the callback out. If the request was refused at once, this runs immediately.
  inner.Then([inner, result]() mutable {
    if (inner.IsFaulted()) {
      try {
        // Result() rethrows the stored error, which is the way to hand the same exception on to
        // the outer task.
        inner.Result();
      } catch (...) {
        result.SetError(std::current_exception());
      }
      return;
    }
    auto reply = inner.Result();
    // Stored before the result completes, so a callback waiting on the login can already make
    // online calls. Without a parsed reply the previous token stays.
    if (reply) session_token_ = reply->SID;
    result.SetValue(reply);
  });
  return result;
}

SnapshotTask<std::vector<GameSnapshot>> GameSnapshotController::GetOnlineSnapshots() {
  SnapshotTask<std::vector<GameSnapshot>> task;
  // Being logged out is reported through the event; the task itself is already complete with an
  // empty list and carries no error.
  if (!HasSessionToken()) {
    RaiseNotAuthenticated();
    task.SetValue({});
    return task;
  }
  Send(kiln::WebRequest::Get(GET_SNAPSHOTS_URL() + Query()), [task](const Reply& r) mutable {
    try {
      if (r.failed) {
        kiln::Debug::Log(r.error);
        RaiseFailed();
      }
      auto reply = GetSnapshotsResponse::Read(r.body);
      if (!reply) return task.SetValue({});
      if (reply->status == ResponseCodes::STATUS_FAILED) {
        Raise({"Failed retrieving snapshots from server", Message::Type::Error});
        return task.SetValue({});
      }
      if (reply->status == ResponseCodes::STATUS_SUCCESS) return task.SetValue(reply->GetGameSnapshots());
      // This status and any unknown one end in an empty list; only this one also raises the event.
      if (reply->status == ResponseCodes::STATUS_UNAUTHENTICATED) RaiseNotAuthenticated();
      task.SetValue({});
    } catch (...) {
      task.SetError(std::current_exception());
    }
  });
  return task;
}

void GameSnapshotController::CreateSnapshotOnline(const std::string& name) {
  if (!HasSessionToken()) return RaiseNotAuthenticated();
  if (!IsValidSnapshotName(name)) {
    // The name becomes a file name and stands in the form's part header.
    kiln::Debug::LogError("Failed creating online snapshot: the name is empty or holds a quote, a separator or a "
                          "control character");
    return Raise({"Failed creating snapshot. Check console for details.", Message::Type::Error});
  }
  Raise({"Creating '" + name + "' snapshot...", Message::Type::Info});
  // The fresh id names both the temporary folder and the local snapshot, so the local copy does
  // not replace a snapshot the tester keeps under the chosen name. Only the archive and the upload
  // carry that name.
  std::string g = kiln::NewUuidV4();
  std::string temp = kiln::JoinPath(kiln::Application::persistentDataPath(), g);
  std::string archive = kiln::JoinPath(temp, name + ".zip");
  try {
    // Taken before the temporary folder exists, since that folder lies in the data folder and
    // would otherwise be copied into the snapshot.
    CreateSnapshotLocal(g);
  } catch (const std::exception& e) {
    kiln::Debug::LogError("Failed creating online snapshot '" + name + "'. Message: " + e.what());
    return;
  }
  auto s = GetLocalSnapshot(g);
  if (!s) return Raise({"Couldn't create local temp snapshot", Message::Type::Error});
  // Shared, not copied, so the clean-up made below sees the flag when it is set later, also from
  // the request callback after this function has returned.
  auto made_temp = std::make_shared<bool>(false);
  auto clean_up = [temp, made_temp, snapshot = *s]() {
    std::string error;
    if (*made_temp) kiln::RemoveTree(temp, error);
    // Goes through the local removal, so handlers of the deleted event also hear of this temporary
    // snapshot.
    RemoveSnapshot(snapshot);
  };
  auto fail = [name](const std::string& what) {
    kiln::Debug::LogError("Failed creating online snapshot '" + name + "'. Message: " + what);
    Raise({"Failed creating snapshot. Check console for details.", Message::Type::Error});
  };
  try {
    if (!kiln::EnsureDirectory(temp)) throw std::runtime_error("Cannot create '" + temp + "'");
    *made_temp = true;
    if (!Utils::ZipUtils::Zip(s->path, archive, Utils::CompressionLevel::Optimal, false)) {
      Raise({"Failed zipping snapshot", Message::Type::Error});
      return clean_up();
    }
    std::string bytes;
    if (!kiln::ReadFile(archive, bytes)) throw std::runtime_error("Cannot read '" + archive + "'");
    auto request = kiln::WebRequest::PostFile(CREATE_SNAPSHOT_URL() + Query(), name, name + ".zip", CONTENT_TYPE_ZIP, bytes);
    if (!request) throw std::runtime_error("Cannot build the upload form");
    // From here the callback owns the clean-up, since the reply normally arrives after this
    // function has ended. Its catch keeps an error in reading the reply or in a message handler
    // from skipping the clean-up.
    Send(request, [clean_up, fail](const Reply& r) {
      try {
        if (!r.failed) {
          auto reply = UploadResponse::Read(r.body);
          // The server answered but did not accept the upload, which gives a message; the
          // communication event is kept for requests that failed outright.
          if (!reply || reply->status != ResponseCodes::STATUS_SUCCESS) {
            Raise({"Failed uploading to server", Message::Type::Error});
          } else {
            Raise({"Successfully uploaded game snapshot to server.", Message::Type::Success});
          }
        } else {
          kiln::Debug::LogError("Failed communicating with server, error: " + r.error);
          RaiseFailed();
        }
      } catch (const std::exception& e) {
        fail(e.what());
      }
      clean_up();
    });
  } catch (const std::exception& e) {
    fail(e.what());
    clean_up();
  }
}

void GameSnapshotController::LoadOnline(const GameSnapshot& snapshot) {
  if (!HasSessionToken()) return RaiseNotAuthenticated();
  Raise({"Loading '" + snapshot.name + "' snapshot...", Message::Type::Info});
  std::string name = snapshot.name;
  // For an online record the path is the download address itself. It still passes the address
  // check in Send, and the last argument caps the body at 256 MiB.
  Send(
      kiln::WebRequest::Get(snapshot.path),
      [name](const Reply& r) {
        if (r.failed) return RaiseFailed();
        // A JSON body in place of an archive carries a status that tells why there is no file.
        if (r.content_type == CONTENT_TYPE_JSON) {
          auto reply = BaseResponse::Read(r.body);
          if (reply && reply->status == ResponseCodes::STATUS_UNAUTHENTICATED) return RaiseNotAuthenticated();
          if (reply && reply->status == ResponseCodes::STATUS_FAILED)
            return Raise({"Server failed to return a snapshot.", Message::Type::Error});
          return Raise({"Unhandled response from server.", Message::Type::Error});
        }
        if (r.content_type != CONTENT_TYPE_ZIP)
          return Raise({"Unknown content-type for received file.", Message::Type::Error});
        if (r.body.empty()) return Raise({"Server returned an empty file", Message::Type::Warning});
        // The archive is unpacked beside the game state first; only a whole unpack replaces it.
        std::string data = kiln::Application::persistentDataPath();
        // The reset below skips paths holding "cache/", so the unpacked files survive it until
        // they are moved in. The fresh id keeps two downloads apart.
        std::string staging = kiln::JoinPath(kiln::JoinPath(data, "cache"), "snapshot_" + kiln::NewUuidV4());
        std::string error;
        std::istringstream stream(r.body);
        bool ok = Utils::ZipUtils::Extract(stream, staging);
        if (ok) {
          try {
            {
              // One hold spans reset and move, so no save lands between them; the inner block ends
              // it before Init, as in the local restore.
              SavedDataWriteHold hold;
              ResetSavedDataUnheld();
              MoveIn(staging, data);
            }
            SavedData::Init();
          } catch (const std::exception& e) {
            kiln::Debug::LogError(std::string("Failed moving in the snapshot: ") + e.what());
            ok = false;
          }
        }
        // Runs after success and failure alike, and also clears what was not moved, such as
        // excluded files and emptied folders.
        kiln::RemoveTree(staging, error);
        if (!ok) return Raise({"Failed to load '" + name + "'", Message::Type::Error});
        Raise({"Loaded '" + name + "' snapshot", Message::Type::Success});
      },
      MAX_DOWNLOAD_BYTES);
}

void GameSnapshotController::RemoveSnapshotOnline(const GameSnapshot& snapshot) {
  if (!HasSessionToken()) return RaiseNotAuthenticated();
  Raise({"Removing " + snapshot.name + " snapshot...", Message::Type::Info});
  // Without escaping, a name such as "a&b" would end at the "&" and start another parameter; it is
  // sent as "a%26b". The record is captured by value because the caller's may be gone when the
  // reply comes.
  Send(kiln::WebRequest::Get(DELETE_SNAPSHOTS_URL() + Query() + "&file=" + UriEscape(snapshot.name)),
       [snapshot](const Reply& r) {
         if (r.failed) {
           kiln::Debug::LogError(r.error);
           return RaiseFailed();
         }
         auto reply = BaseResponse::Read(r.body);
         if (reply && reply->status == ResponseCodes::STATUS_FAILED)
           return Raise({"Failed deleting snapshot", Message::Type::Error});
         if (reply && reply->status == ResponseCodes::STATUS_SUCCESS) {
           // Raised only after the server confirms, so handlers do not drop an entry that still
           // exists there.
           if (OnSnapshotDeletedEvent.HasHandlers()) OnSnapshotDeletedEvent.Raise(snapshot);
           return;
         }
         if (reply && reply->status == ResponseCodes::STATUS_UNAUTHENTICATED) return RaiseNotAuthenticated();
         // Reached when the body could not be read as a reply or its status is none of those
         // above.
         Raise({"Unhandled response from server", Message::Type::Error});
       });
}

}  // namespace Quorvik::SavedDataManager
