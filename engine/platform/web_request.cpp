/*
 * Makes HTTP and local file requests through libcurl, either in the background or on the calling
 * thread. Send prepares an easy handle and adds it to one shared multi handle; nothing moves until
 * Http::Poll reaches PollActive, which drives the transfers and collects the ended ones.
 * SendBlocking runs its own handle to the end instead. Both ways meet in Complete, which turns
 * curl's code and the HTTP status into a result, and in Finish, which publishes it and runs the
 * completion callback. The state's mutex guards the multi handle and the map of active requests,
 * and is released before completions run.
 */
#include "engine/platform/web_request.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <mutex>
#include <thread>

#include "engine/platform/debug.h"

namespace kiln {
namespace {

// The shared multi handle and the requests in flight. Never destroyed, so requests still alive
// while the program exits can always clean up.
struct HttpState {
  // Guards multi and active together: a multi handle must not be used by two threads at once.
  std::mutex mutex;
  CURLM* multi = nullptr;
  // Holds a reference to each request in flight, so one whose sender has let go of it lives until
  // it ends or is aborted.
  std::map<CURL*, std::shared_ptr<WebRequest>> active;
  // Kept under the mutex: whether active is empty, so a frame without requests polls without it.
  void Changed();

  HttpState() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    // Like a browser: at most a few connections per host; further requests wait their turn.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  }
};

}  // namespace

// Sets the flag Http::Poll reads.
struct HttpBusy {
  static void Set(bool busy) { Http::busy_.store(busy, std::memory_order_release); }
};

namespace {

// Called with the mutex held after active changes, so the flag and the map agree whenever the
// mutex is free.
void HttpState::Changed() { HttpBusy::Set(!active.empty()); }

HttpState& State() {
  static HttpState* state = new HttpState;
  return *state;
}

// The HTTP library's global setup (and the TLS library's under it) is made while the library
// loads, on the thread that loads it: made by a first request from a worker instead, it would
// race other threads' first requests and leave that worker's TLS error state behind at exit.
[[maybe_unused]] const bool kHttpReady = (State(), true);

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// above 0x7F can give.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// For "  ab\r\n" b is 2 and e is 3, so two characters are kept. Text of nothing but blanks gives
// "".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// The callbacks curl makes while a transfer runs. They run on the thread that drives it: the
// SendBlocking caller, or the polling thread with the state's mutex held. They must therefore not
// start or abort requests, which would lock that mutex again.
struct WebRequestAccess {
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // Written as a subtraction so that the sum cannot overflow; the first test keeps the
    // subtraction from going below zero. With a limit of 100 and 90 bytes held, a piece of 20 is
    // refused because 90 > 80.
    if (n > r->maxBodyBytes || r->body_.size() > r->maxBodyBytes - n) {
      r->tooLarge_ = true;
      return 0;  // curl ends the transfer with a write error
    }
    r->body_.append(data, n);
    r->received_ += n;
    // Stays -1 when the server gives no length; downloadProgress then reports 0 until the end.
    curl_off_t length = -1;
    if (curl_easy_getinfo(static_cast<CURL*>(r->curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
      r->expected_ = length;
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // The data has no terminating zero, so the length must come from the arguments.
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new response begins (after a redirect or "100 Continue"): forget the earlier one.
      r->statusLine_ = Trim(line);
      r->responseHeaders_.clear();
      r->body_.clear();
      r->received_ = 0;
      return n;
    }
    size_t colon = line.find(':');
    // The blank line that ends the headers comes here too. Returning n tells curl the line was
    // taken; another count would end the transfer.
    if (colon == std::string::npos) return n;
    std::string name = Lower(Trim(line.substr(0, colon)));
    std::string value = Trim(line.substr(colon + 1));
    // A repeated header is joined to the earlier value: "a" and then "b" read as "a, b".
    auto [it, added] = r->responseHeaders_.emplace(name, value);
    if (!added) it->second += ", " + value;
    return n;
  }
};

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Create("GET", url); }

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const std::string& body,
                                             const std::string& contentType) {
  return Create("POST", url, body, contentType);
}

// Get and Post come through here, and PostFile by way of Post. The request has to be owned by a
// shared_ptr, because Send calls shared_from_this.
std::shared_ptr<WebRequest> WebRequest::Create(const std::string& method, const std::string& url,
                                               const std::string& body, const std::string& contentType) {
  return std::make_shared<WebRequest>(Token{}, method, url, body, contentType);
}

WebRequest::WebRequest(Token, std::string method, std::string url, std::string body, std::string contentType)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)), contentType_(std::move(contentType)) {
  // Prepare compares with upper-case names, so "post" has to become "POST" here.
  for (char& c : method_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Does not run while the request is active, since the map holds a reference then. The handle goes
// before the header list, because curl uses the list without copying it.
WebRequest::~WebRequest() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
  if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

// Cuts off the query and fragment, which can carry private values, before a URL is logged:
// "a/b?key=1" gives "a/b". Without either, find_first_of returns npos and the whole text stays.
std::string WebRequest::UrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Builds a form body with a single file part and hands it to Post; the request is not sent yet.
// Returns null for refused names, so callers must check before using the result.
std::shared_ptr<WebRequest> WebRequest::PostFile(const std::string& url, const std::string& fieldName,
                                                 const std::string& fileName, const std::string& fileContentType,
                                                 const std::string& data) {
  // A quote would end the quoted name early, and a line break would begin another header in the
  // part.
  auto unsafe = [](const std::string& text) {
    // Taken as unsigned, so bytes of UTF-8 names above 0x7F do not count as negative and fall
    // below 0x20.
    for (unsigned char ch : text)
      if (ch < 0x20 || ch == 0x7F || ch == '"') return true;
    return false;
  };
  if (unsafe(fieldName) || unsafe(fileName) || HasLineBreak(fileContentType)) {
    Debug::LogError("WebRequest: refused a form part whose name holds a quote or a control character");
    return nullptr;
  }
  // A boundary that the data does not hold.
  std::string boundary;
  // The number in the boundary grows until the text is absent from the data; otherwise the
  // receiver would end the file at the match. Finite data cannot hold them all, so the loop ends.
  for (int n = 0;; ++n) {
    boundary = "----kiln-form-" + std::to_string(reinterpret_cast<uintptr_t>(&data)) + "-" + std::to_string(n) +
               "-" + std::to_string(data.size());
    if (data.find(boundary) == std::string::npos) break;
  }
  std::string body;
  // The extra 256 bytes are room for the part's headers; longer names only cost another
  // allocation.
  body.reserve(data.size() + 256);
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"" + fieldName + "\"; filename=\"" + fileName + "\"\r\n";
  body += "Content-Type: " + fileContentType + "\r\n\r\n";
  body += data;
  // The two dashes after the boundary mark the end of the whole form.
  body += "\r\n--" + boundary + "--\r\n";
  return Post(url, body, "multipart/form-data; boundary=" + boundary);
}

// Takes effect only before sending, as Prepare copies the headers into curl's list. A line break
// is refused because it would add a header of its own to the request.
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
    Debug::LogError("WebRequest: refused header \"" + name + "\" (empty, a colon or a line break)");
    return;
  }
  std::string key = Lower(name);
  for (auto& h : requestHeaders_) {
    // Names match without regard to case: setting "X-Id" and then "x-id" leaves one header,
    // spelled "X-Id", with the second value.
    if (Lower(h.first) == key) {
      h.second = value;
      return;
    }
  }
  requestHeaders_.emplace_back(name, value);
}

