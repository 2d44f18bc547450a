/*
 * Turns sound files into shared, immutable clips and maps them to and from JSON fields. Load looks
 * in the cache first, then finds the resource and hands it to Decode, which reads the bytes,
 * decodes them and builds the clip; LoadFile goes through Decode without the cache, and
 * FromSamples skips both. The resource path stored in a clip decides whether a field can be
 * written back. The cache is plain static state without a lock.
 */
#include "sound/AudioClip.h"

#include <filesystem>
#include <map>

#include "Decode.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"

namespace sound {
namespace {

// Misses are kept too, so a missing clip is reported once, not on every request.
std::map<std::string, AudioClipPtr, std::less<>>& ClipCache() {
  static std::map<std::string, AudioClipPtr, std::less<>> c;
  return c;
}
ENGINE_ON_PROCESS_RESET([] { ClipCache().clear(); });

// Both kinds of failure log their reason and give nullptr. `path` is stored as passed, so an empty
// one marks a clip from outside the resources.
AudioClipPtr Decode(const std::string& file, std::string name, std::string path) {
  std::string why;
  auto bytes = engine::Files::ReadAll(file, engine::Files::kMediaFileLimit, &why);
  if (!bytes) {
    engine::Log::Error("Audio clip '" + file + "' couldn't be read: " + why);
    return nullptr;
  }
  std::string error;
  auto pcm = DecodeAudio(*bytes, error);
  if (!pcm) {
    engine::Log::Error("Audio clip '" + file + "' couldn't be decoded: " + error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(path), std::move(pcm->samples), pcm->channels,
                                     pcm->frequency);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      path_(std::move(path)),
      samples_(std::move(samples)),
      channels_(channels > 0 ? channels : 1),
      frequency_(frequency > 0 ? frequency : 44100) {
  // Drops an incomplete last frame: 5 stereo samples become 4, which is 2 frames. This must come
  // before the length, which is computed from frames().
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
  length_ = static_cast<float>(static_cast<double>(frames()) / frequency_);
}

AudioClipPtr AudioClip::Load(const std::string& path) {
  auto& cache = ClipCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  AudioClipPtr clip;
  if (auto file = engine::Resources::Find(path, {".wav", ".ogg"})) {
    // The resource path has no extension, so its last part is already the name; LoadFile gets a
    // real file name and needs stem().
    clip = Decode(*file, std::filesystem::path(path).filename().string(), path);
  } else {
    engine::Log::Warning("Audio clip '" + path + "' was not found");
  }
  // A clip that failed to decode is stored as null too, so a repaired file is not picked up until
  // the cache is cleared.
  cache.emplace(path, clip);
  return clip;
}

AudioClipPtr AudioClip::LoadFile(const std::string& file) {
  return Decode(file, std::filesystem::path(file).stem().string(), "");
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), "", std::move(samples), channels, frequency);
}

void AudioClip::ClearCache() { ClipCache().clear(); }

}  // namespace sound

namespace engine {

bool FieldIO<sound::AudioClipPtr>::Read(const Json& j, sound::AudioClipPtr& v, ReadContext& c) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  // Checked before get<std::string>(), which throws on another JSON type.
  if (!j.is_string()) return c.Error("expected a resource path"), false;
  auto clip = sound::AudioClip::Load(j.get<std::string>());
  if (!clip) return c.Error("no audio clip at '" + j.get<std::string>() + "'"), false;
  v = std::move(clip);
  return true;
}

OrderedJson FieldIO<sound::AudioClipPtr>::Write(const sound::AudioClipPtr& v, WriteContext&) {
  // A clip without a resource path cannot be named in JSON, so it is written as null.
  if (!v || v->path().empty()) return nullptr;
  return v->path();
}

}  // namespace engine
