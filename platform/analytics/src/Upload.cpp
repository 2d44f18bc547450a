/*
 * Event lines go from memory to files to the server. Enqueue adds them to a queue in memory; Step,
 * which the worker thread runs, writes that queue out as numbered batch files and then posts the
 * files oldest first. A file is deleted once the server has accepted or refused it, or when the
 * outbox outgrows its bound; after another outcome it stays and sending pauses for a growing time.
 * The constructor takes up files left by an earlier run. mutex_ guards the queues, counters and
 * stop flag, and is released while batches are written and sent.
 */
#include "analytics/Upload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "UploadTransport.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace analytics {

namespace {

namespace fs = std::filesystem;
constexpr const char* kOutbox = "AnalyticsOutbox";

std::size_t CountLines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

// "<sequence>-<batch id>.jsonl": the sequence orders the files, the id travels with the batch.
bool SplitName(const std::string& name, unsigned long long& seq, std::string& id) {
  // The first dash ends the sequence, as the id has dashes of its own: "000000000007-ab-7.jsonl"
  // gives 7 and "ab-7". The suffix has no dash, so the length computed for the id cannot fall
  // below zero.
  const auto dash = name.find('-');
  if (dash == std::string::npos || name.size() < 6 || name.compare(name.size() - 6, 6, ".jsonl") != 0) return false;
  try {
    seq = std::stoull(name.substr(0, dash));
  } catch (...) {
    return false;
  }
  id = name.substr(dash + 1, name.size() - 6 - dash - 1);
  return !id.empty();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Encode(const std::string& text) {
  std::string out;
  // The unsigned type keeps bytes above 127 positive, so each gives exactly two hex digits; a
  // space becomes %20.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out.push_back(static_cast<char>(c));
    else {
      char buf[4];
      std::snprintf(buf, sizeof(buf), "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

Uploader::Uploader(std::string dataFolder, UploadTarget target, UploadLimits limits, Clock clock)
    : folder_(engine::Files::Join(dataFolder, kOutbox)), target_(std::move(target)), limits_(limits),
      clock_(std::move(clock)) {
  // The id is drawn anew for each Uploader, so batch ids of different runs differ even where
  // sequence numbers repeat.
  std::random_device rd;
  char buf[24];
  std::snprintf(buf, sizeof(buf), "%08x%08x", rd(), rd());
  device_ = buf;
  LoadOutbox();
}

Uploader::~Uploader() { Stop(); }

void Uploader::LoadOutbox() {
  std::error_code ec;
  std::vector<std::pair<unsigned long long, Pending>> found;
  // With the error code a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    unsigned long long seq = 0;
    std::string id;
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !SplitName(name, seq, id)) continue;
    const std::string lines = ReadFile(entry.path());
    found.push_back({seq, Pending{name, lines.size(), CountLines(lines)}});
    // New batches are numbered past every file found, so they sort behind the old ones.
    next_ = std::max(next_, seq + 1);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [seq, p] : found) {
    outboxBytes_ += p.bytes;
    outbox_.push_back(std::move(p));
  }
}

void Uploader::Enqueue(std::string lines) {
  if (lines.empty()) return;
  {
    std::lock_guard lock(mutex_);
    handedOverBytes_ += lines.size();
    handedOver_.push_back(std::move(lines));
    // Memory is bounded like the disk: the oldest go first.
    while (handedOverBytes_ > limits_.outboxBytes && handedOver_.size() > 1) {
      handedOverBytes_ -= handedOver_.front().size();
      ++counters_.droppedBatches;
      counters_.droppedEvents += CountLines(handedOver_.front());
      handedOver_.pop_front();
    }
  }
  wake_.notify_all();
}

void Uploader::KeepHandedOver() {
  std::deque<std::string> batches;
  {
    std::lock_guard lock(mutex_);
    // Swapping the queue out keeps the lock short: Enqueue need not wait for the disk.
    batches.swap(handedOver_);
    handedOverBytes_ = 0;
  }
  if (batches.empty()) return;
  engine::Files::MakeDirs(folder_);
  for (const std::string& lines : batches) {
    // Cut at line ends so that no batch passes what the server takes.
    std::size_t start = 0;
    while (start < lines.size()) {
      std::size_t end = start;
      while (end < lines.size()) {
        const std::size_t nl = lines.find('\n', end);
        const std::size_t next = nl == std::string::npos ? lines.size() : nl + 1;
        // A line is never split, so one longer than batchBytes forms a batch alone. With
        // batchBytes 10 and lines of 6 bytes, the second would reach 12 and starts the next batch.
        if (end > start && next - start > limits_.batchBytes) break;
        end = next;
      }
      const std::string part = lines.substr(start, end - start);
      // Moved on before the write, so that the continue after a failed write goes to the next part
      // instead of repeating this one.
      start = end;
      char name[96];
      std::snprintf(name, sizeof(name), "%012llu-%s-%llu.jsonl", next_, device_.c_str(), next_);
      ++next_;
      // Written under a name SplitName rejects and then renamed, so a file cut short by a crash is
      // not loaded as a batch.
      const fs::path file = fs::path(folder_) / name, temp = fs::path(folder_) / (std::string(name) + ".tmp");
      {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << part;
        if (!out.flush()) {
          engine::Log::Warning("Analytics: cannot keep a batch in " + folder_ + "; its events are lost");
          std::lock_guard lock(mutex_);
          ++counters_.droppedBatches;
          counters_.droppedEvents += CountLines(part);
          continue;
        }
      }
      std::error_code ec;
      fs::rename(temp, file, ec);
      std::lock_guard lock(mutex_);
      outbox_.push_back(Pending{name, part.size(), CountLines(part)});
      outboxBytes_ += part.size();
    }
  }
  DropOldestPastBound();
}

// Takes batches off the front until the rest fit, keeping at least one. Files are deleted outside
// the lock, and one warning sums up the whole pass.
void Uploader::DropOldestPastBound() {
  std::size_t batches = 0, events = 0;
  for (;;) {
    Pending oldest;
    {
      std::lock_guard lock(mutex_);
      if (outboxBytes_ <= limits_.outboxBytes || outbox_.size() <= 1) break;
      oldest = outbox_.front();
      outbox_.pop_front();
      outboxBytes_ -= oldest.bytes;
      ++counters_.droppedBatches;
      counters_.droppedEvents += oldest.events;
    }
    std::error_code ec;
    fs::remove(fs::path(folder_) / oldest.name, ec);
    ++batches;
    events += oldest.events;
  }
  if (batches > 0)
    engine::Log::Warning("Analytics: more than " + std::to_string(limits_.outboxBytes) + " bytes wait to be sent; dropped the " +
                         std::to_string(batches) + " oldest batches (" + std::to_string(events) + " events)");
}

long Uploader::Send(const std::string& batchId, const std::string& lines) {
  detail::BatchPost post;
  post.url = target_.baseUrl + "/analytics/batch?ProjectId=" + std::to_string(target_.projectId) +
             "&BatchId=" + Encode(batchId);
  post.signature = target_.signature;
  // Only a pointer is passed: the lines must live until PostBatch returns.
  post.body = &lines;
  post.timeoutSeconds = limits_.timeoutSeconds;
  // Takes the lock itself, so Send is called with mutex_ released.
  post.cancelled = [this] {
    std::lock_guard lock(mutex_);
    return stop_;
  };
  return detail::PostBatch(post);
}

int Uploader::Step() {
  KeepHandedOver();
  int sent = 0;
  for (;;) {
    Pending next;
    {
      std::lock_guard lock(mutex_);
      if (outbox_.empty() || stop_ || clock_() < notBefore_) break;
      next = outbox_.front();
      ++counters_.attempts;
    }
    unsigned long long seq = 0;
    std::string id;
    // The id comes from the file name, so a retry, even after a restart, carries the same one.
    SplitName(next.name, seq, id);
    const fs::path file = fs::path(folder_) / next.name;
    const long status = Send(id, ReadFile(file));
    std::lock_guard lock(mutex_);
    // A batch refused as malformed, unsigned or too large would be refused again: it goes, so
    // that it does not hold back every batch behind it.
    if (status == 200 || status == 400 || status == 403 || status == 413) {
      if (status == 200) ++counters_.sent, ++sent;
      else {
        ++counters_.refused;
        engine::Log::Warning("Analytics: the server refused a batch (" + std::to_string(status) + "); it is dropped");
      }
      std::error_code ec;
      fs::remove(file, ec);
      // The queue was unlocked during the transfer, so the front is checked by name before it is
      // removed.
      if (!outbox_.empty() && outbox_.front().name == next.name) {
        outboxBytes_ -= outbox_.front().bytes;
        outbox_.pop_front();
      }
      backoff_ = 0;
      continue;
    }
    ++counters_.failures;
    // The pause doubles up to the maximum: with 5 and 60 it runs 5, 10, 20, 40, 60. Any accepted
    // or refused batch sets it back to 0.
    backoff_ = backoff_ == 0 ? limits_.firstBackoffSeconds : std::min(backoff_ * 2, limits_.maxBackoffSeconds);
    notBefore_ = clock_() + backoff_;
    break;
  }
  return sent;
}

void Uploader::StartThread() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      // Tested under the lock that wait_for releases, so a batch enqueued between test and wait
      // still wakes the thread.
      const bool work = !handedOver_.empty() || (!outbox_.empty() && clock_() >= notBefore_);
      if (!work) {
        // With files waiting, sleeps until the pause ends: 30 seconds if notBefore_ is 130 and the
        // clock reads 100.
        const double wait = outbox_.empty() ? 3600.0 : std::max(0.01, notBefore_ - clock_());
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
        continue;
      }
      lock.unlock();
      Step();
      lock.lock();
    }
  });
}

// Setting stop_ also cancels a running transfer through Send's callback; its file stays in the
// outbox. The lock must be released before the join, as the thread needs it to finish.
void Uploader::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

Uploader::Counters Uploader::counters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

std::size_t Uploader::waitingBytes() const {
  std::lock_guard lock(mutex_);
  return outboxBytes_ + handedOverBytes_;
}

}  // namespace analytics
