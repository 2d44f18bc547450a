// Pictures in memory (RGBA8, rows top to bottom) and textures made from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
};

// A picture the renderer can draw. The GL backend uploads it on first use and again
// whenever `version` changes (a font atlas grows, a video frame arrives).
class Texture {
 public:
  explicit Texture(Image img, std::string name = {}) : image_(std::move(img)), name_(std::move(name)) {}
  const Image& image() const { return image_; }
  Image& mutableImage() {
    ++version_;
    released_ = false;  // what the caller writes is the picture from now on
    return image_;
  }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  unsigned version() const { return version_; }
  const std::string& name() const { return name_; }
  // A picture nobody changes (one read from a file) need not be kept twice: once the GL backend
  // has uploaded it, its pixels here are freed (size and name stay), and they come back from
  // the GPU when that backend goes away. image().rgba is then empty.
  void setKeepsPixelsOnGpuOnly(bool on) { gpuOnly_ = on; }
  bool keepsPixelsOnGpuOnly() const { return gpuOnly_; }
  bool pixelsReleased() const { return released_; }
  void releasePixels() {
    std::vector<std::uint8_t>().swap(image_.rgba);
    released_ = true;
  }
  void restorePixels(std::vector<std::uint8_t> rgba) {
    image_.rgba = std::move(rgba);
    released_ = false;
  }
  // Backend data (a GL texture name); owned by the backend.
  unsigned gpuId = 0;
  unsigned gpuVersion = ~0u;
  int gpuWidth = 0, gpuHeight = 0;  // the size last uploaded: a new picture of that size is written in place

 private:
  Image image_;
  std::string name_;
  unsigned version_ = 0;
  bool gpuOnly_ = false, released_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace render
