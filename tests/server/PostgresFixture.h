// A PostgreSQL server of the test's own: a cluster made in a temporary folder and started on a
// free loopback port with trust authentication, as its own system user when the tests run as
// root (PostgreSQL refuses to run as root). Stopped and removed at the end.
#pragma once

#include "ServerProcess.h"

#include <pwd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace server_test {

class PostgresServer {
public:
  PostgresServer() {
    char tmpl[] = "/tmp/trooper-pg-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) return;
    dir_ = made;
    if (geteuid() == 0) {
      const passwd* pw = getpwnam("postgres");
      if (!pw) return;
      user_ = "postgres";
      if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    }
    if (Run({Bin("initdb"), "-D", dir_ + "/data", "-A", "trust", "-U", "trooper", "--no-sync", "-E", "UTF8"}) != 0)
      return;
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
      const int port = productserver::FreeLoopbackPort();
      if (Start(port)) port_ = port;
    }
  }
  ~PostgresServer() {
    if (port_ != 0) Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // 0 when PostgreSQL could not be started.
  int port() const { return port_; }
  std::string address() const { return "postgresql://trooper@127.0.0.1:" + std::to_string(port_) + "/postgres"; }
  bool Stop() { return Run({Bin("pg_ctl"), "-D", dir_ + "/data", "-m", "fast", "-w", "stop"}) == 0; }
  bool Start() { return Start(port_); }

private:
  static std::string Bin(const std::string& name) { return "/usr/lib/postgresql/15/bin/" + name; }
  bool Start(int port) {
    const std::string options = "-h 127.0.0.1 -p " + std::to_string(port) + " -k " + dir_ +
                                " -c fsync=off -c max_connections=300 -c listen_addresses=127.0.0.1";
    return Run({Bin("pg_ctl"), "-D", dir_ + "/data", "-l", dir_ + "/postgres.log", "-o", options, "-w", "start"}) == 0;
  }
  int Run(std::vector<std::string> args) const {
    if (!user_.empty()) args.insert(args.begin(), {"/usr/sbin/runuser", "-u", user_, "--"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
  std::string user_;
  int port_ = 0;
};

} // namespace server_test
