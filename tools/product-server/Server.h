// The HTTP face of the product server: routes, limits, canned replies, and an orderly stop.
#pragma once

#include "RequestLog.h"
#include "Script.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <chrono>

namespace httplib {
struct Request;
struct Response;
}

namespace productserver {

class FrontedHttp;
class ReplyCache;

struct ServerConfig {
  std::string dbPath;
  std::filesystem::path creativesDir;
  bool eea = false;
  bool quiet = false;
  Script script;
  // When set, the script is read from this file and read again whenever the file changes,
  // so a test can change what a path answers while the server runs.
  std::string scriptPath;
  std::string requestLogPath;  // when set: see RequestLog.h
  int threads = 64;
  std::size_t payloadMax = 64 * 1024;
  // A request's headers must arrive within the first, its body within the second.
  std::chrono::milliseconds headerDeadline{5000};
  std::chrono::milliseconds bodyDeadline{10000};
  // How long a project record or placements reply is served before its revision is checked.
  std::chrono::milliseconds cacheTtl{2000};
  // When set, "USER:HASH" for the dashboard under /admin/ (none without it).
  std::string adminCredentialsPath;
};

class ProductServer {
public:
  explicit ProductServer(ServerConfig config);
  ~ProductServer();

  // Binds 127.0.0.1:port (0 picks a free one); returns the port, or -1 when it cannot bind.
  int Bind(int port);
  // Serves until Stop(); false if the server could not run.
  bool Serve();
  // Waits (at most ten seconds) until Serve() accepts connections; false if it never did.
  bool WaitUntilRunning() const;
  // Safe from any thread: releases requests held open by a "hang" reply, then stops serving.
  void Stop();

private:
  void Route();
  void Hang();
  // Answers from the canned replies when the path has one; false otherwise.
  bool AnswerCanned(const httplib::Request& req, httplib::Response& res);
  // A creative under the creatives folder, streamed with its validators and ranges; 404 for a
  // link that leaves the folder or is missing.
  void ServeCreative(const std::string& link, const httplib::Request& req, httplib::Response& res);
  // The canned replies in force: the file's newest readable version, or the given script.
  std::shared_ptr<const Script> CurrentScript();

  struct FileStamp {
    long long mtimeNs = -1, size = -1, inode = -1;
    bool operator==(const FileStamp&) const = default;
  };

  ServerConfig config_;
  std::unique_ptr<FrontedHttp> http_;
  std::unique_ptr<ReplyCache> cache_;
  std::mutex mutex_;
  std::condition_variable stopping_cv_;
  bool stopping_ = false;
  std::mutex script_mutex_;
  std::shared_ptr<const Script> script_;
  FileStamp script_stamp_;
  std::unique_ptr<RequestLog> request_log_;
};

} // namespace productserver
