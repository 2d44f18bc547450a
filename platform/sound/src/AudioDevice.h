// The output behind the audio system. Voices are small numbers handed out by the system;
// the device plays clips on them. The silent device keeps no state: the system itself
// tracks every channel, so behaviour is the same with or without sound.
#pragma once

#include <memory>

#include "sound/AudioClip.h"

namespace sound {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool real() const = 0;
  // Plays `clip` on `voice` from its start, looping or once; held at once when `paused`.
  virtual void Start(int voice, const AudioClipPtr& clip, bool loop, float volume, bool paused) = 0;
  virtual void Halt(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
};

class SilentDevice final : public AudioDevice {
 public:
  bool real() const override { return false; }
  void Start(int, const AudioClipPtr&, bool, float, bool) override {}
  void Halt(int) override {}
  void SetPaused(int, bool) override {}
  void SetVolume(int, float) override {}
};

// An SDL2_mixer device; nullptr (with the reason in `error`) when none can be opened.
std::unique_ptr<AudioDevice> OpenMixerDevice(std::string& error);

}  // namespace sound
