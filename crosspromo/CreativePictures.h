// The pictures of cached creatives, decoded on a worker thread (never on the frame thread),
// scaled to the box their view draws them in, and kept while their file is unchanged: a
// show of a picture decoded before takes the same texture again.
//
// Get answers at once. A picture whose decode has not finished is an empty (one clear
// pixel) texture that takes its pixels at a later Poll, so a view filled with it shows the
// picture a few frames later instead of stopping the frame. A file that did not decode is
// remembered as such until it changes, and logged once, from Poll (on the frame thread).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "render/Image.h"
#include "render/ImageScale.h"

namespace TolvarInteractive::TolvarAds {

class CreativePictures {
 public:
  // Decoded pixels kept beyond this are dropped, least recently used first, once no view
  // holds their texture.
  static constexpr std::size_t kKeptBytes = 96u << 20;

  CreativePictures();
  ~CreativePictures();  // waits for a decode under way; queued ones are dropped
  CreativePictures(const CreativePictures&) = delete;
  CreativePictures& operator=(const CreativePictures&) = delete;

  // The picture of the file at `path` drawn in `box`; nothing when there is no such file
  // or it is known not to decode. Looks only at the file's size, time and identity.
  render::TexturePtr Get(const std::string& path, render::PixelSize box);
  // Starts the decode now, so that a later Get finds it done.
  void Prepare(const std::string& path, render::PixelSize box) { Get(path, box); }
  // On the frame thread: gives finished decodes to their textures and logs failures.
  void Poll();

  // For tests and benchmarks.
  std::size_t pending() const;      // decodes queued or under way
  std::uint64_t decodes() const;    // decodes started on the worker
  void WaitIdle();                  // returns once nothing is pending (then polls)
  void Hold(bool held);             // a held worker starts no decode

 private:
  // What tells one version of a file from another.
  struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
  };
  using Key = std::tuple<std::string, int, int>;  // path, box width, box height
  struct Entry {
    FileStamp stamp;
    render::TexturePtr texture;
    bool done = false, failed = false;
    std::uint64_t lastUse = 0;
  };
  struct Job {
    Key key;
    FileStamp stamp;
  };
  struct Result {
    Key key;
    FileStamp stamp;
    std::optional<render::Image> image;
    std::string why;
  };

  static std::optional<FileStamp> Stamp(const std::string& path);
  void Loop();
  void Trim();

  std::map<Key, Entry> entries_;  // frame thread only
  std::uint64_t uses_ = 0;

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  std::vector<Result> finished_;
  std::size_t busy_ = 0;
  std::uint64_t decodes_ = 0;
  bool stopping_ = false, held_ = false;
  std::thread worker_;
};

}  // namespace TolvarInteractive::TolvarAds
