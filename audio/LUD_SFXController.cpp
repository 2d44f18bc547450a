/*
 * Plays music and effects on two audio sources and passes volumes to a mixer. Awake claims the
 * shared instance, which callers reach through Instance(). PlayMusicLoop switches clips at once,
 * while CrossFadeMusicLoop goes through StartFade to a two-part routine that swaps the clip
 * between its halves. The flag Initialized and the handle fade_ link these calls: one stops the
 * menu loop from restarting, the other lets a newer fade or a stop cancel the running one.
 */
#include "audio/LUD_SFXController.h"

#include <cmath>
#include <string>

#include "core/FirstInstance.h"
#include "core/SharedUtils.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "persistence/SaveData.h"

using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::ClaimFirstInstance;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Shared::SoundType;

engine::Ref<LUD_SFXController>& LUD_SFXController::Instance() {
  return TolvarInteractive::Shared::FirstInstanceOf<LUD_SFXController>();
}

void LUD_SFXController::Awake() {
  // A duplicate leaves here, so only the instance that won the claim is kept across scene loads.
  if (!ClaimFirstInstance(Instance(), *this)) return;
  engine::DontDestroyOnLoad(&gameObject());
}

sound::AudioSource* LUD_SFXController::Music(const char* operation) const {
  sound::AudioSource* s = BGAudioSource.get();
  if (!s) SharedUtils::ShowWarning_LUD(std::string(operation) + ": no music channel (BGAudioSource)");
  return s;
}

sound::AudioSource* LUD_SFXController::Effects(const char* operation) const {
  sound::AudioSource* s = SFXAudioSource.get();
  if (!s) SharedUtils::ShowWarning_LUD(std::string(operation) + ": no effects channel (SFXAudioSource)");
  return s;
}

void LUD_SFXController::Initialize() { LoadDefaultVolumes(); }

void LUD_SFXController::PlaySingleSFX(SoundType audioType) {
  sound::AudioSource* sfx = Effects("PlaySingleSFX");
  if (!sfx) return;
  switch (audioType) {
    case SoundType::GameSplash: sfx->SetClip(SplashScreen); break;
    case SoundType::LevelComplete: sfx->SetClip(LevelComplete); break;
    case SoundType::LevelFailed: sfx->SetClip(LevelFailed); break;
    case SoundType::ButtonPressed: sfx->SetClip(ButtonPress); break;
    case SoundType::CountDown: sfx->SetClip(CountDown); break;
    case SoundType::VirtualItemPurchased: sfx->SetClip(VirtualItemPurchase); break;
    case SoundType::MenusMusic:
    case SoundType::GamePlayMusic: break;  // music has no effect clip: replay the current one
  }
  // Play restarts from the beginning, so a newer effect cuts the one still sounding.
  sfx->Play();
}

void LUD_SFXController::PlayMusicLoop(SoundType audioType) {
  if (audioType == SoundType::GamePlayMusic) {
    if (sound::AudioSource* bg = Music("PlayMusicLoop")) {
      // Unlike the menu branch, this restarts the loop on every call and leaves the channel volume
      // as it was last set.
      bg->SetClip(GamePlayMusic);
      bg->Play();
    }
  } else if (audioType == SoundType::MenusMusic) {
    // Already going: the menu music carries on from where it is.
    if (Initialized) return;
    sound::AudioSource* bg = Music("PlayMusicLoop");
    // Leaves before Initialized is set, so a call without a channel does not block a later one
    // from starting the music.
    if (!bg) return;
    bg->SetVolume(MenusMusicVolume);
    Initialized = true;
    bg->SetClip(MenusMusic);
    bg->Play();
  }
}

void LUD_SFXController::CrossFadeMusicLoop(SoundType audioType) {
  sound::AudioClipPtr clip;
  if (audioType == SoundType::GamePlayMusic) {
    clip = GamePlayMusic;
    // The menu loop is being replaced, so the next PlayMusicLoop(MenusMusic) must be free to start
    // it again.
    Initialized = false;
  } else if (audioType == SoundType::MenusMusic) {
    clip = MenusMusic;
  }
  StartFade(std::move(clip));
}

void LUD_SFXController::StartFade(sound::AudioClipPtr clip) {
  // Two fades at once would fight over the channel volume: the newer one wins.
  StopCoroutine(fade_);
  fade_ = StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::Out, std::move(clip)));
}

engine::Routine LUD_SFXController::FadeSwitchAudio(float timer, FadeType fadeType, sound::AudioClipPtr audio) {
  const float start = fadeType == FadeType::Out ? 1.0f : 0.0f;
  // A zero or invalid length makes the half end on its first step instead of dividing by zero.
  const float step = timer > 0 && std::isfinite(timer) ? 1.0f / timer : 0.0f;
  float i = 0;
  do {
    const float dt = engine::Time::unscaledDeltaTime();
    // Progress from 0 towards 1: a timer of 0.5 gives a step of 2, so a frame of 0.02 s adds 0.04.
    // With a step of 0 it jumps to 2, which ends the loop after one pass.
    i = step > 0 ? i + step * dt : 2.0f;
    // Looked up afresh on each pass because the routine waits in between; without a channel the
    // fade still runs to its end.
    if (sound::AudioSource* bg = BGAudioSource.get()) bg->SetVolume(engine::Lerp(start, GamePlayVolume, i));
    co_await engine::WaitForSecondsRealtime(step * dt);
  } while (i <= 1);

  // Only the Out half swaps the clip and starts another half; the In half ends here, which ends
  // the cross-fade.
  if (fadeType == FadeType::Out) {
    if (sound::AudioSource* bg = Music("CrossFadeMusicLoop")) {
      bg->SetClip(audio);
      bg->Play();
    }
    // Storing the In half in fade_ keeps isCrossFading true and lets StartFade or StopMusicLoop
    // cancel it too.
    fade_ = StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::In, std::move(audio)));
  }
}

void LUD_SFXController::StopMusicLoop() {
  Initialized = false;
  // A fade still running would put a clip back on the stopped channel.
  StopCoroutine(fade_);
  fade_ = {};
  // Done last, so the flag and the fade are reset even when there is no channel to stop.
  if (sound::AudioSource* bg = Music("StopMusicLoop")) bg->Stop();
}

void LUD_SFXController::PauseMusicLoop() {
  if (sound::AudioSource* bg = Music("PauseMusicLoop")) bg->Pause();
}

void LUD_SFXController::ResumMusicLoop() {
  if (sound::AudioSource* bg = Music("ResumMusicLoop")) bg->UnPause();
}

// Both failures, no mixer or an unknown parameter, are only logged, so callers need no check of
// their own.
void LUD_SFXController::SetMixerParameter(const char* parameter, float value) {
  if (!SoundMixer) {
    SharedUtils::ShowWarning_LUD(std::string("No mixer (SoundMixer) for ") + parameter);
    return;
  }
  if (!SoundMixer->SetFloat(parameter, value))
    SharedUtils::ShowWarning_LUD("Mixer " + SoundMixer->name() + " has no parameter " + parameter);
}

void LUD_SFXController::SetMusicVolume(float volume) { SetMixerParameter("MusicVolume", volume); }

void LUD_SFXController::SetSFXVolume(float volume) { SetMixerParameter("SFXVolume", volume); }

// Reads SaveData as it stands, so volumes tried on the sliders but not saved are replaced in the
// mixer.
void LUD_SFXController::LoadDefaultVolumes() {
  SetMusicVolume(SaveData::Instance()->MusicVolume);
  SetSFXVolume(SaveData::Instance()->SFXVolume);
}
