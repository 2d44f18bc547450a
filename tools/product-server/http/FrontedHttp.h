// cpp-httplib's routing and replies behind a front of our own: one thread reads every
// connection's request with deadlines (the headers, then the body), and only a request read
// whole reaches a worker. A slow sender therefore costs a buffer, never a worker, and a real
// client is answered while hundreds of them dawdle.
#pragma once

#include "RequestFraming.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace productserver {

struct FrontLimits {
  std::chrono::milliseconds headers{5000}; // from the connection's start (or the previous reply) to the blank line
  std::chrono::milliseconds body{10000};   // from the blank line to the body's last byte
  std::chrono::milliseconds write{5000};   // a reply's writes, each
  FramingLimits framing;
  int workers = 64;
  std::size_t keepAliveMax = 1000;
  std::size_t connectionsMax = 10000;
};

class FrontedHttp : public httplib::Server {
public:
  // `refusal` hears each request the front answers itself (status and reason), for the log.
  using RefusalLog = std::function<void(int status, const char* reason)>;
  FrontedHttp(FrontLimits limits, RefusalLog refusal);
  ~FrontedHttp() override;

  // Runs on each request once its headers are parsed, before routing (it may drop its ranges).
  void SetPrepare(std::function<void(httplib::Request&)> prepare) { prepare_ = std::move(prepare); }

  // Sends `count` bytes of the open file `fileFd` from `offset` straight to the connection whose
  // request the calling thread answers, and lets the reply's next `count` bytes of writes pass
  // as sent: a content provider calls this, then hands its sink the same count. False when the
  // thread answers no request of a front, or the send failed.
  static bool SendFile(int fileFd, long long offset, std::size_t count);

  // After a bind: the library listens with a backlog of 5, which drops the connects of a crowd
  // of clients arriving at once (each then waits a second or more to try again).
  void WidenBacklog() { ::listen(svr_sock_, 4096); }

  // Ends the front's threads and closes its connections; call after stop().
  void StopFront();

private:
  struct Connection {
    int fd = -1;
    std::string buffer;
    std::size_t served = 0;
    std::chrono::steady_clock::time_point deadline;
    bool inBody = false;
    bool continueSent = false;
  };
  struct Job {
    Connection connection;
    std::string request;
  };

  bool process_and_close_socket(socket_t sock) override;
  void Reactor();
  void Worker();
  // Answers one request read whole; false when the connection was closed.
  bool Answer(Connection& c, const std::string& request);
  static constexpr int kAnswersInARow = 64;
  static constexpr int kNextRequestWaitMs = 1;
  void Adopt(Connection c);
  // Reads what the socket has; false when the connection is finished with.
  bool ReadInto(Connection& c);
  // Hands a whole request on, refuses a bad one, or keeps waiting; false when it left the reactor.
  bool Advance(Connection& c);
  void Finish(Connection& c, int status, const char* reason);
  void Wake();

  FrontLimits limits_;
  RefusalLog refusal_;
  std::function<void(httplib::Request&)> prepare_;
  int epoll_ = -1;
  int wake_ = -1;
  std::mutex mutex_;
  std::condition_variable jobs_cv_;
  std::deque<Job> jobs_;
  std::vector<Connection> returned_; // from workers, for the reactor to watch again
  bool stopping_ = false;
  std::thread reactor_;
  std::vector<std::thread> workers_;
};

} // namespace productserver
