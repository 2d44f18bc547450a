#include "web/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "Transfer.h"
#include "TransferWorker.h"

namespace web {

struct WebSystem::Impl {
  std::unique_ptr<TransferWorker> worker;  // started with the first transfer
  // The frame's requests still waiting for their end, in the order they started.
  std::vector<std::pair<std::uint64_t, Transfer*>> active;
  std::uint64_t nextId = 1;

  Transfer* Take(std::uint64_t id) {
    auto it = std::find_if(active.begin(), active.end(), [id](const auto& a) { return a.first == id; });
    if (it == active.end()) return nullptr;
    Transfer* t = it->second;
    active.erase(it);
    return t;
  }
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebSystem::~WebSystem() {
  // Finishing a transfer takes it off the list.
  std::vector<std::pair<std::uint64_t, Transfer*>> running = impl_->active;
  for (auto& [id, t] : running) t->Finish(Result::ConnectionError, "cancelled: the world ended");
  // Joins the thread: the world's partial files are gone before the world is.
  impl_->worker.reset();
}

void WebSystem::PreUpdate() {
  if (!impl_->worker) return;
  for (auto& [id, outcome] : impl_->worker->TakeEnded())
    if (Transfer* t = impl_->Take(id)) t->Deliver(std::move(outcome));
}

void WebSystem::WaitForActivity(int milliseconds) {
  if (impl_->active.empty() || !impl_->worker) return;
  impl_->worker->WaitForEnded(milliseconds);
}

std::size_t WebSystem::activeCount() const { return impl_->active.size(); }

bool WebSystem::Add(Transfer* t) {
  if (!impl_->worker) impl_->worker = std::make_unique<TransferWorker>();
  if (!impl_->worker->ok()) return false;
  const std::uint64_t id = impl_->nextId++;
  impl_->worker->Add(id, t->TakeJob());
  impl_->active.emplace_back(id, t);
  return true;
}

void WebSystem::Remove(Transfer* t) {
  auto it = std::find_if(impl_->active.begin(), impl_->active.end(), [t](const auto& a) { return a.second == t; });
  if (it == impl_->active.end()) return;
  impl_->worker->Cancel(it->first);
  impl_->active.erase(it);
}

}  // namespace web
