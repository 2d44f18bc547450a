/*
 * Holds what one sound source should be doing (clip, state, position, volume, one-shots) and asks
 * the world's AudioSystem to make it audible. Play and PlayOneShot create the system when the
 * world has none; the other calls use only one that already exists. Both sides write the same
 * fields: the system stores voice numbers here, moves the position forward and sets the state to
 * stopped when a clip ends.
 */
#include "sound/AudioSource.h"

#include <algorithm>

#include "engine/Registry.h"
#include "sound/AudioSystem.h"

namespace sound {
namespace {

// The system of the current world, if it has one yet (stopping needs no new device).
AudioSystem* ExistingSystem() {
  auto* w = engine::World::Current();
  return w ? w->GetSystem<AudioSystem>() : nullptr;
}
AudioSystem* SystemForPlay() {
  auto* w = engine::World::Current();
  return w ? &w->GetOrAddSystem<AudioSystem>() : nullptr;
}

}  // namespace

REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  if (voice_ < 0 && oneShots_.empty()) return;
  if (auto* sys = ExistingSystem()) sys->StopVoices(*this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the clip already in place changes nothing, so it plays on. Another clip ends the
  // source's own voice but leaves one-shots sounding.
  if (clip == clip_) return;
  if (state_ != PlayState::Stopped) {
    if (auto* sys = ExistingSystem()) sys->StopOwnVoice(*this);
    state_ = PlayState::Stopped;
    position_ = 0;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (auto* sys = ExistingSystem()) sys->RefreshVolumes(*this);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (auto* sys = ExistingSystem()) sys->RefreshVolumes(*this);
}

void AudioSource::SetOutput(AudioMixerPtr mixer, std::string group) {
  mixer_ = std::move(mixer);
  outputGroup_ = std::move(group);
  if (auto* sys = ExistingSystem()) sys->RefreshVolumes(*this);
}

void AudioSource::Play() {
  if (!clip_) return;
  AudioSystem* sys = SystemForPlay();
  if (!sys) return;
  state_ = PlayState::Playing;
  position_ = 0;
  // The state is set first because StartOwnVoice would start the voice paused if it were still
  // Paused.
  sys->StartOwnVoice(*this);
  sys->Track(*this);
}

void AudioSource::Stop() {
  if (auto* sys = ExistingSystem()) sys->StopVoices(*this);
  // Cleared only after StopVoices, which needs the entries to find their voice numbers.
  oneShots_.clear();
  state_ = PlayState::Stopped;
  position_ = 0;
}

void AudioSource::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
  for (auto& o : oneShots_) o.paused = true;
  if (auto* sys = ExistingSystem()) sys->ApplyPause(*this);
}

void AudioSource::UnPause() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
  for (auto& o : oneShots_) o.paused = false;
  if (auto* sys = ExistingSystem()) sys->ApplyPause(*this);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) return;
  AudioSystem* sys = SystemForPlay();
  if (!sys) return;
  oneShots_.push_back(OneShot{std::move(clip), std::max(0.0f, volumeScale)});
  // StartOneShotVoice takes the last entry, so the push has to come first.
  sys->StartOneShotVoice(*this);
  sys->Track(*this);
}

bool AudioSource::isPlaying() const {
  if (state_ == PlayState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return !o.paused; });
}

float AudioSource::GroupAndListenerGain() const {
  float gain = mixer_ ? mixer_->GroupGain(outputGroup_) : 1.0f;
  if (auto* sys = ExistingSystem()) gain *= sys->volume();
  return gain;
}

float AudioSource::effectiveVolume() const {
  if (mute_) return 0.0f;
  // With volume 0.5, group gain 0.8 and listener volume 0.5 this gives 0.2.
  return std::clamp(volume_ * GroupAndListenerGain(), 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace sound
