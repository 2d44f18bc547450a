/*
 * Drives the running transfers over one curl multi handle and lists them by raw pointer, without
 * owning them. Add and Remove keep list and handle in step. PreUpdate moves the data, then gives
 * each finished transfer its result, and the transfer calls back into Remove, and into Add for a
 * redirect.
 */
#include "web/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "Transfer.h"

namespace web {

struct WebSystem::Impl {
  CURLM* multi = nullptr;
  std::vector<Transfer*> active;
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
}

WebSystem::~WebSystem() {
  // Finishing a transfer takes it off the list.
  std::vector<Transfer*> running = impl_->active;
  // The loop walks a copy because each Finish erases its transfer from active.
  for (Transfer* t : running) t->Finish(Result::ConnectionError, "cancelled: the world ended");
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void WebSystem::PreUpdate() {
  if (impl_->active.empty() || !impl_->multi) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  // Collected first: a finished transfer leaves the multi handle, a redirected one rejoins it.
  std::vector<std::pair<Transfer*, CURLcode>> done;
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &owner);
    // The result is copied out because curl's message does not outlive removal of its easy handle.
    if (owner) done.emplace_back(static_cast<Transfer*>(owner), m->data.result);
  }
  for (auto& [t, code] : done) t->OnDone(code);
}

void WebSystem::WaitForActivity(int milliseconds) {
  if (impl_->active.empty() || !impl_->multi) return;
  curl_multi_poll(impl_->multi, nullptr, 0, milliseconds, nullptr);
}

std::size_t WebSystem::activeCount() const { return impl_->active.size(); }

bool WebSystem::Add(Transfer* t) {
  if (!impl_->multi || curl_multi_add_handle(impl_->multi, t->easy()) != CURLM_OK) return false;
  impl_->active.push_back(t);
  return true;
}

void WebSystem::Remove(Transfer* t) {
  auto it = std::find(impl_->active.begin(), impl_->active.end(), t);
  // A second Remove does nothing; this happens when a redirect fails after leaving the handle and
  // Finish removes it again.
  if (it == impl_->active.end()) return;
  impl_->active.erase(it);
  curl_multi_remove_handle(impl_->multi, t->easy());
}

}  // namespace web
