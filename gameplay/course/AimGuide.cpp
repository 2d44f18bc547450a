#include "gameplay/course/AimGuide.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/FlightRing.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/course/Trajectory.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "render/MeshFilter.h"
#include "render/Primitives.h"

namespace {
// Counts the player's choices in the settings: a guide on screen reads the setting again
// when it moved.
int aimGuideChoices = 0;
}  // namespace

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;

namespace {
// What a jump pad's throw adds to the body's momentum (its rule's impulse).
constexpr float kAimPadThrow = 18;
constexpr float kAimHorizon = 4.0f;
}  // namespace

AimGuide::Band AimGuide::BandFor(float a) {
  const float push = PlayerHandle::JumpPush(a);
  if (push <= -100) return Band::Long;
  if (push < 0) return Band::Short;
  return Band::Up;
}

bool AimGuide::EnabledFor(int level, int defaultLevels) {
  if (engine::Preferences::HasKey(kPreferenceKey)) return engine::Preferences::GetInt(kPreferenceKey, 1) != 0;
  return level >= 1 && level <= defaultLevels;
}

void AimGuide::SetEnabled(bool on) {
  engine::Preferences::SetInt(kPreferenceKey, on ? 1 : 0);
  ++aimGuideChoices;
}

const std::string& AimGuide::Words(Band b) const {
  switch (b) {
    case Band::Short: return ShortWords;
    case Band::Long: return LongWords;
    case Band::Up: break;
  }
  return UpWords;
}

void AimGuide::Awake() {
  auto unlitPart = [this](const char* name, render::MeshPtr mesh) {
    engine::GameObject* o = engine::CreateObject(name, &gameObject());
    o->AddComponent<render::MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = o->AddComponent<render::MeshRenderer>();
    // A sign for the player: no shadows, the same colour in every light.
    r->castShadows = false;
    r->receiveShadows = false;
    r->unlit = true;
    renderers_.emplace_back(r);
    o->SetActive(false);
    return o;
  };
  // Lying flat on the course: the ring is made in the y-z plane, turned to face up.
  marker_ = unlitPart("AimMarker", FlightRing::MakeRing(MarkerRadius, 0.16f));
  for (int i = 0; i < ArcDots; ++i) dots_.emplace_back(unlitPart("AimDot", render::MakeSphere(DotRadius, 8, 6)));
}

void AimGuide::Paint(const engine::Color& c) {
  for (auto& r : renderers_)
    if (r) r->color = c;
  if (ui::Text* text = BandText.get()) text->color = c;
}

void AimGuide::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (marker_) marker_->SetActive(false);
  for (auto& d : dots_)
    if (d) d->SetActive(false);
  if (ui::Text* text = BandText.get()) text->gameObject().SetActive(false);
}

void AimGuide::Update() {
  GameManager& gm = GameManager::Instance();
  LUD_GameController* gc = gm.GC.get();
  if (checkedChoice_ != aimGuideChoices && gc) {
    // The level is chosen by the time the scene's first frame runs; the setting is read
    // then and again after each change in the settings, so a switch takes effect at once.
    checkedChoice_ = aimGuideChoices;
    enabled_ = EnabledFor(LUD_GameController::IsSurvivalMode() ? 0 : gc->currentLevel, DefaultLevels);
  }
  engine::GameObject* character = gc ? gc->MainPlayer.get() : nullptr;
  const PlayerHandle* handle = character ? character->GetComponent<PlayerHandle>() : nullptr;
  const engine::Rigidbody* body = character ? character->GetComponent<engine::Rigidbody>() : nullptr;
  const bool playing = gm.CurrentGameState != GameState::GameLoose && gm.CurrentGameState != GameState::GamePaused;
  if (!enabled_ || !handle || !body || !character->activeInHierarchy() || !playing ||
      !input::VirtualInput::GetButton(course::kJumpButton)) {
    Hide();
    return;
  }

  const float a = course::JumpLean(*character);
  const Band band = BandFor(a);
  if (shown_ && band != band_) {
    ++ticks_;
    course::PlayOnce(Audio.get(), TickSound);
  }
  band_ = band;

  // The release's push, as the jump adds it: a force for one physics step.
  const float mass = std::max(body->mass, 1e-3f);
  const float step = engine::Time::fixedDeltaTime();
  const engine::Vec3 from = character->position();
  const engine::Vec3 v =
      body->velocity() + engine::Vec3(0, handle->JumpSpeed, PlayerHandle::JumpPush(a)) * (step / mass);
  const course::Touchdown d = course::Predict(from, v, character, kAimHorizon, kAimPadThrow / mass);
  counts_ = course::Usable(d.kind);
  const float t = d.kind == course::PieceKind::None ? kAimHorizon : d.time;
  const engine::Vec3 g = engine::Physics::gravity();
  touchdown_ = d.kind == course::PieceKind::None ? from + v * t + 0.5f * g * t * t : d.point;

  Paint(counts_ ? CountsColor : MissColor);
  if (marker_) {
    // A quarter turn about z lays the upright ring flat on the ground.
    marker_->SetPositionAndRotation(touchdown_ + engine::Vec3(0, 0.06f, 0),
                                    engine::QuatFromEuler({0, 0, 90}));
    marker_->SetActive(true);
  }
  // The arc: dots spread over the flight, the last ones short of the marker.
  for (size_t i = 0; i < dots_.size(); ++i) {
    engine::GameObject* dot = dots_[i].get();
    if (!dot) continue;
    const float s = t * static_cast<float>(i + 1) / static_cast<float>(dots_.size() + 1);
    dot->SetPosition(from + engine::Vec3(0, 0.9f, 0) + v * s + 0.5f * g * s * s);
    dot->SetActive(true);
  }
  if (ui::Text* text = BandText.get()) {
    text->text = Words(band);
    text->gameObject().SetActive(true);
  }
  shown_ = true;
}
