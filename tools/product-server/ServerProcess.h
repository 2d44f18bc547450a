// Starts the real product-server executable on a free loopback port and stops it at the end:
// for the programs that talk to it (the tests, the benchmark). They define PRODUCT_SERVER_EXE.
#pragma once

#include <httplib.h>

#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <fcntl.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace productserver {

inline std::string ServerExe() { return PRODUCT_SERVER_EXE; }

// A loopback port free at this moment: bound for an instant, never listened on, then released.
inline int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

struct Exit {
  int code = -1;      // exit status, -1 when it did not exit normally
  std::string output; // stdout and stderr together
};

// Runs the executable to its end with `args`, its output captured in `logFile`.
inline Exit RunToEnd(const std::vector<std::string>& args, const std::string& logFile) {
  std::vector<std::string> all{ServerExe()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  Exit e;
  if (rc != 0) return e;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  std::ifstream in(logFile);
  e.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return e;
}

class ServerProcess {
public:
  // Starts `product-server --port 0 ARGS...`; port() is 0 when it did not come up.
  // Its request log goes to `logFile`.
  ServerProcess(const std::vector<std::string>& args, const std::string& logFile) {
    std::vector<std::string> all{ServerExe(), "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
      pid_ = -1;
      close(out[0]);
      return;
    }
    port_ = ReadPort(out[0]);
    close(out[0]);
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  std::unique_ptr<httplib::Client> Client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_connection_timeout(5);
    c->set_read_timeout(10);
    return c;
  }
  // Sends SIGTERM and waits; the exit status, -1 when it did not exit normally.
  int Stop() {
    if (pid_ <= 0) return exit_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit_;
  }

private:
  // The first line is "listening on 127.0.0.1:PORT"; waits for it at most ten seconds.
  static int ReadPort(int fd) {
    std::string line;
    char c = 0;
    while (line.size() < 200) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0 || read(fd, &c, 1) != 1) return 0;
      if (c == '\n') break;
      line.push_back(c);
    }
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return 0;
    return std::atoi(line.c_str() + prefix.size());
  }

  pid_t pid_ = -1;
  int port_ = 0;
  int exit_ = -1;
};

} // namespace productserver
