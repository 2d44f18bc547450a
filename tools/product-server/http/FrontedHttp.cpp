/*
 * Takes accepted sockets from httplib and lets one epoll thread gather requests while worker
 * threads answer them. A connection has one owner at a time: it travels from `returned_` to the
 * reactor's map, into `jobs_` with its request, to a worker, and back to `returned_` if it stays
 * open. `mutex_` guards both queues and `stopping_`, and an eventfd wakes the reactor when
 * `returned_` grows. Sockets are non-blocking except while a worker runs httplib's handlers over a
 * stream that replays the request from memory. StopFront joins the threads before it closes what
 * the queues still hold.
 */
#include "FrontedHttp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <unordered_map>

namespace productserver {

namespace {

using Clock = std::chrono::steady_clock;

// The accepting thread only passes each socket to the reactor, so it needs no pool.
class InlineQueue : public httplib::TaskQueue {
public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

void SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

void Address(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof(addr);
  const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// A request already read whole, then the socket for the reply.
class BufferedStream : public httplib::Stream {
public:
  BufferedStream(int fd, const std::string& request, std::chrono::milliseconds writeLimit)
      : fd_(fd), request_(request), writeLimit_(writeLimit) {}
  bool is_readable() const override { return pos_ < request_.size(); }
  bool is_writable() const override {
    pollfd p{fd_, POLLOUT, 0};
    return poll(&p, 1, static_cast<int>(writeLimit_.count())) == 1 && (p.revents & POLLOUT);
  }
  ssize_t read(char* ptr, size_t size) override {
    // At the end of the request n is 0, which httplib takes as the end of input; the socket itself
    // is not read here.
    const size_t n = std::min(size, request_.size() - pos_);
    std::memcpy(ptr, request_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    // After SendFile put 65536 bytes on the wire, `present_` lets four writes of 16384 report
    // success without sending, so httplib's own byte count stays right and the body goes out once.
    if (present_ > 0) { // already on its way by SendFile
      const size_t n = std::min(size, present_);
      present_ -= n;
      return static_cast<ssize_t>(n);
    }
    // The socket's send time-out bounds a reader that stops reading.
    return ::send(fd_, ptr, size, MSG_NOSIGNAL);
  }
  bool SendFile(int fileFd, off_t offset, size_t count) {
    size_t sent = 0;
    while (sent < count) {
      // sendfile moves `at`, not the file's own offset, so replies sharing a descriptor do not
      // disturb each other; a partial send resumes at offset + sent.
      off_t at = offset + static_cast<off_t>(sent);
      const ssize_t n = ::sendfile(fd_, fileFd, &at, count - sent);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    present_ += count;
    return true;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

private:
  int fd_;
  const std::string& request_;
  std::chrono::milliseconds writeLimit_;
  size_t pos_ = 0;
  size_t present_ = 0;
};

// Lets the static SendFile find the stream of the reply its own thread is writing; null outside
// Answer.
thread_local BufferedStream* t_answering = nullptr;

const char* StatusText(int status) {
  switch (status) {
  case 400: return "Bad Request";
  case 408: return "Request Timeout";
  case 411: return "Length Required";
  case 413: return "Payload Too Large";
  case 431: return "Request Header Fields Too Large";
  default: return "Service Unavailable";
  }
}

void CloseConnection(int fd) {
  // The end of the reply goes out before the socket closes, even with unread bytes left.
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

} // namespace

FrontedHttp::FrontedHttp(FrontLimits limits, RefusalLog refusal)
    : limits_(limits), refusal_(std::move(refusal)) {
  new_task_queue = [] { return new InlineQueue; };
  set_payload_max_length(limits_.framing.payloadMax);
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = wake_;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
  reactor_ = std::thread([this] { Reactor(); });
  for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { Worker(); });
}

FrontedHttp::~FrontedHttp() {
  StopFront();
  ::close(epoll_);
  ::close(wake_);
}

void FrontedHttp::StopFront() {
  {
    std::lock_guard lock(mutex_);
    // A second call, such as the destructor's after an explicit one, returns at once because the
    // reactor is already joined.
    if (stopping_ && !reactor_.joinable()) return;
    // Set under the mutex, so a worker between testing its predicate and sleeping cannot miss the
    // notify.
    stopping_ = true;
  }
  Wake();
  jobs_cv_.notify_all();
  if (reactor_.joinable()) reactor_.join();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  // With the threads joined, none can take a connection out of the queues while its socket is
  // being closed.
  std::lock_guard lock(mutex_);
  for (auto& c : returned_) ::close(c.fd);
  returned_.clear();
  for (auto& j : jobs_) ::close(j.connection.fd);
  jobs_.clear();
}

bool FrontedHttp::SendFile(int fileFd, long long offset, std::size_t count) {
  return t_answering && t_answering->SendFile(fileFd, static_cast<off_t>(offset), count);
}

void FrontedHttp::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wake_, &one, sizeof(one));
}

// Replaces httplib's serve-and-close step: the socket is queued and stays open, and the accepting
// thread goes on at once. Once stopping, nobody would adopt it, so it is closed here.
bool FrontedHttp::process_and_close_socket(socket_t sock) {
  SetBlocking(sock, false);
  Connection c;
  c.fd = sock;
  std::lock_guard lock(mutex_);
  if (stopping_) {
    ::close(sock);
    return false;
  }
  returned_.push_back(std::move(c));
  Wake();
  return true;
}

// Each pass adopts queued connections, reads the ready ones, then sweeps the deadlines. `open`
// belongs to this thread alone and needs no lock.
void FrontedHttp::Reactor() {
  std::unordered_map<int, Connection> open;
  epoll_event events[256];
  // Forgets a connection without closing it; the descriptor may by now belong to a worker.
  auto drop = [&](int fd) {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    open.erase(fd);
  };
  for (;;) {
    // The 50 ms limit makes the deadline sweep run even when no socket stirs.
    const int n = epoll_wait(epoll_, events, 256, 50);
    std::vector<Connection> adopted;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      adopted.swap(returned_);
    }
    const auto now = Clock::now();
    for (auto& c : adopted) {
      if (open.size() >= limits_.connectionsMax) {
        CloseConnection(c.fd);
        continue;
      }
      // A returning connection starts afresh as a new one does, with 5000 ms by default for its
      // next headers.
      c.deadline = now + limits_.headers;
      c.inBody = false;
      c.continueSent = false;
      const int fd = c.fd;
      epoll_event ev{};
      ev.events = EPOLLIN | EPOLLRDHUP;
      ev.data.fd = fd;
      if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ::close(fd);
        continue;
      }
      auto& slot = open[fd] = std::move(c);
      // A kept-alive connection may already hold its next request.
      if (!slot.buffer.empty() && !Advance(slot)) drop(fd);
    }
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wake_) {
        std::uint64_t v;
        [[maybe_unused]] auto r = ::read(wake_, &v, sizeof(v));
        continue;
      }
      auto it = open.find(fd);
      if (it == open.end()) continue;
      // A request that arrived whole is still answered when the client then closed its side.
      const bool reading = ReadInto(it->second);
      if (!Advance(it->second)) {
        drop(fd);
      } else if (!reading) {
        drop(fd);
        ::close(fd);
      }
    }
    // Whoever has not finished the headers or the body in time is answered 408 and let go.
    for (auto it = open.begin(); it != open.end();) {
      if (now < it->second.deadline) {
        ++it;
        continue;
      }
      const int fd = it->first;
      Connection c = std::move(it->second);
      it = open.erase(it);
      epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
      if (c.buffer.empty() && !c.inBody) ::close(fd); // an idle kept-alive connection: nothing to answer
      else Finish(c, 408, c.inBody ? "body not received in time" : "headers not received in time");
    }
  }
  for (auto& [fd, c] : open) ::close(fd);
}

