/*
 * Serves a reply from memory while it is fresh, and otherwise checks the project's revision in the
 * database before reusing or remaking it. The mutex guards only the map and is free during the
 * query and `make`. Threads that miss the same key together may therefore each make the reply, and
 * the last one stored stays.
 */
#include "ReplyCache.h"

#include "Database.h"

namespace productserver {

std::int64_t ProjectRevision(Database& db, std::int64_t project) {
  auto q = db.Prepare("SELECT revision FROM projects WHERE id = ?1");
  q.Bind(1, project);
  return q.Step() ? q.Int(0) : -1;
}

ReplyCache::ReplyCache(std::chrono::milliseconds ttl, Clock clock, std::size_t maxEntries)
    : ttl_(ttl), clock_(std::move(clock)), maxEntries_(maxEntries) {}

std::string ReplyCache::Get(Database& db, std::int64_t project, const std::string& key,
                            const std::function<std::string()>& make,
                            const std::function<bool(const std::string&)>& keep) {
  const auto now = clock_();
  std::int64_t kept = -1;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
      if (now - it->second.checked < ttl_) return it->second.reply;
      kept = it->second.revision;
    }
  }
  // The revision is read before the reply: an edit in between only makes the next check redo it.
  const std::int64_t revision = ProjectRevision(db, project);
  if (kept >= 0 && revision == kept) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    // Looked up again, since another thread may have replaced the entry or cleared the map while
    // the lock was free.
    if (it != entries_.end() && it->second.revision == revision) {
      it->second.checked = now;
      return it->second.reply;
    }
  }
  std::string reply = make();
  // A project without a row has revision -1, so its reply is never kept.
  if (revision >= 0 && keep(reply)) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= maxEntries_ && !entries_.count(key)) entries_.clear(); // a crude bound, rarely reached
    entries_[key] = Entry{revision, now, reply};
  }
  return reply;
}

} // namespace productserver