// To be set before the request ends: Finish takes the callback once, so one set afterwards does
// not run.
void WebRequest::SetCompletion(std::function<void(WebRequest&)> onDone) { onDone_ = std::move(onDone); }

// Creates the easy handle and copies the request's settings into it, so changes made to the
// request's headers or timeouts later have no effect. A maxSeconds of 0 adds no limit. False means
// that curl gave no handle.
bool WebRequest::Prepare(double maxSeconds) {
  State();  // the global setup comes before any handle
  CURL* c = curl_easy_init();
  if (!c) return false;
  curl_ = c;
  // A bare absolute path reads a local file, as the data folders are plain paths here.
  std::string target = (!url_.empty() && url_[0] == '/') ? "file://" + url_ : url_;
  curl_easy_setopt(c, CURLOPT_URL, target.c_str());
  curl_easy_setopt(c, CURLOPT_PRIVATE, this);
  // Keeps curl from using signals for timeouts, which is unsuitable when several threads make
  // requests.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // curl keeps this pointer, so the buffer is a member and lives as long as the handle.
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols.c_str());
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // a server never redirects us to a local file
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "kiln-http/1.0");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WebRequestAccess::OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &WebRequestAccess::OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, this);

  // The shorter of the two limits wins, and 0 means none: timeout 30 with maxSeconds 10 gives 10,
  // timeout 0 with maxSeconds 5 gives 5.
  double limit = timeout > 0 ? timeout : 0;
  if (maxSeconds > 0 && (limit == 0 || maxSeconds < limit)) limit = maxSeconds;
  if (connectTimeout > 0)
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(connectTimeout * 1000)));
  // Rounded up, because curl reads 0 ms as no limit: 0.0004 seconds becomes 1 ms.
  if (limit > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(limit * 1000)));

  if (method_ == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
  } else if (method_ == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (method_ != "GET") {
    // Replaces only the verb, so a PUT with a body uses the body options below and still goes out
    // as PUT.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method_.c_str());
  }
  if (method_ == "POST" || !requestBody_.empty()) {
    // The size must be set before the copy: curl then copies that many bytes, and a body with zero
    // bytes inside is not cut short.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, requestBody_.c_str());
  }

  curl_slist* list = nullptr;
  bool hasContentType = false;
  for (const auto& [name, value] : requestHeaders_) {
    // A content type set as a header wins over the one given at creation, so that it is not sent
    // twice.
    if (Lower(name) == "content-type") hasContentType = true;
    list = curl_slist_append(list, (name + ": " + value).c_str());
  }
  if (!hasContentType && !contentType_.empty() && !HasLineBreak(contentType_))
    list = curl_slist_append(list, ("Content-Type: " + contentType_).c_str());
  list = curl_slist_append(list, "Expect:");  // no "100 Continue" round trip for bodies
  // Kept by the request, since curl reads the list during the transfer.
  headerList_ = list;
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  return true;
}

