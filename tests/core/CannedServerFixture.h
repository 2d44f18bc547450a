// A small HTTP server on 127.0.0.1 that answers each path with a canned reply and keeps
// the requests it saw (form fields in the order they were sent), and a world fixture that
// pumps frames until the game's requests are answered.
#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/WorldFixture.h"
#include "web/WebSystem.h"

namespace testing_support {

class CannedServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;
  };

  CannedServer() {
    // One request per connection: a connection the game's side keeps open would hold the
    // server's stop back for its keep-alive time.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    auto answer = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
    server_.Get(".*", answer);
    server_.Post(".*", answer);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~CannedServer() {
    server_.stop();
    thread_.join();
  }
  CannedServer(const CannedServer&) = delete;
  CannedServer& operator=(const CannedServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // What `path` answers from now on (paths without a reply answer 404).
  void Reply(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    replies_[path] = {status, std::move(body)};
  }
  // `path` announces `announced` bytes, sends `body` and closes the connection.
  void ReplyTruncated(const std::string& path, std::string body, size_t announced) {
    std::lock_guard lock(mutex_);
    truncated_[path] = {announced, std::move(body)};
  }
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(r.path);
    return out;
  }

 private:
  void Answer(const httplib::Request& req, httplib::Response& res) {
    Request seen{req.method, req.path, {}};
    // In the order sent: the library's own parameter map sorts them.
    size_t start = 0;
    const std::string& body = req.body;
    while (start < body.size()) {
      size_t end = body.find('&', start);
      if (end == std::string::npos) end = body.size();
      std::string pair = body.substr(start, end - start);
      size_t eq = pair.find('=');
      seen.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                               eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
      start = end + 1;
    }
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(seen));
    if (auto t = truncated_.find(req.path); t != truncated_.end()) {
      const std::string body = t->second.second;
      res.set_content_provider(t->second.first, "application/octet-stream",
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                 return offset == 0 && sink.write(body.data(), body.size());
                               });
      return;
    }
    auto it = replies_.find(req.path);
    if (it == replies_.end()) {
      res.status = 404;
      return;
    }
    res.status = it->second.first;
    res.set_content(it->second.second, "text/plain");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> replies_;
  std::vector<Request> requests_;
  std::map<std::string, std::pair<size_t, std::string>> truncated_;
};

class ServerWorldTest : public WorldTest {
 protected:
  // Runs frames until `done` holds, waiting for socket activity between them rather than
  // sleeping; false when it still does not after `maxFrames`.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (auto* web = world->GetSystem<web::WebSystem>()) web->WaitForActivity(10);
      Frame();
    }
    return done();
  }
  // Until the server has seen `n` requests and the game has taken the last reply in.
  bool PumpUntilRequests(size_t n) {
    bool seen = PumpUntil([&] { return server.requests().size() >= n; });
    bool idle = PumpUntil([&] {
      auto* web = world->GetSystem<web::WebSystem>();
      return !web || web->activeCount() == 0;
    });
    Frames(2);  // the waiting routine resumes and acts on the reply
    return seen && idle;
  }

  CannedServer server;
};

}  // namespace testing_support
