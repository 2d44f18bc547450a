// Makes seed inputs the shipped assets do not hold as files of their own:
//   make_seeds ogg <out folder> <wav>...   each sound's first half second as Ogg Vorbis
//   make_seeds jpeg <out folder> <png>...  each picture as a JPEG
//   make_seeds video <out folder>           small clips of a few frames (with and without sound)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AdClip.h"
#include "sound/AudioClip.h"
#include "tests/sound/OggWriter.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

bool OggSeed(const std::filesystem::path& out, const std::string& wav) {
  sound::AudioClipPtr clip = sound::AudioClip::LoadFile(wav);
  if (!clip) return false;
  const size_t keep = std::min(clip->samples().size(), static_cast<size_t>(clip->frequency() / 2 * clip->channels()));
  std::vector<int16_t> start(clip->samples().begin(), clip->samples().begin() + static_cast<long>(keep));
  const std::string ogg = testing_support::EncodeOgg(start, clip->channels(), clip->frequency(), 0.0f);
  return !ogg.empty() && WriteFile(out / (std::filesystem::path(wav).stem().string() + ".ogg"), ogg);
}

bool JpegSeed(const std::filesystem::path& out, const std::string& png) {
  SDL_Surface* s = IMG_Load(png.c_str());
  if (!s) return false;
  const std::string to = (out / (std::filesystem::path(png).stem().string() + ".jpg")).string();
  const bool ok = IMG_SaveJPG(s, to.c_str(), 60) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Clips small enough to stay under the fuzzer's input size, yet with every part of a real one.
bool VideoSeeds(const std::filesystem::path& out) {
  struct Seed {
    const char* name;
    int width, height, fps;
    double seconds;
    bool sound;
  };
  const Seed seeds[] = {{"tiny-with-sound.mp4", 32, 32, 10, 0.3, true}, {"small-silent.mp4", 48, 32, 15, 0.4, false}};
  for (const Seed& s : seeds) {
    videogen::ClipPlan plan;
    plan.title = "";
    plan.width = s.width;
    plan.height = s.height;
    plan.fps = s.fps;
    plan.seconds = s.seconds;
    plan.sound = s.sound;
    std::string error;
    if (!videogen::WriteAdClip((out / s.name).string(), plan, error)) {
      std::fprintf(stderr, "make_seeds: %s: %s\n", s.name, error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds ogg|jpeg <out folder> <file>... | make_seeds video <out folder>\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  if (kind == "video") return VideoSeeds(out) ? 0 : 1;
  int failed = 0;
  for (int i = 3; i < argc; ++i) {
    const bool ok = kind == "ogg" ? OggSeed(out, argv[i]) : kind == "jpeg" ? JpegSeed(out, argv[i]) : false;
    if (!ok) {
      std::fprintf(stderr, "make_seeds: no %s seed from %s\n", kind.c_str(), argv[i]);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
