// An audio channel on a scene object: one clip of its own played from the start, paused,
// resumed or stopped, plus any number of overlapping one-shot sounds.
//
// Scene files (type "AudioSource"):
//   {"clip": "Sounds/MenuMusic", "volume": 0.8, "loop": true, "mute": false,
//    "playOnAwake": false, "mixer": "Audio/MainMixer", "outputGroup": "Music"}
//
// Playback runs in real time (the time scale does not slow it) and stops while the
// global pause (AudioListener) is on. The heard volume is volume x the gain of the
// output group (through its parents up to the mixer's master) x the listener volume.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Methods.h"
#include "sound/AudioClip.h"
#include "sound/AudioMixer.h"

namespace sound {

class AudioSystem;

enum class PlayState { Stopped, Playing, Paused };

class AudioSource : public engine::Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  ~AudioSource() override;

  // The channel's own clip. Changing it stops that clip (one-shots go on).
  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);
  // 0..1 (clamped).
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Whether the own clip starts again when it ends; may change while playing.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the clip whenever the component becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  // Routing: a mixer and one of its groups by name (empty: the master). No mixer: the
  // channel goes straight to the output.
  const AudioMixerPtr& mixer() const { return mixer_; }
  const std::string& outputGroup() const { return outputGroup_; }
  void SetOutput(AudioMixerPtr mixer, std::string group);

  // Plays the clip from its start (also when paused or already playing).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever is playing, at volume x volumeScale; the channel's own
  // clip is not changed. Ends on its own after the clip's length.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  // The own clip is playing (not paused, not stopped) or a one-shot is sounding.
  bool isPlaying() const;
  PlayState state() const { return state_; }
  // Seconds into the own clip; 0 when stopped.
  float time() const { return static_cast<float>(position_); }
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  // What the channel's own clip is heard at now: volume, mute, group gains and the listener.
  float effectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("loop", loop_);
    v("mute", mute_);
    v("playOnAwake", playOnAwake_);
    v("mixer", mixer_);
    v("outputGroup", outputGroup_);
  }
  static void VisitMethods(engine::MethodTable<AudioSource>& m) {
    m("Play", &AudioSource::Play);
    m("Stop", &AudioSource::Stop);
    m("Pause", &AudioSource::Pause);
    m("UnPause", &AudioSource::UnPause);
  }

 private:
  friend class AudioSystem;
  struct OneShot {
    AudioClipPtr clip;
    float volumeScale = 1;
    double position = 0;
    int voice = -1;
    float sentVolume = -1;
    bool paused = false;
  };
  float GroupAndListenerGain() const;

  AudioClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  AudioMixerPtr mixer_;
  std::string outputGroup_;

  PlayState state_ = PlayState::Stopped;
  double position_ = 0;
  int voice_ = -1;           // the device voice of the own clip, -1 when none
  bool voiceLoops_ = false;  // the voice was started looping
  float sentVolume_ = -1;    // last volume handed to the device
  std::vector<OneShot> oneShots_;
  bool tracked_ = false;     // listed among the system's active channels
};

}  // namespace sound
