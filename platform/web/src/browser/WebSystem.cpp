// The browser's transfers run on its own event loop; the frame only checks their bounds.
#include "web/WebSystem.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "FetchTransfer.h"

namespace web {

struct WebSystem::Impl {
  std::vector<Transfer*> active;
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {}

WebSystem::~WebSystem() {
  std::vector<Transfer*> running = impl_->active;
  for (Transfer* t : running) t->Finish(Result::ConnectionError, "cancelled: the world ended");
}

void WebSystem::PreUpdate() {
  if (impl_->active.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  std::vector<Transfer*> running = impl_->active;  // a check may end one
  for (Transfer* t : running) t->Check(now);
}

// The page's main thread must never block; the replies come between frames.
void WebSystem::WaitForActivity(int) {}

std::size_t WebSystem::activeCount() const { return impl_->active.size(); }

bool WebSystem::Add(Transfer* t) {
  impl_->active.push_back(t);
  return true;
}

void WebSystem::Remove(Transfer* t) {
  auto it = std::find(impl_->active.begin(), impl_->active.end(), t);
  if (it != impl_->active.end()) impl_->active.erase(it);
}

}  // namespace web
