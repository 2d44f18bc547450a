/*
 * Decodes one video on a background thread and hands its pictures to the frame thread through a
 * queue guarded by one mutex and one condition variable. Run() first publishes the outcome of
 * opening, then fills the queue while there is room and sleeps when it is full or the stream has
 * ended. TakeDue() takes what is due and recycles buffers through spare_, while Rewind() raises a
 * generation number so that a picture decoded across it is dropped. Workers no longer wanted wait
 * in a process-wide list until they are joined.
 */
#include "DecodeWorker.h"

#include <time.h>

#include <utility>


namespace video::detail {

// The thread starts inside the initializer list, so thread_ has to stay the last member declared:
// Run() uses the mutex, the flags and the queue at once.
DecodeWorker::DecodeWorker(std::string path, bool wantSound)
    : path_(std::move(path)), wantSound_(wantSound), thread_([this] { Run(); }) {}

DecodeWorker::~DecodeWorker() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void DecodeWorker::RequestStop() {
  {
    // The flag is atomic for FFmpeg's interrupt callback, yet it is set under the mutex so that a
    // thread between testing its wait condition and falling asleep cannot miss the wake-up.
    std::lock_guard lk(m_);
    stop_.store(true, std::memory_order_relaxed);
  }
  cv_.notify_all();
}

void DecodeWorker::RecordCpu() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
    cpuNanos_.store(std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec, std::memory_order_relaxed);
}

