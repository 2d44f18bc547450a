// The sound targets' shared body: an input is a sound file in the resources, loaded as a clip.
#pragma once

#include "FuzzSupport.h"
#include "sound/AudioClip.h"

namespace fuzz {

inline int LoadSoundFile(const uint8_t* data, size_t size, const char* extension) {
  static const bool quiet = [] {
    engine::Log::EnableConsole(false);
    engine::Log::StartCapture();
    return true;
  }();
  (void)quiet;
  const std::string file = Scratch::Get().Write(std::string("input") + extension, Bytes(data, size));
  sound::AudioClipPtr clip = sound::AudioClip::LoadFile(file);
  if (clip && (clip->channels() < 1 || clip->channels() > sound::AudioClip::kMaxChannels ||
               clip->frequency() < 1 || clip->frequency() > sound::AudioClip::kMaxFrequency ||
               clip->frames() < 1 || clip->length() > sound::AudioClip::kMaxSeconds))
    Scratch::Fail("a decoded clip breaks the limits");
  engine::Log::ClearCaptured();
  return 0;
}

}  // namespace fuzz
