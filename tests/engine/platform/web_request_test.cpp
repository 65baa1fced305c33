/*
 * Runs the HTTP client against a real server on the loopback interface. A test builds a
 * WebRequest, sends it and drives it with Http::Poll until it is done, or uses a blocking call,
 * then checks result, code, text and error. The server answers on its own threads while the client
 * is polled on the test's thread, so what they share is atomic or guarded by a mutex. Each fixture
 * test gets a new server, whose destructor first frees handlers that still wait.
 */
#include "engine/platform/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "log_capture.h"

namespace kiln {
namespace {

using namespace std::chrono_literals;

// A loopback server on its own thread, on a port the system picks.
class LoopbackServer {
 public:
  LoopbackServer() {
    server.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads the counter, so it is atomic.
      ++hits;
      res.set_header("X-Reply", "yes");
      res.set_content("hello " + req.get_header_value("X-Token"), "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      std::string out;
      // Joins the name, file name, type and content of each part, so a test can compare a whole
      // upload with one string.
      for (const auto& [key, f] : req.files) out += f.name + "|" + f.filename + "|" + f.content_type + "|" + f.content;
      res.set_content(out, "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("{\"error\":\"no such level\"}", "application/json");
    });
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // A body that streams on (bounded here to 64 MB) in chunks of 64 KB.
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        // With chunks of 65536 bytes the bound is reached after 1024 of them, so the stream ends
        // even if the client never stops it.
        if (offset >= (size_t(64) << 20)) {
          sink.done();
          return true;
        }
        std::string chunk(65536, 'x');
        // A failed write returns false, which ends the stream once the client has gone.
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      // Holds the reply back until the server is destroyed, or for 5 seconds at most. The
      // predicate covers a release that came before the wait as well as spurious wakeups.
      released.wait_for(lock, 5s, [this] { return release; });
      res.set_content("late", "text/plain");
    });
    server.set_keep_alive_max_count(1);  // close after each reply, so stop() never waits on idle connections
    // Bound here and not on the thread, so port is set before any test can call Url.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~LoopbackServer() {
    {
      // The flag changes under the mutex, so a handler about to wait cannot miss it. Release comes
      // before stop and join, which would otherwise have to sit out a slow handler's 5 seconds.
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  int port = 0;
  std::atomic<int> hits{0};

 private:
  std::thread thread;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
};

// Polls as the player loop would, until the request is done (bounded).
bool PollUntilDone(WebRequest& request, std::chrono::milliseconds limit = 10s) {
  // Uses the steady clock, so a change of the system time neither cuts the wait short nor
  // stretches it.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!request.isDone() && std::chrono::steady_clock::now() < end) {
    Http::Poll();
    std::this_thread::sleep_for(2ms);
  }
  return request.isDone();
}

// A loopback port that nothing listens on.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port makes bind pick a free one, which getsockname then reads back. After the close
  // nothing listens there, so a connection is refused.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class WebRequestTest : public ::testing::Test {
 protected:
  LoopbackServer server;
};

TEST_F(WebRequestTest, GetWithHeadersSucceeds) {
  auto request = WebRequest::Get(server.Url("/hello"));
  request->SetRequestHeader("X-Token", "abc");
  // A request counts as in progress even before it is sent.
  EXPECT_EQ(request->result(), WebRequest::Result::InProgress);
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello abc");
  EXPECT_EQ(request->error(), "");
  // The server sent "X-Reply"; header names are matched without regard to case.
  EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
  EXPECT_EQ(request->GetResponseHeader("Content-Type"), "text/plain");
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, PostSendsBodyAndContentType) {
  auto request = WebRequest::Post(server.Url("/echo"), "{\"score\":3}", "application/json");
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->text(), "application/json|{\"score\":3}");
}

TEST_F(WebRequestTest, NotFoundIsAProtocolErrorWithTheBodyReadable) {
  auto request = WebRequest::Get(server.Url("/missing"));
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::ProtocolError);
  EXPECT_EQ(request->responseCode(), 404);
  EXPECT_EQ(request->text(), "{\"error\":\"no such level\"}");
  // An HTTP error fills in the error text too, while the body stays available.
  EXPECT_NE(request->error().find("404"), std::string::npos);
}

TEST_F(WebRequestTest, ABodyPastTheLimitEndsTheTransfer) {
  auto request = WebRequest::Get(server.Url("/endless"));
  // 1 << 20 is 1048576, the number in the message below. The limit equals 16 of the server's 64 KB
  // chunks, far below the 64 MB on offer.
  request->maxBodyBytes = size_t(1) << 20;
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::DataProcessingError);
  EXPECT_EQ(request->error(), "Response larger than 1048576 bytes");
  // The part already received is dropped, so a cut-off body cannot be taken for a whole one.
  EXPECT_TRUE(request->text().empty());
  EXPECT_LE(request->downloadedBytes(), size_t(1) << 20);
  EXPECT_EQ(WebRequest::kDefaultMaxBodyBytes, size_t(8) << 20) << "every download has a cap of a few MB";
}

TEST_F(WebRequestTest, RedirectIsFollowed) {
  auto request = WebRequest::Get(server.Url("/redirect"));
  // SendBlocking needs no polling from the test. The code seen afterwards is the final 200, not
  // the redirect's own.
  ASSERT_TRUE(request->SendBlocking(10));
  EXPECT_EQ(request->responseCode(), 200);
  // No X-Token was set, so nothing follows the greeting.
  EXPECT_EQ(request->text(), "hello ");
}

