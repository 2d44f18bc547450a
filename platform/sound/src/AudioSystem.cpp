/*
 * Plays the sources' sounds through one device, handing out voice numbers and keeping the time
 * itself: a sound ends when its summed frame time reaches the clip's length, not when the device
 * reports it. Sources start voices and get tracked. Unless paused, each Advance moves the tracked
 * ones on and releases finished voices; it then resends changed volumes and drops idle sources.
 * AudioListener is the front for the pause and volume that apply to all sources.
 */
#include "sound/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "AudioDevice.h"
#include "engine/Log.h"
#include "sound/AudioSource.h"

namespace sound {

AudioSystem::AudioSystem() {
  auto* world = engine::World::Current();
  if (world && !world->headless()) {
    std::string error;
    device_ = OpenMixerDevice(error);
    if (!device_) engine::Log::Warning("Audio device couldn't be opened (" + error + "); playing silently");
  }
  // device_ is never null after this, so the other methods use it unchecked. A headless or absent
  // world gets silence with no warning.
  if (!device_) device_ = std::make_unique<SilentDevice>();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return engine::World::Get().GetOrAddSystem<AudioSystem>(); }

bool AudioSystem::hasDevice() const { return device_->real(); }

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& ref : active_)
    if (AudioSource* s = ref.get()) ApplyPause(*s);
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto& ref : active_)
    if (AudioSource* s = ref.get()) RefreshVolumes(*s);
}

void AudioSystem::PreUpdate() {
  if (auto* world = engine::World::Current()) Advance(world->unscaledDeltaTime());
}

void AudioSystem::Advance(double seconds) {
  // A NaN, infinite or negative step counts as 0; volumes are still refreshed.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  for (auto& ref : active_) {
    AudioSource* s = ref.get();
    if (!s) continue;
    if (!paused_) {
      if (s->state_ == PlayState::Playing) {
        s->position_ += seconds;
        const double length = s->clip_ ? s->clip_->length() : 0.0;
        if (s->position_ >= length) {
          if (s->loop_ && length > 0) {
            // A 2 s clip at 1.9 s given a 0.3 s step reaches 2.2 and wraps to 0.2.
            s->position_ = std::fmod(s->position_, length);
            // Looping was switched on while the clip played once: from now the device loops it.
            if (!s->voiceLoops_) StartOwnVoice(*s);
          } else {
            // Also halts a voice the device is still looping after loop_ was switched off.
            StopOwnVoice(*s);
          }
        }
      }
      auto& shots = s->oneShots_;
      for (auto it = shots.begin(); it != shots.end();) {
        if (!it->paused) it->position += seconds;
        if (it->position >= it->clip->length()) {
          ReleaseVoice(it->voice);
          it = shots.erase(it);
        } else {
          ++it;
        }
      }
    }
    // Runs even while paused, and picks up mixer group gains that changed without a call to the
    // source.
    RefreshVolumes(*s);
  }
  // Channels with nothing left to play drop out of the list until they play again.
  std::erase_if(active_, [](const engine::Ref<AudioSource>& ref) {
    AudioSource* s = ref.get();
    if (!s) return true;
    if (s->state_ != PlayState::Stopped || !s->oneShots_.empty()) return false;
    // Without this reset Track would skip the source the next time it plays.
    s->tracked_ = false;
    return true;
  });
}

int AudioSystem::activeChannelCount() const {
  int n = 0;
  for (const auto& ref : active_)
    if (AudioSource* s = ref.get())
      if (s->state_ != PlayState::Stopped || !s->oneShots_.empty()) ++n;
  return n;
}

void AudioSystem::Track(AudioSource& s) {
  // A second entry would advance the source twice per step.
  if (s.tracked_) return;
  s.tracked_ = true;
  active_.emplace_back(&s);
}

void AudioSystem::StartOwnVoice(AudioSource& s) {
  if (s.voice_ < 0) s.voice_ = AllocateVoice();
  else device_->Halt(s.voice_);
  s.voiceLoops_ = s.loop_;
  s.sentVolume_ = s.effectiveVolume();
  device_->Start(s.voice_, s.clip_, s.loop_, s.sentVolume_, paused_ || s.state_ == PlayState::Paused);
}

void AudioSystem::StopOwnVoice(AudioSource& s) {
  ReleaseVoice(s.voice_);
  s.state_ = PlayState::Stopped;
  s.position_ = 0;
}

// Leaves the state and the one-shot entries to the caller. ReleaseVoice sets each number to -1, so
// a repeated call does nothing.
void AudioSystem::StopVoices(AudioSource& s) {
  ReleaseVoice(s.voice_);
  for (auto& o : s.oneShots_) ReleaseVoice(o.voice);
}

void AudioSystem::ApplyPause(AudioSource& s) {
  // Either pause is enough: after UnPause a source stays silent while the whole system is paused.
  if (s.voice_ >= 0) device_->SetPaused(s.voice_, paused_ || s.state_ == PlayState::Paused);
  for (auto& o : s.oneShots_)
    if (o.voice >= 0) device_->SetPaused(o.voice, paused_ || o.paused);
}

void AudioSystem::StartOneShotVoice(AudioSource& s) {
  auto& o = s.oneShots_.back();
  o.voice = AllocateVoice();
  o.sentVolume = s.effectiveVolume() * o.volumeScale;
  device_->Start(o.voice, o.clip, false, o.sentVolume, paused_);
}

void AudioSystem::RefreshVolumes(AudioSource& s) {
  const float v = s.effectiveVolume();
  if (s.voice_ >= 0 && v != s.sentVolume_) {
    s.sentVolume_ = v;
    device_->SetVolume(s.voice_, v);
  }
  for (auto& o : s.oneShots_) {
    const float ov = std::min(1.0f, v * o.volumeScale);
    if (o.voice >= 0 && ov != o.sentVolume) {
      o.sentVolume = ov;
      device_->SetVolume(o.voice, ov);
    }
  }
}

int AudioSystem::AllocateVoice() {
  if (!freeVoices_.empty()) {
    int v = freeVoices_.back();
    freeVoices_.pop_back();
    return v;
  }
  return voiceCount_++;
}

void AudioSystem::ReleaseVoice(int& voice) {
  if (voice < 0) return;
  device_->Halt(voice);
  freeVoices_.push_back(voice);
  // Written through the reference so that a second release can't put the number in freeVoices_
  // twice and give two sounds one voice.
  voice = -1;
}

// ---- listener ------------------------------------------------------------------------

bool AudioListener::pause() {
  // Reading never creates the system: without one the answer is not paused.
  auto* w = engine::World::Current();
  auto* s = w ? w->GetSystem<AudioSystem>() : nullptr;
  return s && s->paused();
}

void AudioListener::SetPause(bool paused) {
  if (auto* w = engine::World::Current()) w->GetOrAddSystem<AudioSystem>().SetPaused(paused);
}

float AudioListener::volume() {
  auto* w = engine::World::Current();
  auto* s = w ? w->GetSystem<AudioSystem>() : nullptr;
  return s ? s->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (auto* w = engine::World::Current()) w->GetOrAddSystem<AudioSystem>().SetVolume(volume);
}

}  // namespace sound
