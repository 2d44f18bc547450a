// A world on a manual clock plus a real HTTP server on 127.0.0.1 (its own thread), and
// helpers to run frames until a request is done. Curl moves bytes in real time, so the
// frame loop waits on curl's sockets between frames (bounded), never on a fixed sleep.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/WorldFixture.h"
#include "web/WebRequest.h"
#include "web/WebSystem.h"

namespace web {
// Results read by name in failure messages.
inline void PrintTo(Result r, std::ostream* os) { *os << ToName(r); }
}  // namespace web

namespace testing_support {

// Holds a server handler back until the test lets it go (or a bound passes).
class Gate {
 public:
  void Open() {
    {
      std::lock_guard<std::mutex> lock(m_);
      open_ = true;
    }
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

// A loopback TCP socket that listens but never accepts: connections complete in the
// kernel and then hear nothing. Closed at once, its port refuses connections.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no loopback listener";
    port_ = ntohs(a.sin_port);
  }
  ~SilentListener() { Close(); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class WebTest : public WorldTest {
 protected:
  WebTest() {
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) ADD_FAILURE() << "no loopback port for the test server";
  }
  ~WebTest() override { StopServer(); }
  // Ends the requests and the server. A fixture whose handlers use its own members calls
  // it from its destructor, so no handler runs on after those members are gone.
  void StopServer() {
    if (stopped_) return;
    stopped_ = true;
    gate.Open();
    world.reset();  // closes curl's kept connections before the server goes
    if (!thread_.joinable()) Serve();  // stopping a running server also closes its socket
    server.stop();
    if (thread_.joinable()) thread_.join();
    web::SetStallLimit(60);
    web::SetTimeLimit(web::TimeLimitKind::Reply, 0);
    web::SetTimeLimit(web::TimeLimitKind::Download, 0);
  }
  // Starts serving; handlers are registered before. Returns once the server runs: a stop
  // that came before would be missed and the server thread never joined.
  void Serve() {
    thread_ = std::thread([this] { server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

  web::WebSystem& web() { return world->GetOrAddSystem<web::WebSystem>(); }
  // Runs frames until `done` holds; false when it did not within `seconds` of real time.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      web().WaitForActivity(20);
    }
    return true;
  }
  bool Finish(const web::WebRequest& r, double seconds = 10) {
    return PumpUntil([&] { return r.isDone(); }, seconds);
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  httplib::Server server;
  bool stopped_ = false;
  Gate gate;

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
