// What the course's rules share: the three measures of the character's lean, and
// null-safe steps on the character's animator, sounds and jump button.
//
// The course runs along z. A character leaning with its top towards -z has a positive
// lean t and a negative lean value a, and a small x Euler angle e below 360 (e.g. 330).
#pragma once

#include <string>

#include "anim/Animator.h"
#include "engine/GameObject.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/CanvasGroup.h"

namespace course {

// t: -120 x the x component of the local rotation (landing and platform rules).
inline float Lean(const engine::GameObject& character) { return -120.0f * character.localRotation().x; }

// a: 125 x the x component of the world rotation (the jump's push).
inline float JumpLean(const engine::GameObject& character) { return 125.0f * character.rotation().x; }

// e: the x Euler angle of the world rotation, in degrees from 0 to 360 (trampoline rule).
inline float PitchDegrees(const engine::GameObject& character) { return character.eulerAngles().x; }

inline void SetBool(anim::Animator* animator, const std::string& parameter, bool value) {
  if (animator) animator->SetBool(parameter, value);
}

// Plays `clip` once over whatever the channel plays; nothing without a channel or clip.
inline void PlayOnce(sound::AudioSource* channel, const sound::AudioClipPtr& clip) {
  if (channel && clip) channel->PlayOneShot(clip);
}

inline void ShowControls(ui::CanvasGroup* group, bool shown) {
  if (!group) return;
  if (shown)
    group->Show();
  else
    group->Hide();
}

// The float as the log writes it: shortest form ("29", "-24.5").
std::string FormatNumber(float value);

}  // namespace course