TEST_F(WebRequestTest, TimeoutIsAConnectionError) {
  auto request = WebRequest::Get(server.Url("/slow"));
  // Much shorter than the 5 seconds the handler may hold its reply, so the client gives up first.
  request->timeout = 0.3;
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(request->error().find("timeout"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  // No reply ever arrived, so there is no status code to report.
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_NE(request->error().find("Cannot connect"), std::string::npos) << request->error();

  // The blocking call has to report the same failure as the polled one.
  auto blocking = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  EXPECT_FALSE(blocking->SendBlocking(5));
  EXPECT_EQ(blocking->result(), WebRequest::Result::ConnectionError);
}

TEST_F(WebRequestTest, AbortEndsARunningRequest) {
  auto request = WebRequest::Get(server.Url("/slow"));
  int completions = 0;
  request->SetCompletion([&](WebRequest&) { ++completions; });
  request->Send();
  // About 20 ms of polling gets the transfer under way, so the abort hits a running request and
  // not one that is merely queued.
  for (int i = 0; i < 10; ++i) {
    Http::Poll();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_FALSE(request->isDone());
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(Http::ActiveCount(), 0u);
  // Neither another poll nor a second abort may call the completion again, so the count stays at
  // 1.
  Http::Poll();
  request->Abort();
  EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, SendAndForgetCompletesWithoutAnOwner) {
  bool completed = false;
  {
    // This pointer is gone at the end of the block, before the reply is handled. From then on the
    // request lives only because Http holds on to it.
    auto request = WebRequest::Get(server.Url("/hello"));
    request->SetCompletion([&](WebRequest& r) { completed = r.result() == WebRequest::Result::Success; });
    Http::SendAndForget(request);
  }
  Http::WaitAll(10);
  EXPECT_TRUE(completed);
  EXPECT_EQ(server.hits.load(), 1);
  EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, HeaderWithALineBreakIsRefused) {
  test::LogCapture log;
  auto request = WebRequest::Get(server.Url("/hello"));
  request->SetRequestHeader("X-Token", "abc\r\nX-Evil: 1");
  EXPECT_EQ(log.Count(LogType::Error), 1);
  // Only the header is refused, and at the moment it is set. The request still goes out, and the
  // server greets it without a token.
  ASSERT_TRUE(request->SendBlocking(10));
  EXPECT_EQ(request->text(), "hello ");
}

TEST_F(WebRequestTest, ManyRequestsAtOnce) {
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < 20; ++i) {
    requests.push_back(WebRequest::Get(server.Url("/hello")));
    // Each request carries its own number and must get that number back, so replies swapped
    // between parallel transfers would be noticed.
    requests.back()->SetRequestHeader("X-Token", std::to_string(i));
    requests.back()->Send();
  }
  Http::WaitAll(20);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(requests[i]->isDone());
    EXPECT_EQ(requests[i]->text(), "hello " + std::to_string(i));
  }
}

TEST_F(WebRequestTest, PostFileSendsOneFilePartFromMemory) {
  // The explicit length keeps the bytes after the NUL. The line break and dashes look like the
  // start of a multipart delimiter, yet must arrive as plain content.
  std::string data("PK\0\1binary\r\n--not-a-boundary", 29);
  auto request = WebRequest::PostFile(server.Url("/form"), "my snap", "my snap.zip", "application/zip", data);
  ASSERT_TRUE(request);
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->text(), "my snap|my snap.zip|application/zip|" + data);
  // Names that would break the part's header are refused.
  for (const char* bad : {"a\"b", "a\r\nX-Injected: 1", "tab\t"})
    EXPECT_FALSE(WebRequest::PostFile(server.Url("/form"), bad, "f.zip", "application/zip", data)) << bad;
  // Built with a length so that the NUL really is inside the file name; a plain literal would stop
  // at "a".
  EXPECT_FALSE(WebRequest::PostFile(server.Url("/form"), "ok", std::string("a\0b", 3), "application/zip", data));
}

TEST_F(WebRequestTest, LogLinesShowNoQuery) {
  EXPECT_EQ(WebRequest::UrlForLog("https://h/p/a?token&x=1#f"), "https://h/p/a");
  // The cut is made at whichever of '?' and '#' comes first; here the '?' is already part of the
  // fragment.
  EXPECT_EQ(WebRequest::UrlForLog("https://h/p#f?x"), "https://h/p");
  EXPECT_EQ(WebRequest::UrlForLog("https://h/p"), "https://h/p");
  test::LogCapture log;
  auto request = WebRequest::Get(server.Url("/hello?s3cret&bundle_id=x"));
  request->Send();
  request->Send();  // logs the "already sent" line
  ASSERT_TRUE(PollUntilDone(*request));
  int secret = 0, sent = 0;
  for (const auto& [type, line] : log.lines()) {
    secret += line.find("s3cret") != std::string::npos;
    // The path must still be in the line, so it remains clear which request was meant.
    sent += line.find("/hello was already sent") != std::string::npos;
  }
  EXPECT_EQ(secret, 0);
  EXPECT_EQ(sent, 1);
}

TEST_F(WebRequestTest, ProtocolLimitAndConnectTimeOut) {
  auto request = WebRequest::Get(server.Url("/hello"));
  // The URL is plain http, so the request fails before it reaches the server, which the hit count
  // of 0 confirms.
  request->protocols = "https";
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(server.hits, 0);
  // An address that never answers (TEST-NET-1) gives up after the connect limit.
  auto start = std::chrono::steady_clock::now();
  auto slow = WebRequest::Get("http://192.0.2.1:81/");
  slow->connectTimeout = 0.3;
  slow->Send();
  ASSERT_TRUE(PollUntilDone(*slow));
  EXPECT_EQ(slow->result(), WebRequest::Result::ConnectionError);
  // Far looser than the 0.3 second limit, to allow for a slow machine, but still enough to show
  // that the connect limit took effect.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace kiln
