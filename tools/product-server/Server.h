// The HTTP face of the product server: routes, limits, canned replies, and an orderly stop.
#pragma once

#include "Script.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace productserver {

struct ServerConfig {
  std::string dbPath;
  std::filesystem::path creativesDir;
  bool eea = false;
  bool quiet = false;
  Script script;
  int threads = 64;
  std::size_t payloadMax = 64 * 1024;
};

class ProductServer {
public:
  explicit ProductServer(ServerConfig config);
  ~ProductServer();

  // Binds 127.0.0.1:port (0 picks a free one); returns the port, or -1 when it cannot bind.
  int Bind(int port);
  // Serves until Stop(); false if the server could not run.
  bool Serve();
  // Safe from any thread: releases requests held open by a "hang" reply, then stops serving.
  void Stop();

private:
  void Route();
  void Hang();

  ServerConfig config_;
  std::unique_ptr<httplib::Server> http_;
  std::mutex mutex_;
  std::condition_variable stopping_cv_;
  bool stopping_ = false;
};

} // namespace productserver
