// The game's music and sound-effect controller: one instance that survives scene loads,
// reached through LUD_SFXController::Instance() (absent when no scene has created one, and
// callers then skip their sound).
//
// Two channels set by the designers: the music channel (BGAudioSource, looping) and the
// effects channel (SFXAudioSource, one effect at a time: a newer one cuts the last). The
// mixer (SoundMixer) carries the player's volumes as its parameters "MusicVolume" and
// "SFXVolume"; the save file holds them between runs.
//
// The menu music runs on unbroken from menu to menu: PlayMusicLoop(MenusMusic) starts it
// only when it is not already going (Initialized). Cross-fades count real time, so they
// also run while the game is slowed to a near standstill by a pause.
//
// Template: Resources/Audio/SFXController.json; a scene includes it with
//   {"template": "Audio/SFXController"}
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Methods.h"
#include "engine/Routine.h"
#include "sound/AudioClip.h"
#include "sound/AudioMixer.h"
#include "sound/AudioSource.h"

class LUD_SFXController : public engine::Component {
  ENGINE_COMPONENT(LUD_SFXController)
 public:
  enum class FadeType : int32_t { In = 0, Out = 1 };

  static engine::Ref<LUD_SFXController>& Instance();

  // Seconds; the length parameter of each half of a cross-fade.
  float SoundFadeDuration = 0.5f;
  sound::AudioClipPtr SplashScreen;
  sound::AudioClipPtr MenusMusic;
  sound::AudioClipPtr GamePlayMusic;
  // Music channel volume (0..1) while the menu music plays.
  float MenusMusicVolume = 1.0f;
  // Music channel volume (0..1) that every cross-fade reaches.
  float GamePlayVolume = 1.0f;
  sound::AudioClipPtr LevelComplete;
  sound::AudioClipPtr LevelFailed;
  sound::AudioClipPtr CountDown;
  sound::AudioClipPtr ButtonPress;
  sound::AudioClipPtr VirtualItemPurchase;
  engine::Ref<sound::AudioSource> BGAudioSource;
  engine::Ref<sound::AudioSource> SFXAudioSource;
  sound::AudioMixerPtr SoundMixer;
  // True while the menu music has been started and not stopped or replaced.
  bool Initialized = false;

  // A second controller (from a later scene) removes itself at once.
  void Awake() override;

  // Applies the stored volumes (same as LoadDefaultVolumes).
  void Initialize();
  // Plays the type's clip from the start on the effects channel, cutting the last effect.
  // The two music types set no clip: the effects channel replays what it holds.
  void PlaySingleSFX(TolvarInteractive::Shared::SoundType audioType);
  // GamePlayMusic: starts the gameplay loop. MenusMusic: starts the menu loop at
  // MenusMusicVolume unless it is already going. Other types: nothing.
  void PlayMusicLoop(TolvarInteractive::Shared::SoundType audioType);
  // Fades the music channel to the type's loop (GamePlayMusic or MenusMusic; no clip for
  // other types). A cross-fade already running is replaced.
  void CrossFadeMusicLoop(TolvarInteractive::Shared::SoundType audioType);
  // Stops the music (and a cross-fade in progress); the next menu starts its loop afresh.
  void StopMusicLoop();
  void PauseMusicLoop();
  void ResumMusicLoop();
  // Mixer parameters, handed over unchanged; a mixer without the parameter keeps its value.
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  // Both mixer parameters from the save file's stored volumes.
  void LoadDefaultVolumes();

  // One half of a cross-fade over real time: the music channel volume moves from 1 (Out)
  // or 0 (In) to GamePlayVolume; at the end of an Out half `audio` is put on the channel,
  // played, and the In half follows.
  engine::Routine FadeSwitchAudio(float timer, FadeType fadeType, sound::AudioClipPtr audio);

  // True while a cross-fade (either half) is running.
  bool isCrossFading() const { return IsRoutineRunning(fade_); }

  template <class V>
  void VisitFields(V& v) {
    v("SoundFadeDuration", SoundFadeDuration);
    v("SplashScreen", SplashScreen);
    v("MenusMusic", MenusMusic);
    v("GamePlayMusic", GamePlayMusic);
    v("MenusMusicVolume", MenusMusicVolume);
    v("GamePlayVolume", GamePlayVolume);
    v("LevelComplete", LevelComplete);
    v("LevelFailed", LevelFailed);
    v("CountDown", CountDown);
    v("ButtonPress", ButtonPress);
    v("VirtualItemPurchase", VirtualItemPurchase);
    v("BGAudioSource", BGAudioSource);
    v("SFXAudioSource", SFXAudioSource);
    v("SoundMixer", SoundMixer);
    v("Initialized", Initialized);
  }
  static void VisitMethods(engine::MethodTable<LUD_SFXController>& m) {
    m("Initialize", &LUD_SFXController::Initialize);
    m("StopMusicLoop", &LUD_SFXController::StopMusicLoop);
    m("PauseMusicLoop", &LUD_SFXController::PauseMusicLoop);
    m("ResumMusicLoop", &LUD_SFXController::ResumMusicLoop);
    m("SetMusicVolume", &LUD_SFXController::SetMusicVolume);
    m("SetSFXVolume", &LUD_SFXController::SetSFXVolume);
    m("LoadDefaultVolumes", &LUD_SFXController::LoadDefaultVolumes);
  }

 private:
  // The channel, or null with a log line naming the missing field.
  sound::AudioSource* Music(const char* operation) const;
  sound::AudioSource* Effects(const char* operation) const;
  void SetMixerParameter(const char* parameter, float value);
  void StartFade(sound::AudioClipPtr clip);

  engine::RoutineHandle fade_;
};
