/*
 * Decodes picture files on one worker thread and hands them to the frame thread as shared
 * textures. Get compares a file's stamp with its entry and queues a job on a miss; Loop reads,
 * decodes and scales it without the lock; Poll moves the pixels into the texture Get returned. The
 * mutex guards the queue, the results, the counters and the flags, while the entries belong to the
 * frame thread and are used without it. Textures therefore change only in Poll.
 */
#include "crosspromo/CreativePictures.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/SharedUtils.h"
#include "engine/Files.h"
#include "render/ImageCodec.h"

namespace TolvarInteractive::TolvarAds {

namespace {

// What a picture shows until its decode is done: one clear pixel, drawn as nothing.
render::Image Placeholder() {
  render::Image img;
  img.width = img.height = 1;
  img.rgba.assign(4, 0);
  return img;
}

std::size_t PixelBytes(const render::TexturePtr& t) { return t ? t->image().rgba.size() : 0; }

}  // namespace

CreativePictures::CreativePictures() = default;

CreativePictures::~CreativePictures() {
  {
    // Set under the lock, so the worker cannot test the flag, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(m_);
    stopping_ = true;
    queue_.clear();
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::optional<CreativePictures::FileStamp> CreativePictures::Stamp(const std::string& path) {
  struct stat st {};
  // A folder or other special file counts as no picture; stat follows a symbolic link to its
  // target.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

render::TexturePtr CreativePictures::Get(const std::string& path, render::PixelSize box) {
  const std::optional<FileStamp> stamp = Stamp(path);
  if (!stamp) return nullptr;
  Key key{path, box.width, box.height};
  auto it = entries_.find(key);
  // An entry still being decoded matches too, so repeated calls share its texture and queue no
  // second job.
  if (it != entries_.end() && it->second.stamp == *stamp) {
    it->second.lastUse = ++uses_;
    return it->second.failed ? nullptr : it->second.texture;
  }
  // New, or the file changed: a fresh texture, so a view still showing the old one keeps it.
  Entry& e = entries_[key];
  e = Entry{*stamp, std::make_shared<render::Texture>(Placeholder(), path), false, false, ++uses_};
  {
    std::lock_guard lock(m_);
    queue_.push_back({std::move(key), *stamp});
    // The first miss starts the worker. The new thread blocks on m_ in Loop until this block ends.
    if (!worker_.joinable()) worker_ = std::thread([this] { Loop(); });
  }
  cv_.notify_all();
  // Trim cannot erase the entry just made, because it is not done, so the reference `e` stays
  // valid.
  Trim();
  return e.texture;
}

void CreativePictures::Loop() {
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Counted before the lock is released, so WaitIdle never sees an empty queue and an idle
    // worker while this job is under way.
    ++busy_;
    ++decodes_;
    lock.unlock();
    Result r{job.key, job.stamp, std::nullopt, {}};
    const std::string& path = std::get<0>(job.key);
    if (auto bytes = engine::Files::ReadAll(path, engine::Files::kMediaFileLimit, &r.why)) {
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
      const render::PixelSize box{std::get<1>(job.key), std::get<2>(job.key)};
      r.image = render::DecodeImage(std::span(data, bytes->size()), path, &r.why, box);
      // Frees the file's bytes before scaling, so they do not add to the memory the two images
      // take.
      bytes.reset();
      if (r.image) {
        const render::PixelSize fit = render::FitToBox(r.image->width, r.image->height, box);
        r.image = render::ScaleImage(std::move(*r.image), fit);
      }
    } else {
      r.why = "Picture " + path + " cannot be read: " + r.why;
    }
    lock.lock();
    finished_.push_back(std::move(r));
    --busy_;
    cv_.notify_all();
  }
}

void CreativePictures::Poll() {
  std::vector<Result> done;
  {
    std::lock_guard lock(m_);
    done.swap(finished_);
  }
  for (Result& r : done) {
    auto it = entries_.find(r.key);
    // A file that changed while it was decoding has a newer decode queued.
    if (it == entries_.end() || !(it->second.stamp == r.stamp) || it->second.done) continue;
    Entry& e = it->second;
    e.done = true;
    if (r.image && !r.image->empty()) {
      // Filled in place: the views hold this same texture object, so they need no new call to Get.
      e.texture->mutableImage() = std::move(*r.image);
    } else {
      e.failed = true;
      Shared::SharedUtils::ShowWarning_VT(Shared::SharedUtils::Redact(r.why));
    }
  }
  if (!done.empty()) Trim();
}

void CreativePictures::Trim() {
  std::size_t total = 0;
  for (const auto& [key, e] : entries_) total += PixelBytes(e.texture);
  while (total > kKeptBytes) {
    // The least recently used picture that only this cache holds.
    auto victim = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.done && it->second.texture.use_count() == 1 &&
          (victim == entries_.end() || it->second.lastUse < victim->second.lastUse))
        victim = it;
    if (victim == entries_.end()) return;
    total -= PixelBytes(victim->second.texture);
    entries_.erase(victim);
  }
}

std::size_t CreativePictures::pending() const {
  std::lock_guard lock(m_);
  // Finished results count as pending until Poll collects them.
  return queue_.size() + busy_ + finished_.size();
}

std::uint64_t CreativePictures::decodes() const {
  std::lock_guard lock(m_);
  return decodes_;
}

void CreativePictures::WaitIdle() {
  {
    std::unique_lock lock(m_);
    // A held worker may never empty its queue, so waiting for that would not end; being held ends
    // the wait instead.
    cv_.wait(lock, [this] { return held_ || (queue_.empty() && busy_ == 0); });
  }
  Poll();
}

void CreativePictures::Hold(bool held) {
  {
    std::lock_guard lock(m_);
    held_ = held;
  }
  cv_.notify_all();
}

}  // namespace TolvarInteractive::TolvarAds