void DecodeWorker::Run() {
  MediaFile file(&stop_);
  std::string error;
  Opened opened;
  bool ok = file.Open(path_, error);
  if (ok) {
    // The first picture is part of being prepared: the picture shows it at once.
    MediaFile::Step step = file.Next(opened.first, error);
    if (step == MediaFile::Step::End) error = "no picture could be decoded";
    ok = step == MediaFile::Step::Picture;
  }
  if (ok) {
    opened.info = file.info();
    if (wantSound_ && opened.info.hasSound && !MediaFile::DecodeSound(path_, &stop_, opened.sound, opened.soundError))
      opened.sound = {};
  }
  RecordCpu();
  {
    std::lock_guard lk(m_);
    if (ok) {
      opened_ = std::move(opened);
      open_ = OpenState::Ready;
      decoded_.fetch_add(1, std::memory_order_relaxed);
    } else {
      open_ = OpenState::Failed;
      failed_ = true;
      error_ = error;
    }
  }
  cv_.notify_all();

  Picture picture;
  while (ok) {
    std::uint64_t generation;
    bool seek = false;
    {
      std::unique_lock lk(m_);
      // After the end the thread stays asleep but alive, since a rewind may still ask for the
      // pictures again.
      cv_.wait(lk, [&] {
        return stop_.load(std::memory_order_relaxed) || rewind_ || (!ended_ && queue_.size() < kQueuePictures);
      });
      if (stop_.load(std::memory_order_relaxed)) break;
      // The request is cleared and the generation read under one lock, so a Rewind() that arrives
      // later shows up in the comparison after decoding.
      seek = std::exchange(rewind_, false);
      generation = generation_;
      if (picture.rgba.empty() && !spare_.empty()) {
        picture.rgba = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (seek) {
      if (!file.Rewind(error)) {
        std::lock_guard lk(m_);
        failed_ = true;
        error_ = error;
        ok = false;
      }
      cv_.notify_all();
      continue;
    }
    const MediaFile::Step step = file.Next(picture, error);
    RecordCpu();
    {
      std::lock_guard lk(m_);
      if (generation != generation_) continue;  // a rewind came meanwhile: this picture is stale
      switch (step) {
        case MediaFile::Step::Picture:
          queue_.push_back(std::move(picture));
          picture = {};
          decoded_.fetch_add(1, std::memory_order_relaxed);
          break;
        case MediaFile::Step::End: ended_ = true; break;
        case MediaFile::Step::Error:
          failed_ = true;
          error_ = error;
          ok = false;
          break;
      }
    }
    cv_.notify_all();
  }
  RecordCpu();
  done_.store(true, std::memory_order_release);
}

DecodeWorker::OpenState DecodeWorker::openState(bool wait) {
  std::unique_lock lk(m_);
  if (wait) cv_.wait(lk, [&] { return open_ != OpenState::Pending; });
  return open_;
}

DecodeWorker::Opened DecodeWorker::TakeOpened() {
  std::lock_guard lk(m_);
  return std::move(opened_);
}

// Tells whether the queue can settle which picture belongs to t. With a rewind pending it cannot:
// the old pictures are gone and the new ones not there yet. A full queue counts even when all of
// it is due, because the worker cannot add a later picture until some are taken.
bool DecodeWorker::Decisive(double t) const {
  if (failed_ || ended_) return true;
  if (rewind_) return false;
  return (!queue_.empty() && queue_.back().time > t) || queue_.size() >= kQueuePictures;
}

size_t DecodeWorker::TakeDue(double t, Picture& out, bool wait, Status& status) {
  status = {};
  size_t got = 0;
  {
    std::unique_lock lk(m_, std::defer_lock);
    if (wait) {
      lk.lock();
    } else if (!lk.try_lock()) {
      // The frame thread never waits for the worker: the picture comes a frame later.
      status.busy = true;
      return 0;
    }
    for (;;) {
      if (wait) cv_.wait(lk, [&] { return Decisive(t); });
      // With pictures at 0.00, 0.04 and 0.08 and t = 0.05, the first is taken and then replaced by
      // the second, its buffer going to spare_; the third stays queued and the result is 2.
      while (!queue_.empty() && queue_.front().time <= t) {
        if (!out.rgba.empty()) spare_.push_back(std::move(out.rgba));
        out = std::move(queue_.front());
        queue_.pop_front();
        ++got;
      }
      // A queue full of due pictures was emptied: in lockstep, wait for what comes next.
      if (!wait || failed_ || ended_ || !queue_.empty()) break;
      cv_.notify_all();
    }
    status.failed = failed_;
    status.finished = ended_ && queue_.empty();
    if (failed_) status.error = error_;
  }
  if (got) cv_.notify_all();
  return got;
}

bool DecodeWorker::finished() {
  std::lock_guard lk(m_);
  return ended_ && queue_.empty();
}

bool DecodeWorker::failed() {
  std::lock_guard lk(m_);
  return failed_;
}

std::string DecodeWorker::failure() {
  std::lock_guard lk(m_);
  return error_;
}

void DecodeWorker::Rewind() {
  {
    std::lock_guard lk(m_);
    // After a failure the decoding loop has ended, so nothing would serve the request.
    if (failed_) return;
    for (Picture& p : queue_) spare_.push_back(std::move(p.rgba));
    queue_.clear();
    ended_ = false;
    rewind_ = true;
    ++generation_;
  }
  cv_.notify_all();
}

namespace {
// Defined in this order so that the joiner, made last, is destroyed first.
std::mutex retiredMutex;
std::vector<std::unique_ptr<DecodeWorker>> retired;
std::mutex& RetiredMutex() { return retiredMutex; }
std::vector<std::unique_ptr<DecodeWorker>>& Retired() { return retired; }
// The process's end joins whatever is left (the world's end normally did already).
struct RetiredJoiner {
  ~RetiredJoiner() { JoinRetired(true); }
} joinAtExit;
}  // namespace

void Retire(std::unique_ptr<DecodeWorker> worker) {
  if (!worker) return;
  worker->RequestStop();
  {
    std::lock_guard lk(RetiredMutex());
    Retired().push_back(std::move(worker));
  }
  JoinRetired(false);
}

void JoinRetired(bool wait) {
  // Destroying a worker joins its thread, which can last as long as a decode when wait is set;
  // collecting them here keeps the mutex free meanwhile.
  std::vector<std::unique_ptr<DecodeWorker>> ending;
  {
    std::lock_guard lk(RetiredMutex());
    auto& all = Retired();
    for (auto it = all.begin(); it != all.end();) {
      if (wait || (*it)->done()) {
        ending.push_back(std::move(*it));
        it = all.erase(it);
      } else {
        ++it;
      }
    }
  }
  ending.clear();  // joins, outside the lock
}

size_t RetiredCount() {
  std::lock_guard lk(RetiredMutex());
  return Retired().size();
}

}  // namespace video::detail
