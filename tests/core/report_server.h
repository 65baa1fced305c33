/*
 * Binds an HTTP server to a free local port, answers one route from its own thread, and files
 * chosen query parameters of each request in lists. The handler and the tests run on different
 * threads, so one mutex guards the lists and readers get copies.
 */
#pragma once
// A loopback stand-in for the maker's API server that counts the saved-data error reports.
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/web_request.h"

namespace QuorvikTest {

class ReportServer {
 public:
  ReportServer() {
    server_.Get("/v3/insert/temp_event", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      reports_.push_back(req.get_param_value("event_data"));
      bundle_ids_.push_back(req.get_param_value("bundle_id"));
      params_.push_back(req.get_param_value("param1") + "|" + req.get_param_value("param2") + "|" +
                        req.get_param_value("title"));
      res.set_content("ok", "text/plain");
    });
    server_.set_keep_alive_max_count(1);
    // Binding before the thread starts means Url has its port as soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ReportServer() {
    // Stopping ends the listening, without which the join would not return.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Drives the requests in flight to their end, then returns what arrived.
  std::vector<std::string> Reports() {
    // Waits before taking the lock, which the handler needs. BundleIds and Params do not wait, so
    // call Reports first.
    kiln::Http::WaitAll(10);
    std::lock_guard lock(mutex_);
    return reports_;
  }
  std::vector<std::string> BundleIds() {
    std::lock_guard lock(mutex_);
    return bundle_ids_;
  }
  std::vector<std::string> Params() {
    std::lock_guard lock(mutex_);
    return params_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> reports_, bundle_ids_, params_;
};

}  // namespace QuorvikTest
