#include "web/WebSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "DownloadFiles.h"
#include "Transfer.h"

namespace web {

struct WebSystem::Impl {
  CURLM* multi = nullptr;
  std::vector<Transfer*> active;                 // in the multi handle
  std::map<std::uint64_t, Transfer*> awaiting;   // by file id: downloads waiting for the file thread
  std::unique_ptr<DownloadFiles> files;          // started with the first download
};

WebSystem::WebSystem() : impl_(std::make_unique<Impl>()) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
}

WebSystem::~WebSystem() {
  // Finishing a transfer takes it off the lists.
  std::vector<Transfer*> running = impl_->active;
  for (const auto& [id, t] : impl_->awaiting) running.push_back(t);
  for (Transfer* t : running) t->Finish(Result::ConnectionError, "cancelled: the world ended");
  // Joins the file thread: the world's partial files are gone before the world is.
  impl_->files.reset();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void WebSystem::PreUpdate() {
  if (impl_->files) {
    for (const DownloadFiles::Report& report : impl_->files->TakeReports()) {
      auto it = impl_->awaiting.find(report.id);
      if (it == impl_->awaiting.end()) continue;
      Transfer* t = it->second;
      impl_->awaiting.erase(it);
      t->OnFileReport(report);
    }
  }
  if (impl_->active.empty() || !impl_->multi) return;
  if (impl_->files) {
    std::vector<Transfer*> running = impl_->active;  // a resumed reply may end at once
    for (Transfer* t : running) t->ResumeIfWritten();
  }
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  // Collected first: a finished transfer leaves the multi handle, a redirected one rejoins it.
  std::vector<std::pair<Transfer*, CURLcode>> done;
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &owner);
    if (owner) done.emplace_back(static_cast<Transfer*>(owner), m->data.result);
  }
  for (auto& [t, code] : done) t->OnDone(code);
}

void WebSystem::WaitForActivity(int milliseconds) {
  if ((impl_->active.empty() && impl_->awaiting.empty()) || !impl_->multi) return;
  // The file thread wakes the wait when it reports.
  curl_multi_poll(impl_->multi, nullptr, 0, milliseconds, nullptr);
}

std::size_t WebSystem::activeCount() const { return impl_->active.size() + impl_->awaiting.size(); }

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

DownloadFiles& WebSystem::Files() {
  if (!impl_->files) {
    CURLM* multi = impl_->multi;
    impl_->files = std::make_unique<DownloadFiles>([multi] {
      if (multi) curl_multi_wakeup(multi);
    });
  }
  return *impl_->files;
}

void WebSystem::Await(Transfer* t) { impl_->awaiting[t->fileId()] = t; }

void WebSystem::StopAwaiting(Transfer* t) { impl_->awaiting.erase(t->fileId()); }

}  // namespace web
