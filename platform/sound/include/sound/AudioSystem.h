// The audio system of a world: owns the output device and moves every channel on by the
// real frame time. It opens an SDL2_mixer device, or, for a headless world or when no
// device can be opened (a warning says so), a silent one that still keeps every channel's
// state: playing, paused, stopped, the position in the clip, one-shots ending after their
// clip's length, loops looping.
#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"

namespace sound {

class AudioSource;
class AudioDevice;

class AudioSystem : public engine::System {
 public:
  // Uses the current world to choose the device (headless: silent).
  AudioSystem();
  ~AudioSystem() override;

  // The current world's audio system (created on first use).
  static AudioSystem& Get();

  // True when sound reaches a real output device.
  bool hasDevice() const;

  // Global pause: every channel holds where it is (channels started meanwhile wait too).
  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  // Overall output gain, 0..1.
  float volume() const { return volume_; }
  void SetVolume(float volume);

  // Moves every channel on by `seconds` of real time (PreUpdate calls it with the frame's
  // unscaled time) and refreshes the volumes the device plays at.
  void Advance(double seconds);
  void PreUpdate() override;

  // Channels with something playing or paused (the own clip or one-shots).
  int activeChannelCount() const;

 private:
  friend class AudioSource;
  void Track(AudioSource& s);
  void StartOwnVoice(AudioSource& s);
  void StopOwnVoice(AudioSource& s);
  void StopVoices(AudioSource& s);
  void ApplyPause(AudioSource& s);
  // Starts the newest one-shot of `s`.
  void StartOneShotVoice(AudioSource& s);
  void RefreshVolumes(AudioSource& s);
  int AllocateVoice();
  void ReleaseVoice(int& voice);

  std::unique_ptr<AudioDevice> device_;
  std::vector<engine::Ref<AudioSource>> active_;
  std::vector<int> freeVoices_;
  int voiceCount_ = 0;
  bool paused_ = false;
  float volume_ = 1;
};

// The listener's switches, in the engine's usual static style, acting on the current
// world's audio system: "pause all" and the overall volume.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace sound
