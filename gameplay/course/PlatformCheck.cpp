/*
 * Judges a character's lean once as it enters the platform's trigger, then hands over to a
 * coroutine that sets it up for the next jump. A landing within range is announced through
 * CourseEvents and stood upright; one out of range goes to PlayerHandle::Crash. The Refs filled on
 * entry carry the character across the coroutine's waits.
 */
#include "gameplay/course/PlatformCheck.h"

#include "anim/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/CourseRules.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

void PlatformCheck::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& character = other.gameObject();
  if (!character.CompareTag("Player") || !OneTimeCheck) return;
  // Further enter events before an exit are ignored, so one touchdown is judged and announced
  // once.
  OneTimeCheck = false;
  PlayerRef = &character;
  const float t = course::Lean(character);
  engine::Log::Info("Orignal Rotation" + course::FormatNumber(t));
  PlayerScriptRef = character.GetComponent<PlayerHandle>();
  // Both bounds are exclusive: a lean of 29.9 is kept, one of exactly 30 crashes.
  if (KeepsCharacter(t)) {
    collided = true;
    ColObj = &character;
    engine::Log::Info("True In Range");
    course::SetBool(character.GetComponent<anim::Animator>(), "land", true);
    // Graded as it came in, before it is stood upright.
    course::CourseEvents::Get().RaiseLanded(character, gameObject(), true);
    character.SetRotation(engine::kIdentityQuat);
  } else {
    engine::Log::Info("Collided");
    engine::Log::Info(character.name() + " (PlayerHandle)");
    if (PlayerHandle* player = PlayerScriptRef.get()) player->Crash(CrashKind::BadLanding);
  }
  StartCoroutine(RestingSequence());
  engine::Log::Info(character.name());
  ui::CanvasGroup* group = JumpCanvas.get();
  if (!group)
    if (PlayerHandle* player = PlayerScriptRef.get()) group = player->JumpCanvas.get();
  course::ShowControls(group, true);
}

void PlatformCheck::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag("Player")) OneTimeCheck = true;
}

engine::Routine PlatformCheck::RestingSequence() {
  co_await engine::WaitForSeconds(2.0);
  engine::Log::Info("PlayerSpawn2");
  // Looked up through the Ref only after the wait, because a raw pointer held across it could
  // outlive the character.
  engine::GameObject* character = PlayerRef.get();
  if (!character) co_return;
  auto* animator = character->GetComponent<anim::Animator>();
  for (const char* parameter : {"flipsit", "jump", "flip", "land", "trmpjmp"}) course::SetBool(animator, parameter, false);
  // Without a child to mark the spot, the character is held wherever it is by now.
  if (gameObject().childCount() > 0) character->SetPosition(gameObject().child(0)->position());
  // A kinematic body ignores gravity and forces, which keeps the character in place until
  // PlayerHandle::Update clears the flag on the next jump press. While the flag is set,
  // Shield::Update records this pose as the one to return to.
  if (auto* rb = character->GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
  course::SetBool(animator, "stndidl", true);
  co_await engine::WaitForSeconds(1.0);
  // The character may have gone meanwhile.
  if (character = PlayerRef.get(); character) course::SetBool(character->GetComponent<anim::Animator>(), "stndidl", false);
}
