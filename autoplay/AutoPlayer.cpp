#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/CourseAhead.h"
#include "gameplay/course/CollisionDetect.h"
#include "ads/TestNetwork.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/PlatformCheck.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "input/VirtualInput.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "ui/CanvasGroup.h"

using course::PieceKind;
using course::Touchdown;
using engine::Vec3;
using input::VirtualInput;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;

using TolvarInteractive::Ludora::GameController::IsShown;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// What a jump pad's throw gives (its impulse, newton seconds).
constexpr float kPadThrow = 18;
// How near a piece's middle a jump's touchdown must come (a landing pad is 1.6 long).
constexpr float kNearEnough = 0.45f;
// Touchdowns closer than this (metres, metres a second) get the same throw.
constexpr float kSameTouchdown = 0.05f;

float Wrap(float angle) {
  while (angle > kPi) angle -= 2 * kPi;
  while (angle <= -kPi) angle += 2 * kPi;
  return angle;
}

// Pitch about x in (-pi, pi]: negative when the top leans towards -z.
float PitchOf(const engine::GameObject& o) {
  const engine::Quat q = o.rotation();
  return Wrap(2 * std::atan2(q.x, q.w));
}

// How good a touchdown is for going on: usable pieces near their middle, then anything
// but the ground; never the piece the character starts from.
float Score(const Touchdown& d, const engine::GameObject* from) {
  if (d.kind == PieceKind::Deadly || d.kind == PieceKind::None) return -1000;
  if (d.piece && d.piece == from) return -200;
  if (!course::Usable(d.kind)) return -100;
  const float off = std::abs(d.point.z - d.piece->position().z);
  return 100 - 10 * off;
}

// What lies under the character's feet now.
engine::GameObject* StandingOn(const engine::GameObject& character) {
  Touchdown d = course::Predict(character.position() + Vec3(0, 0.1f, 0), {0, -2, 0}, &character, 0.5f);
  return d.piece;
}

// The course's beds are slippery: the speed along the course goes on through a throw.
constexpr AutoPlayer::ThrowChoice kThrows[] = {
    {0.0f, 0, {0, 18, 0}, 1.0f, {0, 0, 0}},             // upright: straight up
    {-0.30f, -1, {0, 20, -0.5f}, 1.0f, {0, -0.3f, 0}},  // slightly back, back flip: a short way on
    {-0.52f, -1, {0, 20, -4}, 1.0f, {0, -0.3f, 0}},     // leaning back, back flip: the long throw
};

}  // namespace

AutoPlayer* AutoPlayer::Install() {
  if (auto* existing = engine::FindObjectOfType<AutoPlayer>(true)) return existing;
  engine::GameObject* o = engine::CreateObject("AutoPlayer");
  engine::DontDestroyOnLoad(o);
  return o->AddComponent<AutoPlayer>();
}

void AutoPlayer::Update() {
  // A full-screen advertisement covers the game: nothing is pressed under it, and the panel
  // behind it is read afresh once it has gone (the menus' scripted player closes it).
  if (ads::TestNetwork::Showing() != ads::FullScreen::None) {
    panelSince_ = -1;
    return ReleaseAll();
  }
  GameManager& gm = GameManager::Instance();
  LUD_GameController* gc = gm.GC.get();
  if (!gc) return ReleaseAll();
  if (HandlePanels(*gc)) return ReleaseAll();
  engine::GameObject* character = gc->MainPlayer.get();
  const bool playing = gm.CurrentGameState != GameState::GamePaused && gm.CurrentGameState != GameState::GameLoose;
  if (!character || !character->activeInHierarchy() || !playing) {
    phase_ = Phase::Waiting;
    return ReleaseAll();
  }
  if (character != character_.get()) {
    // A new scene (a checkpoint hop) or another character: let go of everything for a
    // frame first, so that the next press is seen as one.
    character_ = character;
    phase_ = Phase::Waiting;
    return ReleaseAll();
  }
  auto* handle = character->GetComponent<PlayerHandle>();
  auto* body = character->GetComponent<engine::Rigidbody>();
  if (!handle || !body) return;
  switch (phase_) {
    case Phase::Waiting: {
      ui::CanvasGroup* group = handle->JumpCanvas.get();
      const bool offered = !group || (group->alpha > 0 && group->interactable);
      if (body->isKinematic && offered) Plan(*character);
      break;
    }
    case Phase::Crouching:
      Crouch(*character, *handle, *body);
      break;
    case Phase::Flying:
      if (FailEvery > 0 && attempts_ % FailEvery == FailEvery - 1) {
        // This attempt is to be lost: the spin held through the flight tips the landing over.
        Hold(course::kRotateFrontButton, true);
        if (body->isKinematic) phase_ = Phase::Waiting;
        break;
      }
      Fly(*character, *gc, *body);
      break;
  }
}