// Starts the request in the background and returns at once. A request can be sent once; failures
// to start are reported through Finish like any other, so the completion callback still runs, on
// this thread.
void WebRequest::Send() {
  if (sent_ || isDone()) {
    Debug::LogWarning("WebRequest: " + UrlForLog(url_) + " was already sent");
    return;
  }
  sent_ = true;
  if (!Prepare(0)) {
    Finish(Result::ConnectionError, "Cannot start the request");
    return;
  }
  HttpState& s = State();
  CURLMcode code;
  {
    std::lock_guard lock(s.mutex);
    code = curl_multi_add_handle(s.multi, static_cast<CURL*>(curl_));
    // Stored under the same lock as the add, so a poll on another thread cannot meet a handle that
    // is missing from the map.
    if (code == CURLM_OK) s.active[static_cast<CURL*>(curl_)] = shared_from_this();
    s.Changed();
  }
  // Finish waits until the lock is released, because its callback may send another request and
  // lock the same mutex.
  if (code != CURLM_OK)
    Finish(Result::ConnectionError, std::string("Cannot start the request: ") + curl_multi_strerror(code));
}

// Runs the transfer on the calling thread, outside the multi handle, and returns after the
// completion callback has run. True only for Success; for a request already sent it reports the
// result as it stands.
bool WebRequest::SendBlocking(double maxSeconds) {
  if (sent_ || isDone()) {
    Debug::LogWarning("WebRequest: " + UrlForLog(url_) + " was already sent");
    return result() == Result::Success;
  }
  sent_ = true;
  if (!Prepare(maxSeconds)) {
    Finish(Result::ConnectionError, "Cannot start the request");
    return false;
  }
  Complete(curl_easy_perform(static_cast<CURL*>(curl_)));
  return result() == Result::Success;
}

// Ends a request with a connection error. One not yet sent has no handle; it is only marked as
// sent and finished, so a later Send is refused. One running in SendBlocking is not in the map and
// goes on.
void WebRequest::Abort() {
  if (isDone()) return;
  if (curl_) {
    HttpState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.active.find(static_cast<CURL*>(curl_));
    if (it == s.active.end()) return;  // Poll finished it a moment ago; it completes there
    // Taken out of the multi handle before the map lets go, so curl no longer works on it when the
    // result is published.
    curl_multi_remove_handle(s.multi, static_cast<CURL*>(curl_));
    s.active.erase(it);  // the caller holds a reference, so this does not destroy us
    s.Changed();
  }
  sent_ = true;
  Finish(Result::ConnectionError, "Request aborted");
}

