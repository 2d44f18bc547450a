/*
 * Each LateUpdate finds the followed object, refreshes the remembered ground height and, every few
 * frames, the piece ahead, then moves eased_ towards the position Framing asks for. KeepInView
 * corrects the height where the easing lags too far behind. The shake is added only to the
 * position set on the object, so it never feeds back into the easing. The eased position is also
 * kept as world state, which lets the next scene's camera begin there. A push-in share below 1
 * turns off the search ahead and KeepInView.
 */
#include "gameplay/course/CourseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"

using TolvarInteractive::Ludora::GameController::GameManager;

namespace {

// Where the last gameplay scene's camera stood: a checkpoint restart glides on from there.
struct LastView {
  bool known = false;
  engine::Vec3 position{0, 0, 0};
};
LastView& Last() { return engine::World::Get().State<LastView>(); }

// How often the piece ahead is looked for again (frames).
constexpr int kAheadEvery = 5;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

}  // namespace

std::optional<engine::Vec3> CourseCamera::CarriedView() {
  const LastView& last = Last();
  return last.known ? std::optional<engine::Vec3>(last.position) : std::nullopt;
}

void CourseCamera::CarryView(std::optional<engine::Vec3> position) {
  Last() = position ? LastView{true, *position} : LastView{};
}

engine::GameObject* CourseCamera::Followed() const {
  if (engine::GameObject* t = Target.get()) return t;
  if (LUD_GameController* gc = GameManager::Instance().GC.get()) return gc->MainPlayer.get();
  return nullptr;
}

void CourseCamera::PushIn(engine::GameObject* body, float share) {
  Target = body;
  // At least a tenth of the offset is kept. A share of 1 leaves the normal framing in force.
  pushIn_ = std::clamp(share, 0.1f, 1.0f);
}

void CourseCamera::Shake(float strength, float seconds) {
  // Real time, so that the slow motion of a crash does not stretch the shake.
  shakeSince_ = engine::Time::unscaledTime();
  shakeStrength_ = strength;
  shakeSeconds_ = seconds;
}

engine::Vec3 CourseCamera::Framing(const engine::Vec3& at, float groundY, const float* aheadZ) const {
  const engine::Vec3 off = CurrentOffset();
  // The push-in is the plain offset made shorter, without lead or margins: an offset of (-12, 2.5,
  // -2) with a share of 0.5 gives (-6, 1.25, -1).
  if (pushIn_ < 1) return at + engine::Vec3(off.x * pushIn_, off.y * pushIn_, off.z * pushIn_);
  const float baseDistance = std::abs(off.x);
  const float side = off.x < 0 ? -1.0f : 1.0f;
  const float t = std::tan(fieldOfView_ * 0.5f * kDegreesToRadians);
  // The camera's downward tilt, from its own rotation.
  const engine::Vec3 forward = gameObject().rotation() * engine::Vec3(0, 0, 1);
  const float level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  // The slope of the view: with 0.1 the camera looks at a point 1.2 m below itself from 12 m away.
  // A view straight up or down has no such slope and counts as 0.
  const float tilt = level > 1e-4f ? -forward.y / level : 0;

  // Along the course: lead towards the piece ahead, at least as far as designed.
  float z = at.z + off.z;
  float distance = baseDistance;
  // Half the usable width seen per metre of distance: about 0.78 at 60 degrees, 16:9 and side
  // margins of 0.12.
  const float width = t * aspect_ * std::max(1 - 2 * SideMargin, 0.1f);
  if (aheadZ && LeadShare > 0) {
    // With a share of 0.5, a piece 10 m ahead gives a lead of -5, which replaces a designed -2; a
    // piece 3 m ahead gives -1.5, and the designed offset stays.
    const float lead = std::clamp(LeadShare * (*aheadZ - at.z), -MaxLead, MaxLead);
    if (std::abs(lead) > std::abs(off.z)) z = at.z + lead;
    // The farther of the character and the piece decides, each with some room. A piece 30 m ahead
    // with the lead capped at 6 needs 25 m to the side, so about 32 m of distance, which the clamp
    // below cuts to 22.
    const float reach = std::max(std::abs(at.z - z) + 0.5f, std::abs(*aheadZ - z) + 1.0f);
    distance = std::max(distance, reach / width);
  }
  // Upwards: the soldier's head and the lowest deck both inside the margins.
  const float top = at.y + Height;
  const float bottom = std::min(groundY, at.y);
  // The usable height per metre of distance, about 0.6 at 60 degrees with the default margins: a
  // span of 9 m from deck to head needs 15 m.
  const float band = t * std::max(2 - 2 * BottomMargin - 2 * TopMargin, 0.2f);
  distance = std::max(distance, (top - bottom) / band);
  // The inner max keeps the bounds in order when the offset itself is longer than MaxDistance.
  distance = std::clamp(distance, baseDistance, std::max(MaxDistance, baseDistance));

  float centre = at.y + off.y - distance * tilt;
  const float highest = bottom + distance * t * (1 - 2 * BottomMargin);  // keeps the deck clear of the buttons
  const float lowest = top - distance * t * (1 - 2 * TopMargin);         // keeps the head in view
  // The upper limit is applied last, so when the capped distance cannot satisfy both, the deck
  // stays clear and the head gives way.
  centre = std::min(std::max(centre, lowest), highest);
  return {at.x + side * distance, centre + distance * tilt, z};
}

