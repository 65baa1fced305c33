#pragma once
// A loopback HTTP server for the kit's tests: answers GETs under any path with a reply the test
// sets per path prefix, and keeps the request targets (path and query, as sent) in order. A reply
// can be held back until the test releases it (a slow server).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuorvikTest {

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool hold = false;  // wait for Release() before answering
  };

  LoopbackServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      Reply reply;
      {
        std::unique_lock lock(mutex_);
        targets_.push_back(req.target);
        reply = Find(req.path);
        if (reply.hold) released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_ || stopping_; });
      }
      res.status = reply.status;
      res.set_content(reply.body, "application/json");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Set(const std::string& path_prefix, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path_prefix] = std::move(reply);
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  // Waits (real time) until `n` requests have arrived.
  bool WaitForRequests(size_t n, double seconds = 10) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard lock(mutex_);
        if (targets_.size() >= n) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  Reply Find(const std::string& path) const {
    const Reply* best = nullptr;
    size_t best_len = 0;
    for (const auto& [prefix, reply] : replies_)
      if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best_len) {
        best = &reply;
        best_len = prefix.size();
      }
    return best ? *best : Reply{404, "not found"};
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false, stopping_ = false;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> targets_;
};

}  // namespace QuorvikTest
