#pragma once
// HTTP requests on one shared libcurl multi handle. A request is made by Get/Post, started by
// Send, and advanced by Http::Poll, which the player loop calls once per frame: transfers move
// without blocking and requests complete on the polling thread. Read the results once isDone().
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kiln {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  struct Token {};

 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> Post(const std::string& url, const std::string& body,
                                          const std::string& contentType = "application/x-www-form-urlencoded");
  // Any method ("PUT", "DELETE", "HEAD", ...), with an optional body.
  static std::shared_ptr<WebRequest> Create(const std::string& method, const std::string& url,
                                            const std::string& body = "", const std::string& contentType = "");

  WebRequest(Token, std::string method, std::string url, std::string body, std::string contentType);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // A multipart/form-data POST with one file part held in memory. Null (logged) when the
  // field or file name holds a double quote or a control character, which would break the
  // part's header.
  static std::shared_ptr<WebRequest> PostFile(const std::string& url, const std::string& fieldName,
                                              const std::string& fileName, const std::string& fileContentType,
                                              const std::string& data);
  // The URL as log lines show it: without its query and fragment, which may carry secrets.
  static std::string UrlForLog(const std::string& url);

  // Before Send. A name or value holding a line break is refused (logged), never sent.
  void SetRequestHeader(const std::string& name, const std::string& value);
  double timeout = 0;  // whole-request limit in seconds; 0 = none
  double connectTimeout = 0;  // limit on connecting in seconds; 0 = the library's default
  // The schemes this request may use, as a comma-separated list ("https" alone, say).
  std::string protocols = "http,https,file";
  // The largest response body taken; a longer one ends the transfer as a DataProcessingError
  // ("response larger than N bytes"), so a server that never stops cannot exhaust memory.
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  static constexpr size_t kDefaultMaxBodyBytes = size_t(8) << 20;

  // Starts the transfer; Http::Poll advances it. The request stays alive until it is done even
  // if the caller lets go of it. A second Send is ignored.
  void Send();
  // Runs the transfer to the end on the calling thread (tools and tests), giving up after
  // maxSeconds (0 = only `timeout` applies). True on Success.
  bool SendBlocking(double maxSeconds);
  // Stops the transfer: done, ConnectionError, "Request aborted". Nothing once done.
  void Abort();
  // Runs once when the request completes, on the thread that completes it (Poll's thread, or
  // the caller of SendBlocking / Abort).
  void SetCompletion(std::function<void(WebRequest&)> onDone);

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  Result result() const;
  long responseCode() const;  // HTTP status; 0 if no response
  const std::string& text() const { return body_; }  // the response body (also for >= 400)
  std::string error() const;  // "" on Success
  std::string GetResponseHeader(const std::string& name) const;  // case-insensitive; "" if absent
  std::map<std::string, std::string> GetResponseHeaders() const;  // names in lower case
  float downloadProgress() const;  // 0..1; 0 while the length is unknown, 1 when done
  size_t downloadedBytes() const { return received_.load(); }
  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

 private:
  friend struct Http;
  friend struct WebRequestAccess;
  bool Prepare(double maxSeconds);  // builds the curl handle; false if it cannot
  void Complete(int curlCode);      // fills in the result from the finished transfer
  void Finish(Result result, std::string error);

  std::string method_, url_, requestBody_, contentType_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  void* curl_ = nullptr;  // CURL*
  void* headerList_ = nullptr;  // curl_slist*
  char errorBuffer_[256] = {};
  bool sent_ = false;
  std::atomic<bool> done_{false};
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string statusLine_;
  std::string body_;
  std::string error_;
  std::map<std::string, std::string> responseHeaders_;
  std::atomic<size_t> received_{0};
  bool tooLarge_ = false;
  std::atomic<long long> expected_{-1};
  std::function<void(WebRequest&)> onDone_;
};

struct Http {
  // Advances every transfer without blocking and completes the finished ones. A frame without
  // requests in flight reads one atomic flag here and makes no call.
  static void Poll() {
    if (busy_.load(std::memory_order_acquire)) PollActive();
  }
  // Sends and keeps the request alive until it is done; nobody needs to look at it.
  static void SendAndForget(std::shared_ptr<WebRequest> request);
  // Polls until no request is in flight or `seconds` have passed.
  static void WaitAll(double seconds);
  static size_t ActiveCount();

 private:
  friend struct HttpBusy;
  static void PollActive();
  // Requests are in flight (one started meanwhile is polled the next frame).
  static inline std::atomic<bool> busy_{false};
};

}  // namespace kiln
