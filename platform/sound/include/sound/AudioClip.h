// Audio clips: decoded sound data loaded by resource path (WAV or Ogg Vorbis), cached per path.
//
//   sound::AudioClipPtr jump = sound::AudioClip::Load("Sounds/Jump");  // Resources/Sounds/Jump.wav
//
// Designer fields of type AudioClipPtr are written as the clip's resource path (or null).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldsFwd.h"

namespace sound {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // The most a decoded clip may be; larger files are refused before their samples are
  // allocated (a clip of these limits takes 115 MB).
  static constexpr int kMaxSeconds = 600;
  static constexpr int kMaxChannels = 2;
  static constexpr int kMaxFrequency = 48000;

  // The clip at a resource path, tried as ".wav" then ".ogg"; decoded once and kept until
  // the process state is reset. nullptr (and a log line) when missing or undecodable.
  static AudioClipPtr Load(const std::string& path);
  // Decodes a file outside the resources (not cached); nullptr and a log line on failure.
  static AudioClipPtr LoadFile(const std::string& file);
  // A clip made from interleaved 16-bit samples (generated sounds, tests).
  static AudioClipPtr FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency);
  // Forgets the cached clips (clips still referenced stay alive).
  static void ClearCache();

  // The file name without folder and extension ("Jump").
  const std::string& name() const { return name_; }
  // The resource path it was loaded from ("Sounds/Jump"); empty for other clips.
  const std::string& path() const { return path_; }
  // Seconds.
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one sample per channel each).
  int64_t frames() const { return channels_ ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  // Interleaved signed 16-bit samples.
  const std::vector<int16_t>& samples() const { return samples_; }

  AudioClip(std::string name, std::string path, std::vector<int16_t> samples, int channels, int frequency);

 private:
  std::string name_;
  std::string path_;
  std::vector<int16_t> samples_;
  int channels_ = 0;
  int frequency_ = 0;
  float length_ = 0;
};

}  // namespace sound

namespace engine {

template <>
struct FieldIO<sound::AudioClipPtr> {
  // A resource path string, or null for no clip. A path that finds no clip is an error
  // and leaves the field unchanged.
  static bool Read(const Json& j, sound::AudioClipPtr& v, ReadContext& c);
  static OrderedJson Write(const sound::AudioClipPtr& v, WriteContext&);
};

}  // namespace engine
