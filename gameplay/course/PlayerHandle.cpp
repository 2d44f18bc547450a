#include "gameplay/course/PlayerHandle.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/session/GameManager.h"
#include "input/VirtualInput.h"
#include "physics/Collider.h"

REGISTER_COMPONENT(PlayerHandle);

using input::VirtualInput;
using TolvarInteractive::Ludora::GameController::GameManager;

float PlayerHandle::JumpPush(float a) {
  if (a > -40 && a < -20) return -50;
  if (a > -60 && a < -40) return -100;
  return 0;
}

void PlayerHandle::Start() {
  PlayerRb = gameObject().GetComponent<engine::Rigidbody>();
  if (engine::GameObject* holder = engine::FindWithTag("GameController"))
    ControllerIns = holder->GetComponent<LUD_GameController>();
}

void PlayerHandle::Update() {
  if (VirtualInput::GetButtonDown(course::kJumpButton)) {
    if (engine::Rigidbody* rb = PlayerRb.get()) rb->isKinematic = false;
    course::SetBool(PlayerAnimator.get(), "flipsit", true);
  }
  if (VirtualInput::GetButtonUp(course::kJumpButton)) Jump();

  // Front is handled last, so with both held the front flip is the one recorded.
  if (VirtualInput::GetButton(course::kRotateBackButton)) Spin(-RotateSpeed, true);
  if (VirtualInput::GetButtonUp(course::kRotateBackButton)) course::SetBool(PlayerAnimator.get(), "flip", false);
  if (VirtualInput::GetButton(course::kRotateFrontButton)) Spin(RotateSpeed, false);
  if (VirtualInput::GetButtonUp(course::kRotateFrontButton)) course::SetBool(PlayerAnimator.get(), "flip", false);
}

void PlayerHandle::Jump() {
  course::ShowControls(JumpCanvas.get(), false);
  const float push = JumpPush(course::JumpLean(gameObject()));
  // A continuous force for one physics step: dv = force x step / mass.
  if (engine::Rigidbody* rb = PlayerRb.get()) rb->AddForce({0, JumpSpeed, push}, engine::ForceMode::Force);
  course::SetBool(PlayerAnimator.get(), "jump", true);
  if (JumpSoundCheck) {
    JumpSoundCheck = false;
    course::PlayOnce(CamerAudio.get(), AudioClip);
  }
}

void PlayerHandle::Spin(float torque, bool back) {
  if (LUD_GameController* gc = ControllerIns.get()) {
    gc->BackFlipCheck = back;
    gc->FrontFlipCheck = !back;
  }
  course::SetBool(PlayerAnimator.get(), "flip", true);
  if (engine::Rigidbody* rb = PlayerRb.get()) rb->AddTorque({torque, 0, 0}, engine::ForceMode::Force);
}

void PlayerHandle::PlaneCollideCall() {
  engine::GameObject& self = gameObject();
  engine::GameObject* under = self.childCount() > 0 ? self.child(0) : &self;
  engine::GameObject* copy = engine::Instantiate(Ragdoll, under);
  if (!copy || !OneTimeCheck) return;
  OneTimeCheck = false;
  copy->SetParent(nullptr, true);
  copy->SetPosition(self.position());
  self.SetActive(false);
  course::PlayOnce(CamerAudio.get(), FailJump);
  GameManager::Instance().GameLoose(0);
}

void PlayerHandle::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& o = other.gameObject();
  if (o.CompareTag("Plane") || o.CompareTag("obst")) PlaneCollideCall();
}