bool AutoPlayer::HandlePanels(LUD_GameController& gc) {
  const auto& ui = gc.Interface;
  const bool briefing = IsShown(ui.LevelBrief) && GameManager::Instance().CurrentGameState == GameState::GamePaused;
  // A won level's panel ends the scripted session, unless it is to go on (never past the
  // last level).
  if (IsShown(ui.GameComplete) || (IsShown(ui.LevelComplete) && !GoOn)) return true;
  const bool won = IsShown(ui.LevelComplete);
  const bool lost = IsShown(ui.LevelFailed);
  if (!briefing && !won && !lost) {
    panelSince_ = -1;
    return false;
  }
  const double now = engine::Time::unscaledTime();
  if (panelSince_ < 0) panelSince_ = now;
  if (now - panelSince_ < TapDelay) return true;
  panelSince_ = -1;
  if (won || lost) ++attempts_;
  if (briefing)
    gc.HideLevelBrief();
  else if (won)
    gc.LoadNextLevel();
  else
    gc.LoadCurrentLevel();
  return true;
}

void AutoPlayer::Plan(engine::GameObject& character) {
  from_ = StandingOn(character);
  target_ = course::NextPiece(character, from_, &targetZ_);
  crouchTime_ = 0;
  chosen_ = {};  // a new jump: nothing chosen for it yet
  Hold(course::kJumpButton, true);
  phase_ = Phase::Crouching;
}

// While crouched the character tips back (the rotate button), gaining the lean that
// pushes the jump and the speed of the fall itself, so the touchdown the jump would give
// creeps along the course. Each frame the jump is tried in thought: it goes once that
// touchdown reaches the middle of the next piece (or would pass it).
void AutoPlayer::Crouch(engine::GameObject& character, PlayerHandle& handle, engine::Rigidbody& body) {
  const float dt = engine::Time::deltaTime();
  crouchTime_ += dt;
  Hold(course::kRotateBackButton, true);
  if (body.isKinematic) {
    // The press is not seen yet; should it never be, let go and try again.
    if (crouchTime_ > 0.5f) {
      phase_ = Phase::Waiting;
      ReleaseAll();
    }
    return;
  }
  const float step = engine::Time::fixedDeltaTime();
  const float mass = std::max(body.mass, 1e-3f);
  // The release is seen a frame later: look one frame ahead.
  const float pitch = PitchOf(character) + body.angularVelocity().x * dt;
  const float a = 125 * std::sin(pitch / 2);
  const Vec3 v = body.velocity() + Vec3(0, handle.JumpSpeed, PlayerHandle::JumpPush(a)) * (step / mass);
  const Vec3 at = character.position() + body.velocity() * dt;
  const Touchdown d = course::Predict(at, v, &character, 4.0f, kPadThrow / mass);
  // Along the course z falls, faster each frame, and in jumps where the push changes: the
  // jump goes as soon as the touchdown is near enough the middle, or past it, or past the
  // piece altogether.
  const float z = d.point.z;
  const bool onIt = d.piece == target_.get();
  const bool there = target_ && ((onIt && (std::abs(z - targetZ_) <= kNearEnough || z <= targetZ_)) ||
                                 (!onIt && d.piece != from_ && z < targetZ_));
  if (there || !target_ || pitch < -1.3f || crouchTime_ > 2.0f) {
    Hold(course::kJumpButton, false);
    Hold(course::kRotateBackButton, false);
    phase_ = Phase::Flying;
  }
}