void CourseCamera::Start() {
  const engine::Vec2 screen = render::RenderSystem::Get().screenSize();
  portrait_ = screen.y > screen.x;
  if (screen.y > 0) aspect_ = screen.x / screen.y;
  if (auto* camera = gameObject().GetComponent<render::Camera>()) {
    if (portrait_ && PortraitFieldOfView > 0) camera->fieldOfView = PortraitFieldOfView;
    fieldOfView_ = camera->fieldOfView;
  }
  eased_ = gameObject().position();
  engine::GameObject* t = Followed();
  if (!t || !t->activeInHierarchy()) return;
  groundY_ = t->position().y;
  haveGround_ = true;
  // A checkpoint restart glides on from the last view; any other start shows the
  // character where he stands from the first frame.
  const LastView& last = Last();
  if (GameManager::Instance().FirstStartCheck && last.known)
    eased_ = last.position;
  else
    eased_ = Framing(t->position(), groundY_, nullptr);
  gameObject().SetPosition(eased_);
}

void CourseCamera::TrackGround(const engine::GameObject& followed) {
  const auto* body = followed.GetComponent<engine::Rigidbody>();
  const bool standing = !body || body->isKinematic || glm::length(body->velocity()) < 0.05f;
  if (standing || !haveGround_) {
    // Left unchanged while he moves, so during a flight the height of the deck he left is still
    // the one framed.
    groundY_ = followed.position().y;
    haveGround_ = true;
  }
}

engine::Vec3 CourseCamera::ShakeOffset() const {
  if (shakeSince_ < 0 || shakeSeconds_ <= 0) return {0, 0, 0};
  const float e = static_cast<float>(engine::Time::unscaledTime() - shakeSince_);
  if (e >= shakeSeconds_) return {0, 0, 0};
  const float fade = shakeStrength_ * (1 - e / shakeSeconds_);
  // Two different frequencies keep the shake from running along one line. The x axis, the viewing
  // distance, is left alone.
  return {0, fade * std::sin(e * 71.0f), fade * std::sin(e * 53.0f + 1.3f)};
}

void CourseCamera::KeepInView(const engine::Vec3& at) {
  const float distance = std::abs(eased_.x - at.x);
  const float t = std::tan(fieldOfView_ * 0.5f * kDegreesToRadians);
  const engine::Vec3 forward = gameObject().rotation() * engine::Vec3(0, 0, 1);
  const float level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  const float tilt = level > 1e-4f ? -forward.y / level : 0;
  // Half the margins: the easing may use them, the character may not leave the screen.
  const float reach = distance * t;
  const float centre = eased_.y - distance * tilt;
  const float lowest = at.y + Height - reach * (1 - TopMargin);
  const float highest = at.y + reach * (1 - BottomMargin);
  const float kept = std::min(std::max(centre, lowest), highest);
  // The correction goes into eased_ itself, so the next frame eases on from the corrected height.
  // It is 0 while the character is within the limits.
  eased_.y += kept - centre;
}

void CourseCamera::LateUpdate() {
  engine::GameObject* t = Followed();
  if (t && t->activeInHierarchy()) {
    TrackGround(*t);
    if (pushIn_ >= 1 && engine::Time::frameCount() - aheadFrame_ >= kAheadEvery) {
      aheadFrame_ = engine::Time::frameCount();
      if (!gathered_) {
        // Set whatever the search returns, so an empty course is not walked again. Pieces that
        // vanish later are passed over by NextPiece.
        gathered_ = true;
        pieces_ = course::UsablePieces();
      }
      ahead_ = course::NextPiece(pieces_, *t, nullptr, &aheadZ_);
    }
    const engine::GameObject* ahead = pushIn_ >= 1 ? ahead_.get() : nullptr;
    const float ground = ahead ? std::min(groundY_, ahead->position().y) : groundY_;
    const engine::Vec3 wanted = Framing(t->position(), ground, ahead ? &aheadZ_ : nullptr);
    // Frame-rate independent easing; real time, so a slowed game still settles the view.
    const float k = FollowRate > 0 ? 1 - std::exp(-FollowRate * engine::Time::unscaledDeltaTime()) : 1;
    // At a rate of 3 and a frame of 1/60 s this covers about 5 percent of the remaining way.
    eased_ += (wanted - eased_) * k;
    if (pushIn_ >= 1) KeepInView(t->position());
  }
  gameObject().SetPosition(eased_ + ShakeOffset());
  Last() = {true, eased_};
}
