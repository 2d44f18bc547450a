/*
 * Runs transfers on a thread of its own. Add and Cancel leave commands under m_ and wake the poll;
 * each turn of Run takes the commands, lets curl move the transfers, settles those that are done
 * and sleeps again. Outcomes go back through ended_, under the same mutex, until TakeEnded
 * collects them. running_ and byHandle_ need no lock because only functions on the thread use
 * them, and both must hold the same jobs.
 */
#include "TransferWorker.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace web {
namespace {

// How long the thread sleeps with nothing to do; a new job or a cancel wakes it at once,
// and curl shortens the wait for its own timers.
constexpr int kIdlePollMs = 1000;

}  // namespace

TransferWorker::TransferWorker() {
  multi_ = curl_multi_init();
  // Without a multi handle no thread starts, and ok() reports it.
  if (multi_) thread_ = std::thread([this] { Run(); });
}

TransferWorker::~TransferWorker() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  // The wake cuts the poll short so that the join need not wait out its timeout. The multi handle
  // is freed only after the join, since Run still takes its handles off it on the way out.
  if (multi_) curl_multi_wakeup(multi_);
  if (thread_.joinable()) thread_.join();
  if (multi_) curl_multi_cleanup(multi_);
}

void TransferWorker::Add(std::uint64_t id, std::unique_ptr<CurlJob> job) {
  {
    std::lock_guard lock(m_);
    incoming_.emplace_back(id, std::move(job));
  }
  // curl_multi_wakeup may be called from another thread, and it also ends the next poll if none is
  // running, so a job added just before the thread sleeps is not left waiting.
  curl_multi_wakeup(multi_);
}

void TransferWorker::Cancel(std::uint64_t id) {
  {
    std::lock_guard lock(m_);
    cancelled_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

std::vector<TransferWorker::Ended> TransferWorker::TakeEnded() {
  std::lock_guard lock(m_);
  // Leaves ended_ empty, so each outcome is handed over once.
  return std::exchange(ended_, {});
}

void TransferWorker::WaitForEnded(int milliseconds) {
  std::unique_lock lock(m_);
  endedCv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !ended_.empty(); });
}

void TransferWorker::Report(std::uint64_t id, Outcome outcome) {
  {
    std::lock_guard lock(m_);
    ended_.emplace_back(id, std::move(outcome));
  }
  endedCv_.notify_all();
}

bool TransferWorker::TakeCommands() {
  std::vector<std::pair<std::uint64_t, std::unique_ptr<CurlJob>>> incoming;
  std::vector<std::uint64_t> cancelled;
  bool stop = false;
  {
    std::lock_guard lock(m_);
    // Swapping keeps the lock short: jobs begin and are dropped without holding up the frame.
    incoming.swap(incoming_);
    cancelled.swap(cancelled_);
    stop = stop_;
  }
  if (stop) return false;
  // A job cancelled before it began touches no file at all.
  const std::set<std::uint64_t> gone(cancelled.begin(), cancelled.end());
  for (auto& [id, job] : incoming)
    if (gone.count(id) == 0) Join(id, std::move(job));
  // Reaches jobs that joined in an earlier turn. An id that has already ended is not found, and
  // its outcome stays in ended_.
  for (std::uint64_t id : cancelled) Drop(id);
  return true;
}

void TransferWorker::Join(std::uint64_t id, std::unique_ptr<CurlJob> job) {
  if (std::optional<Outcome> ended = job->Begin()) return Report(id, std::move(*ended));
  if (curl_multi_add_handle(multi_, job->easy()) != CURLM_OK) {
    Outcome failed;
    failed.error = "could not start the transfer";
    job.reset();  // its partial file goes before the frame hears of the end
    return Report(id, std::move(failed));
  }
  // The handle is read here before the move below empties `job`.
  byHandle_[job->easy()] = id;
  running_[id] = std::move(job);
}

void TransferWorker::Drop(std::uint64_t id) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  // The handle leaves the multi handle while its job still exists; erasing from running_ destroys
  // the job.
  curl_multi_remove_handle(multi_, it->second->easy());
  byHandle_.erase(it->second->easy());
  running_.erase(it);
}

void TransferWorker::Run() {
  while (TakeCommands()) {
    int stillRunning = 0;
    if (!running_.empty()) curl_multi_perform(multi_, &stillRunning);
    // Collected first: a finished transfer leaves the multi handle, a redirected one rejoins it.
    std::vector<std::pair<CURL*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left))
      if (m->msg == CURLMSG_DONE) done.emplace_back(m->easy_handle, m->data.result);
    // Handle and result were copied out because curl's message does not outlive the handle's
    // removal.
    for (auto& [easy, code] : done) {
      auto owner = byHandle_.find(easy);
      if (owner == byHandle_.end()) continue;
      const std::uint64_t id = owner->second;
      CurlJob& job = *running_.at(id);
      curl_multi_remove_handle(multi_, easy);
      // No outcome means the job has another hop to make: the same handle is added again and both
      // map entries stay as they are.
      std::optional<Outcome> ended = job.OnDone(code);
      if (!ended && curl_multi_add_handle(multi_, easy) == CURLM_OK) continue;
      if (!ended) {
        ended.emplace();
        ended->error = "could not follow the redirect";
      }
      byHandle_.erase(owner);
      // Destroys the job before its outcome is reported.
      running_.erase(id);
      Report(id, std::move(*ended));
    }
    curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
  }
  for (auto& [id, job] : running_) curl_multi_remove_handle(multi_, job->easy());
  byHandle_.clear();
  running_.clear();
}

}  // namespace web