void AutoPlayer::Fly(engine::GameObject& character, LUD_GameController& gc, engine::Rigidbody& body) {
  if (body.isKinematic || body.constraints == engine::RigidbodyConstraints::FreezeAll) {
    // Resting on a platform, or landed: the next jump is planned when it is offered.
    phase_ = Phase::Waiting;
    return ReleaseAll();
  }
  const float mass = std::max(body.mass, 1e-3f);
  const Vec3 velocity = body.velocity();
  // Going up again: whatever was being approached is behind.
  if (velocity.y > 0) finalApproach_ = false;
  if (finalApproach_) {
    // Sinking into the trampoline: only the flip the throw will read matters now.
    const bool set = flip_ < 0 ? gc.BackFlipCheck : flip_ > 0 ? gc.FrontFlipCheck : true;
    Hold(course::kRotateBackButton, !set && flip_ < 0 && !holdBack_);
    Hold(course::kRotateFrontButton, !set && flip_ > 0 && !holdFront_);
    return;
  }
  const Touchdown d = course::Predict(character.position(), velocity, &character, 4.0f, kPadThrow / mass);
  float target = 0;
  int flip = 0;
  if (d.kind == PieceKind::Trampoline) {
    const bool same = chosen_.piece == d.piece && glm::distance(chosen_.point, d.point) < kSameTouchdown &&
                      std::abs(chosen_.speed - d.velocity.z) < kSameTouchdown;
    if (!same) {
      // Each throw in thought; the trampoline keeps the speed along the course.
      float best = -1e9f;
      for (const ThrowChoice& c : kThrows) {
        const Vec3 v = Vec3(0, c.impulse.y / mass, c.keep * d.velocity.z + c.impulse.z / mass) + c.extra;
        const float s =
            Score(course::Predict(d.point + Vec3(0, 0.05f, 0), v, &character, 4.0f, kPadThrow / mass), d.piece);
        if (s > best + 1) {
          best = s;
          target = c.pitch;
          flip = c.flip;
        }
      }
      chosen_ = {d.piece, d.point, d.velocity.z, target, flip};
    }
    target = chosen_.pitch;
    flip = chosen_.flip;
    // The throw reads the flip of the last rotate button held: from here on, a single
    // frame on the right button sets it without turning the body much.
    if (d.time < 0.08f) {
      finalApproach_ = true;
      flip_ = flip;
      return Fly(character, gc, body);
    }
  }
  Steer(PitchOf(character), body.angularVelocity().x, target, d.time);
}

void AutoPlayer::Steer(float pitch, float spin, float target, float left) {
  const float error = Wrap(target - pitch);
  // The spin that closes the gap in a third of the time left, so that the body arrives at the
  // touchdown at rest in its pose; no faster than a flip needs.
  const float desired = std::clamp(error / std::max(left * 0.35f, 0.1f), -7.0f, 7.0f);
  constexpr float kBand = 0.35f;
  Hold(course::kRotateFrontButton, spin < desired - kBand);
  Hold(course::kRotateBackButton, spin > desired + kBand);
}

void AutoPlayer::Hold(const char* button, bool held) {
  bool& state = button[0] == 'J' ? holdJump_ : button[6] == 'B' ? holdBack_ : holdFront_;
  if (held == state) return;
  state = held;
  if (held)
    VirtualInput::Press(button);
  else
    VirtualInput::Release(button);
}

void AutoPlayer::ReleaseAll() {
  Hold(course::kJumpButton, false);
  Hold(course::kRotateBackButton, false);
  Hold(course::kRotateFrontButton, false);
}