bool FrontedHttp::ReadInto(Connection& c) {
  // With the default limits the cap is 8192 + 65536 = 73728 bytes; reading stops at the first
  // chunk past it, so a fast sender cannot grow the buffer without end.
  const std::size_t cap = limits_.framing.headerMax + limits_.framing.payloadMax;
  char chunk[16384];
  for (;;) {
    const ssize_t r = ::recv(c.fd, chunk, sizeof(chunk), 0);
    if (r > 0) {
      c.buffer.append(chunk, static_cast<size_t>(r));
      if (c.buffer.size() > cap) return true; // the framing refuses it
      continue;
    }
    if (r == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

bool FrontedHttp::Advance(Connection& c) {
  const Framing f = FrameRequest(c.buffer, limits_.framing);
  switch (f.state) {
  case Framing::State::Refuse:
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    Finish(c, f.status, f.reason);
    return false;
  case Framing::State::NeedMore:
    // The body's deadline is set once, when the blank line is first seen; later bytes do not
    // extend it, so a trickle still times out.
    if (f.headerLength > 0 && !c.inBody) {
      c.inBody = true;
      c.deadline = Clock::now() + limits_.body;
    }
    if (f.expectContinue && !c.continueSent) {
      c.continueSent = true;
      static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      [[maybe_unused]] auto w = ::send(c.fd, kContinue, sizeof(kContinue) - 1, MSG_NOSIGNAL);
    }
    return true;
  case Framing::State::Complete:
    break;
  }
  // Unwatched before the hand-over, or the reactor would read the socket while a worker owns it.
  epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  Job job;
  // Bytes past `total` are the start of the client's next request and travel with the connection.
  job.request = c.buffer.substr(0, f.total);
  c.buffer.erase(0, f.total);
  job.connection = std::move(c);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  jobs_cv_.notify_one();
  return false;
}

void FrontedHttp::Finish(Connection& c, int status, const char* reason) {
  if (refusal_) refusal_(status, reason);
  const std::string text = StatusText(status);
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + text +
                            "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                            std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
  // The connection ends whatever this send does. MSG_DONTWAIT keeps a client that does not read
  // from stalling the reactor.
  [[maybe_unused]] auto w = ::send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  CloseConnection(c.fd);
}

void FrontedHttp::Worker() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      jobs_cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Connection& c = job.connection;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(limits_.write.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((limits_.write.count() % 1000) * 1000);
    setsockopt(c.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    std::string request = std::move(job.request);
    bool open = true;
    // A kept-alive client's next request, when it is already there (or comes within a moment),
    // is answered here without a round through the reactor; a bounded number in a row, so
    // that one busy connection does not keep a worker from the queue.
    for (int inARow = 0; open; ++inARow) {
      if (!Answer(c, request)) {
        open = false;
        break;
      }
      // With 64 allowed, the 64th answer has inARow 63 and ends the run.
      if (inARow + 1 >= kAnswersInARow) break;
      pollfd p{c.fd, POLLIN, 0};
      // A next request already in the buffer with no new bytes also breaks out here; the reactor
      // frames it on adoption.
      if (::poll(&p, 1, kNextRequestWaitMs) != 1 || !ReadInto(c)) break;
      const Framing f = FrameRequest(c.buffer, limits_.framing);
      if (f.state != Framing::State::Complete) break; // the reactor takes it from here, refusal included
      request = c.buffer.substr(0, f.total);
      c.buffer.erase(0, f.total);
    }
    if (!open) continue;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(c.fd);
      continue;
    }
    returned_.push_back(std::move(c));
    Wake();
  }
}

bool FrontedHttp::Answer(Connection& c, const std::string& request) {
  // httplib's writes expect a blocking socket, where the send time-out applies; ReadInto and the
  // reactor need it non-blocking again.
  SetBlocking(c.fd, true);
  BufferedStream stream(c.fd, request, limits_.write);
  // With keepAliveMax 1000, the request that finds `served` at 999 is the last, and
  // process_request is told so to announce the close.
  const bool last = c.served + 1 >= limits_.keepAliveMax;
  bool closed = false;
  t_answering = &stream;
  const bool ok = process_request(stream, last, closed, [this](httplib::Request& req) {
    if (prepare_) prepare_(req);
  });
  // Cleared before `stream` goes out of scope, so no later SendFile on this thread reaches a dead
  // stream.
  t_answering = nullptr;
  SetBlocking(c.fd, false);
  if (!ok || closed || last) {
    CloseConnection(c.fd);
    return false;
  }
  ++c.served;
  return true;
}

} // namespace productserver
