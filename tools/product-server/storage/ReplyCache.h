// Replies that every start of the game asks for (the project record, the placements), kept
// for a short time per process. When an entry is older than its time to live, the project's
// revision (raised by every edit) is read: unchanged, the entry lives on; changed, the reply is
// made again. So instances behind one database stay stateless between requests, and an edit
// reaches all of them within the time to live.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace productserver {

class Database;

class ReplyCache {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  ReplyCache(std::chrono::milliseconds ttl, Clock clock, std::size_t maxEntries = 1024);

  // The reply under `key` for `project`: the kept one while it is current, else `make()`'s,
  // kept when `keep` accepts it (error replies are not kept).
  std::string Get(Database& db, std::int64_t project, const std::string& key, const std::function<std::string()>& make,
                  const std::function<bool(const std::string&)>& keep);

private:
  struct Entry {
    std::int64_t revision = 0;
    std::chrono::steady_clock::time_point checked;
    std::string reply;
  };

  std::chrono::milliseconds ttl_;
  Clock clock_;
  std::size_t maxEntries_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

// The project's revision, or -1 when it has none.
std::int64_t ProjectRevision(Database& db, std::int64_t project);

} // namespace productserver