// Called once the transfer has ended, with the handle in no multi any more. The status is read
// first, as curl may report success for a page that is an HTTP error.
void WebRequest::Complete(int curlCode) {
  CURL* c = static_cast<CURL*>(curl_);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  responseCode_ = status;
  // The buffer holds the detailed text when curl wrote one; otherwise the general text for the
  // code serves.
  std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
      // A transfer that worked but brought a 404 is a ProtocolError with the server's status line
      // as its text. A local file has status 0 and so counts as Success.
      if (status >= 400) {
        Finish(Result::ProtocolError, statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_);
      } else {
        Finish(Result::Success, "");
      }
      return;
    case CURLE_OPERATION_TIMEDOUT:
      Finish(Result::ConnectionError, "Request timeout (" + detail + ")");
      return;
    case CURLE_COULDNT_CONNECT:
      Finish(Result::ConnectionError, "Cannot connect to destination host (" + detail + ")");
      return;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      Finish(Result::ConnectionError, "Cannot resolve destination host (" + detail + ")");
      return;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      Finish(Result::ConnectionError, "Unable to complete SSL connection (" + detail + ")");
      return;
    case CURLE_WRITE_ERROR:
      // OnBody's refusal arrives as a write error, and tooLarge_ tells it from other ones. The
      // partial body is dropped.
      if (tooLarge_) {
        body_.clear();
        Finish(Result::DataProcessingError, "Response larger than " + std::to_string(maxBodyBytes) + " bytes");
        return;
      }
      [[fallthrough]];
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_OUT_OF_MEMORY:
      Finish(Result::DataProcessingError, "Cannot process the response (" + detail + ")");
      return;
    case CURLE_FILE_COULDNT_READ_FILE:
      // A local file that cannot be read looks like a missing page, so callers can treat both
      // alike.
      responseCode_ = 404;
      Finish(Result::ProtocolError, "Cannot read file (" + detail + ")");
      return;
    default:
      Finish(Result::ConnectionError, detail);
      return;
  }
}

void WebRequest::Finish(Result result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  // Stored last with release order, after the result and error, because the getters ask isDone()
  // before they read those.
  done_.store(true, std::memory_order_release);
  if (onDone_) {
    // Moved out so that it runs once and whatever it captured is freed afterwards, even a
    // reference to this request.
    auto onDone = std::move(onDone_);
    onDone_ = nullptr;
    try {
      onDone(*this);
    } catch (const std::exception& e) {
      Debug::LogError("WebRequest: completion of " + UrlForLog(url_) + " failed: " + e.what());
    } catch (...) {
      Debug::LogError("WebRequest: completion of " + UrlForLog(url_) + " failed");
    }
  }
}

WebRequest::Result WebRequest::result() const { return isDone() ? result_ : Result::InProgress; }
long WebRequest::responseCode() const { return isDone() ? responseCode_ : 0; }
std::string WebRequest::error() const { return isDone() ? error_ : ""; }

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  // OnHeader stores names in lower case, so the lookup must use lower case as well.
  auto it = responseHeaders_.find(Lower(name));
  return it == responseHeaders_.end() ? "" : it->second;
}

std::map<std::string, std::string> WebRequest::GetResponseHeaders() const { return responseHeaders_; }

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  long long expected = expected_.load();
  // No length is known yet, or the server gave none. Otherwise 250 of 1000 bytes read as 0.25.
  if (expected <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(received_.load()) / static_cast<float>(expected));
}

// Does one step of all transfers without waiting for the network, then completes those that ended.
// Completions run on the calling thread.
void Http::PollActive() {
  HttpState& s = State();
  std::vector<std::pair<std::shared_ptr<WebRequest>, CURLcode>> finished;
  {
    std::lock_guard lock(s.mutex);
    if (s.active.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Handle and code are copied first, because removing the handle makes msg invalid.
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;
      curl_multi_remove_handle(s.multi, easy);
      auto it = s.active.find(easy);
      if (it == s.active.end()) continue;
      // The reference moves into finished, which may be the last one left, and keeps the request
      // alive until Complete returns.
      finished.emplace_back(std::move(it->second), code);
      s.active.erase(it);
    }
    s.Changed();
  }
  // Completion runs outside the lock: a completion may start or abort other requests.
  for (auto& [request, code] : finished) request->Complete(code);
}

// The active map keeps the request alive, so the caller need not. Null is accepted, which lets a
// refused PostFile be passed straight in.
void Http::SendAndForget(std::shared_ptr<WebRequest> request) {
  if (request) request->Send();
}

// Polls until no request is active or the time is up; requests still running then are left
// running. It polls at least once, even with 0 seconds.
void Http::WaitAll(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    Poll();
    if (ActiveCount() == 0 || std::chrono::steady_clock::now() >= end) return;
    HttpState& s = State();
    std::lock_guard lock(s.mutex);
    // The lock is held during this wait, so a Send or Abort on another thread may be delayed by up
    // to 5 ms.
    curl_multi_poll(s.multi, nullptr, 0, 5, nullptr);  // wait for socket activity, at most 5 ms
  }
}

size_t Http::ActiveCount() {
  HttpState& s = State();
  std::lock_guard lock(s.mutex);
  return s.active.size();
}

}  // namespace kiln
