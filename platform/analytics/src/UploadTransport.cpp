/*
 * One batch is posted with libcurl, blocking until a reply, a timeout or a cancel, and the outcome
 * comes back as one number. A callback gathers the reply body, because a 200 counts only when that
 * body begins with OK. A failed or cancelled transfer yields 0.
 */
#include "UploadTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace analytics::detail {

namespace {

size_t KeepReply(char* data, size_t size, size_t n, void* out) {
  auto* s = static_cast<std::string*>(out);
  // Keeps the first 4096 bytes but reports all as taken, since curl fails the transfer on a
  // smaller count. With 4000 held, 500 more add 96 and return 500.
  if (s->size() < 4096) s->append(data, std::min<size_t>(size * n, 4096 - s->size()));
  return size * n;
}

}  // namespace

std::string UploadUnavailableReason() { return {}; }

long PostBatch(const BatchPost& post) {
  static std::once_flag curlOnce;
  std::call_once(curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return 0;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("Signature: " + post.signature).c_str());
  headers = curl_slist_append(headers, "Content-Type: application/x-ndjson");
  // An empty value removes the header, so curl does not wait for a go-ahead before sending a large
  // body.
  headers = curl_slist_append(headers, "Expect:");
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_URL, post.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // curl does not copy the body; it must outlive the transfer.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post.body->data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post.body->size()));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, post.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // the signature goes to the address named, nowhere else
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepReply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  // Without this curl would not call the cancel check below.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &post);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                   +[](void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                     const auto* post = static_cast<const BatchPost*>(p);
                     return post->cancelled && post->cancelled() ? 1 : 0;
                   });
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (status == 200 && reply.rfind("OK", 0) != 0) status = 0;  // not our server's answer
  return status;
}

}  // namespace analytics::detail
