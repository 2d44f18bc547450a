/*
 * Holds the output path behind a private Impl; Finish prints a line to stderr and tells its caller
 * false.
 */
#include "app/ReplayCommand.h"

#include <cstdio>

namespace app {

struct ReplayVideo::Impl {
  std::string path;
};

ReplayVideo::ReplayVideo(std::string path) : impl_(std::make_unique<Impl>()) { impl_->path = std::move(path); }
ReplayVideo::~ReplayVideo() = default;
void ReplayVideo::Frame() {}
bool ReplayVideo::Finish() {
  std::fprintf(stderr, "--video: not built yet\n");
  return false;
}

}  // namespace app
