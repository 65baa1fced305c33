/*
 * Runs an HTTP server on its own thread while the test thread scripts replies and reads the
 * records. The routes pass through Answer, which records the request and then takes the scripted
 * reply or builds the default one. All of this happens under one mutex, which the public methods
 * that touch the shared data also take. Default replies may therefore use the archives directly,
 * but must not call a method that locks, because the mutex is not recursive.
 */
#pragma once
// A loopback snapshot service for the client's tests. By default it behaves like the real one:
// a login with the right user and password hands out a token; list, upload, download and
// delete work on archives held in memory. A scripted reply for a path replaces the default
// answer (status, content type, body). Every request is recorded.
#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace QuorvikTest {

class SnapshotServer {
 public:
  static constexpr const char* USER = "tester one";
  static constexpr const char* PASSWORD = "p@ss word&";
  static constexpr const char* TOKEN = "tok3n-5ecret";

  struct Reply {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
  };
  // The login fields are empty when a request has no such headers, and the file is unset when
  // nothing was uploaded.
  struct Seen {
    std::string method, path, target, username, password;
    std::optional<httplib::MultipartFormData> file;
  };

  SnapshotServer() {
    server_.Get("/saved_data_manager/login", [this](const httplib::Request& q, httplib::Response& r) {
      Answer(q, r, [&] {
        // The client escapes both values; the server library hands them back decoded.
        bool ok = q.get_header_value("login-username") == USER && q.get_header_value("login-password") == PASSWORD;
        return ok ? Reply{200, "application/json", std::string("{\"status\":\"success\",\"SID\":\"") + TOKEN + "\"}"}
                  : Reply{200, "application/json", "{\"status\":\"failed\"}"};
      });
    });
    server_.Get("/saved_data_manager/get", [this](const httplib::Request& q, httplib::Response& r) {
      Answer(q, r, [&] {
        if (!Authorised(q)) return Unauthenticated();
        std::string files;
        // Url() reads only the port and takes no lock, so it can be called while Answer holds the
        // mutex.
        for (const auto& [name, bytes] : archives_)
          files += std::string(files.empty() ? "" : ",") + "{\"name\":\"" + name +
                   "\",\"creation_date\":\"2026-03-04T10:20:30+02:00\",\"url\":\"" + Url() + "/files/" + Escape(name) + "\"}";
        return Reply{200, "application/json", "{\"status\":\"success\",\"files\":[" + files + "]}"};
      });
    });
    server_.Post("/saved_data_manager/upload", [this](const httplib::Request& q, httplib::Response& r) {
      Answer(q, r, [&] {
        if (!Authorised(q)) return Unauthenticated();
        if (q.files.size() != 1) return Reply{200, "application/json", "{\"status\":\"failed\"}"};
        // The key is the name of the form field, "my snap", and not the file name "my snap.zip".
        // Uploading the same name again replaces the archive.
        archives_[q.files.begin()->second.name] = q.files.begin()->second.content;
        return Reply{200, "application/json", "{\"status\":\"success\"}"};
      });
    });
    server_.Get("/saved_data_manager/delete", [this](const httplib::Request& q, httplib::Response& r) {
      Answer(q, r, [&] {
        if (!Authorised(q)) return Unauthenticated();
        // The parameter arrives decoded, so "my%20snap" finds the archive stored as "my snap".
        bool had = archives_.erase(q.get_param_value("file")) > 0;
        return Reply{200, "application/json", had ? "{\"status\":\"success\"}" : "{\"status\":\"failed\"}"};
      });
    });
    server_.Get("/files/(.*)", [this](const httplib::Request& q, httplib::Response& r) {
      Answer(q, r, [&] {
        auto it = archives_.find(q.matches[1].str());
        // A missing archive is answered with status 200 and JSON, so the client has to tell it
        // from an archive by the content type.
        if (it == archives_.end()) return Reply{200, "application/json", "{\"status\":\"failed\"}"};
        return Reply{200, "application/zip", it->second};
      });
    });
    server_.set_keep_alive_max_count(1);  // no idle connection delays the stop
    // Binding before the thread starts means the port is known, and Url() usable, once the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~SnapshotServer() {
    // Stopping makes the listening call return, so the join can end; the thread is gone before the
    // members it uses are destroyed.
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The reply stays in force for later requests to the path until it is replaced or removed.
  void Script(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    scripted_[path] = std::move(reply);
  }
  void Unscript(const std::string& path) {
    std::lock_guard lock(mutex_);
    scripted_.erase(path);
  }
  void PutArchive(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    archives_[name] = bytes;
  }
  // Returns a copy made under the lock, so the caller can read it while the server goes on
  // recording.
  std::vector<Seen> Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t ArchiveCount() const {
    std::lock_guard lock(mutex_);
    return archives_.size();
  }

 private:
  template <class F>
  void Answer(const httplib::Request& q, httplib::Response& r, F make) {
    std::lock_guard lock(mutex_);
    Seen s{q.method, q.path, q.target, q.get_header_value("login-username"), q.get_header_value("login-password"), {}};
    if (!q.files.empty()) s.file = q.files.begin()->second;
    // Recorded before the reply is chosen, so refused and scripted requests are seen as well.
    seen_.push_back(s);
    // The key is the path without its query, so a script applies whatever the token or parameters
    // are. A scripted reply skips the default, so a scripted upload or delete leaves the archives
    // unchanged.
    auto it = scripted_.find(q.path);
    Reply reply = it != scripted_.end() ? it->second : make();
    r.status = reply.status;
    r.set_content(reply.body, reply.content_type.c_str());
  }
  // The token stands raw right after "?".
  bool Authorised(const httplib::Request& q) const {
    return q.target.find(std::string("?") + TOKEN + "&bundle_id=") != std::string::npos;
  }
  static std::string Escape(const std::string& name) {
    std::string out;
    // Only spaces are escaped, which is enough for names such as "my snap".
    for (char c : name) out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
  }
  static Reply Unauthenticated() { return {401, "application/json", "{\"status\":\"unauthenticated\"}"}; }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> scripted_;
  std::map<std::string, std::string> archives_;
  std::vector<Seen> seen_;
};

}  // namespace QuorvikTest
