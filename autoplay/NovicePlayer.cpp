#include "autoplay/NovicePlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/CourseAhead.h"
#include "gameplay/course/FlightRing.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/course/Trajectory.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "input/VirtualInput.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using input::VirtualInput;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;

using TolvarInteractive::Ludora::GameController::IsShown;

namespace {

// The keys the briefing names: Space jumps, A spins back, D spins front.
constexpr const char* kKeyNames[] = {"Space", "A", "D"};
// The shortest press a hand makes.
constexpr double kShortestPress = 0.08;
// Seconds the briefing takes to read, and the look at the course before a jump.
constexpr float kReading = 4.0f;

float WrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

float Degrees(const engine::GameObject& o) {
  const engine::Quat q = o.rotation();
  return WrapDegrees(2 * std::atan2(q.x, q.w) * 180 / std::numbers::pi_v<float>);
}

engine::GameObject* FindShown(engine::GameObject* o, const std::string& name) {
  if (!o || !o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (auto& c : o->children())
    if (auto* found = FindShown(c.get(), name)) return found;
  return nullptr;
}

// A finger on the middle of the button, where it is on screen; false while it cannot take
// the tap there (hidden, faded, under something).
bool Tap(engine::GameObject* o) { return ui::UiSystem::Get().TapButton(o); }

engine::GameObject* FindShownInScene(const std::string& name) {
  for (auto& root : engine::World::Get().activeScene().roots())
    if (auto* found = FindShown(root.get(), name)) return found;
  return nullptr;
}

// The ends of a piece along the course as it is drawn (its first collider's box).
void Ends(const engine::GameObject& piece, float* nearEnd, float* farEnd) {
  float middle = course::MiddleZ(piece), half = 0.8f;
  if (const auto* c = piece.GetComponent<engine::Collider>()) half = c->Describe().size.z * piece.lossyScale().z / 2;
  *nearEnd = middle + half;
  *farEnd = middle - half;
}

// The jump button shown and taking taps (no button to show: always offered).
bool JumpOffered(const PlayerHandle& handle) {
  const ui::CanvasGroup* group = handle.JumpCanvas.get();
  return !group || (group->alpha > 0 && group->interactable);
}

// Held in place by a pad (or a deck before the jump).
bool Held(const engine::Rigidbody& body) {
  return body.isKinematic || body.constraints == engine::RigidbodyConstraints::FreezeAll;
}

// At rest on something: no longer moving to the eye.
bool Standing(const engine::Rigidbody& body) {
  return glm::length(body.velocity()) < 0.05f && glm::length(body.angularVelocity()) < 0.05f;
}

}  // namespace

NovicePlayer* NovicePlayer::Install(uint32_t seed) {
  NovicePlayer* player = engine::FindObjectOfType<NovicePlayer>(true);
  if (!player) {
    engine::GameObject* o = engine::CreateObject("NovicePlayer");
    engine::DontDestroyOnLoad(o);
    player = o->AddComponent<NovicePlayer>();
  }
  player->Seed = seed;
  player->rng_.seed(seed);
  return player;
}

void NovicePlayer::BeginLevel() {
  LetGoOfEverything();
  tries_ = 0;
  won_ = gaveUp_ = counted_ = false;
  crashes_.clear();
  stage_ = Stage::Waiting;
  panelSince_ = stuckSince_ = -1;
  character_ = {};
  sights_.clear();
}

void NovicePlayer::Start() {
  rng_.seed(Seed);
  // Habits of this player: how far ahead it judges where a turn will stop (too little
  // over-rotates, too much stops short of upright), how much turn it expects of a press,
  // and how soon after the lean it lets go of the jump.
  anticipation_ = std::uniform_real_distribution<float>(0.4f, 0.8f)(rng_);
  gain_ = std::uniform_real_distribution<float>(350, 700)(rng_);
  gap_ = std::uniform_real_distribution<float>(0.0f, 0.15f)(rng_);
}

float NovicePlayer::Reaction() { return std::uniform_real_distribution<float>(ReactionMin, ReactionMax)(rng_); }

float NovicePlayer::Noise() { return std::uniform_real_distribution<float>(-TimingNoise, TimingNoise)(rng_); }

double NovicePlayer::Press(Key key, double delay, double hold) {
  const double now = engine::Time::unscaledTime();
  double down = now + std::max(0.0, delay + Noise());
  for (const KeyEvent& e : keys_)
    if (e.key == key) down = std::max(down, e.at);
  const double up = down + std::max(kShortestPress, hold + Noise());
  keys_.push_back({down, key, true});
  keys_.push_back({up, key, false});
  if (key != kSpace) lastSpin_ = key == kBack ? -1 : 1;
  return up;
}

void NovicePlayer::RunKeys() {
  const double now = engine::Time::unscaledTime();
  std::stable_sort(keys_.begin(), keys_.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.at < b.at; });
  while (!keys_.empty() && keys_.front().at <= now) {
    const KeyEvent e = keys_.front();
    keys_.erase(keys_.begin());
    if (e.down == down_[e.key]) continue;
    down_[e.key] = e.down;
    if (e.down)
      VirtualInput::KeyDown(kKeyNames[e.key]);
    else
      VirtualInput::KeyUp(kKeyNames[e.key]);
  }
}

bool NovicePlayer::Busy(Key key) const {
  return std::any_of(keys_.begin(), keys_.end(), [key](const KeyEvent& e) { return e.key == key; });
}

void NovicePlayer::LetGoOfEverything() {
  keys_.clear();
  for (int k = 0; k < kKeys; ++k) {
    if (down_[k]) VirtualInput::KeyUp(kKeyNames[k]);
    down_[k] = false;
  }
}

void NovicePlayer::Update() {
  if (stage_ == Stage::Over) return;
  RunKeys();
  GameManager& gm = GameManager::Instance();
  LUD_GameController* gc = gm.GC.get();
  if (!gc) return;
  if (HandlePanels(*gc)) return;
  engine::GameObject* character = gc->MainPlayer.get();
  const bool lost = gm.CurrentGameState == GameState::GameLoose;
  if (!character || !character->activeInHierarchy() || lost) {
    if ((stage_ == Stage::Crouching || stage_ == Stage::Flying) && !counted_) Crashed();
    LetGoOfEverything();
    stage_ = Stage::Waiting;
    return;
  }
  if (gm.CurrentGameState == GameState::GamePaused) return;
  if (character != character_.get()) {
    // A level begun from its start (not a checkpoint hop) is a new try.
    if (!gm.FirstStartCheck) ++tries_;
    character_ = character;
    sights_.clear();
    LetGoOfEverything();
    stage_ = Stage::Waiting;
    jumpedHere_ = false;
  }
  See(*character);
  const double now = engine::Time::unscaledTime();
  auto* body = character->GetComponent<engine::Rigidbody>();
  auto* handle = character->GetComponent<PlayerHandle>();
  if (!body || !handle) return;
  switch (stage_) {
    case Stage::Waiting: {
      const bool offered = JumpOffered(*handle);
      // Held by a pad, or standing where the jump came back to him (a deck past the pad).
      if (!Held(*body) && !(offered && Standing(*body))) break;
      if (!offered) {
        // Held where no jump is offered (come down on a deck past the pad): nothing to do
        // but the pause panel's retry. Before its first jump from here it waits for the
        // jump to be offered, as a person does while a level or a checkpoint opens.
        if (!jumpedHere_) break;
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 3) {
          if (!counted_) Crashed();
          if (tries_ >= MaxTries) {
            gaveUp_ = true;
            stage_ = Stage::Over;
          } else if (Tap(FindShownInScene("PauseButton"))) {
            stuckSince_ = -1;
          }
        }
        break;
      }
      stuckSince_ = -1;
      if (!body->isKinematic && !Standing(*body)) break;
      engine::GameObject* next = course::NextPiece(*character, nullptr, nullptr);
      if (!next) break;
      target_ = next->name();
      engine::GameObject* root = nullptr;
      targetIsBed_ = course::Classify(*next, &root) == course::PieceKind::Trampoline;
      Ends(*next, &targetNear_, &targetFar_);
      bed_.clear();
      counted_ = false;
      falling_ = false;
      lookFor_ = std::uniform_real_distribution<float>(0.5f, 1.5f)(rng_);
      stageSince_ = now;
      stage_ = Stage::Looking;
      break;
    }
    case Stage::Looking:
      if (now - stageSince_ < lookFor_) break;
      // The briefing: lean back while crouching, let go to jump. Far too quick a move to
      // steer by eye, so it is one movement of the hand: Space down, a press of A as long
      // as it thinks right for this piece, Space up just after.
      if (!crouchHold_.count(target_)) {
        // A new piece: a guess, or with practice the lean its past hops came to.
        float practised = 0;
        for (const auto& [piece, hold] : crouchHold_) practised += hold;
        const float first = crouchHold_.empty() ? std::uniform_real_distribution<float>(0.12f, 0.3f)(rng_)
                                                : practised / static_cast<float>(crouchHold_.size());
        crouchHold_[target_] = first;
      }
      {
        const double lean = Reaction(), hold = crouchHold_[target_];
        const double leaned = Press(kBack, lean, hold);
        Press(kSpace, 0, leaned - engine::Time::unscaledTime() + gap_);
      }
      stageSince_ = now;
      stage_ = Stage::Crouching;
      jumpedHere_ = true;
      break;
    case Stage::Crouching:
      Crouch();
      break;
    case Stage::Flying: {
      if (Held(*body) || (JumpOffered(*handle) && Standing(*body))) {
        // Landed and held (the next jump is offered after the checkpoint hop), or come to
        // rest where the jump is offered again.
        LetGoOfEverything();
        stage_ = Stage::Waiting;
        break;
      }
      Fly(*character);
      break;
    }
    case Stage::Over:
      break;
  }
}

bool NovicePlayer::HandlePanels(LUD_GameController& gc) {
  const auto& ui = gc.Interface;
  if (IsShown(ui.GameComplete) || IsShown(ui.LevelComplete)) {
    won_ = true;
    stage_ = Stage::Over;
    LetGoOfEverything();
    return true;
  }
  const bool briefing = IsShown(ui.LevelBrief) && GameManager::Instance().CurrentGameState == GameState::GamePaused;
  const bool lost = IsShown(ui.LevelFailed);
  if (IsShown(ui.PauseScreen) && !briefing && !lost) {
    // Paused to start again.
    if (Tap(FindShown(ui.PauseScreen.get(), "RetryButton"))) LetGoOfEverything();
    return true;
  }
  if (!briefing && !lost) {
    panelSince_ = -1;
    return false;
  }
  LetGoOfEverything();
  if (lost && !counted_ && (stage_ == Stage::Crouching || stage_ == Stage::Flying)) Crashed();
  stage_ = Stage::Waiting;
  // Lost past a checkpoint, it goes on from there when the panel offers it, as the loading
  // screen's tip says; otherwise it starts the level again.
  engine::GameObject* goOn = lost ? FindShown(ui.LevelFailed.get(), "ContinueButton") : nullptr;
  if (lost && !goOn && tries_ >= MaxTries) {
    gaveUp_ = true;
    stage_ = Stage::Over;
    return true;
  }
  const double now = engine::Time::unscaledTime();
  if (panelSince_ < 0) {
    panelSince_ = now;
    lookFor_ = briefing ? kReading : 0.4f + Reaction();
  }
  if (now - panelSince_ < lookFor_) return true;
  if (briefing) Read(*ui.LevelBrief);
  engine::GameObject* button = briefing ? FindShown(ui.LevelBrief.get(), "PlayButton")
                                : goOn     ? goOn
                                           : FindShown(ui.LevelFailed.get(), "RetryButton");
  if (Tap(button)) {
    panelSince_ = -1;
  }
  return true;
}

void NovicePlayer::Read(const engine::GameObject& briefing) {
  std::string said;
  for (const ui::Text* t : briefing.GetComponentsInChildren<ui::Text>(false)) said += t->text + " ";
  std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return std::tolower(c); });
  // All it knows of trampolines is what the briefing says of them.
  toldLeanIn_ = said.find("trampoline") != std::string::npos && said.find("lean") != std::string::npos;
}

void NovicePlayer::See(const engine::GameObject& character) {
  const double now = engine::Time::unscaledTime();
  angle_ = Degrees(character);
  const float y = character.position().y;
  sights_.push_back({now, angle_});
  // The eye judges a turn's speed over about a tenth of a second.
  while (sights_.size() > 2 && now - sights_[1].at >= 0.1) sights_.erase(sights_.begin());
  const Sight& first = sights_.front();
  spin_ = now > first.at ? WrapDegrees(angle_ - first.angle) / static_cast<float>(now - first.at) : 0;
  const float dt = engine::Time::unscaledDeltaTime();
  if (dt > 0) fallSpeed_ = (y - y_) / dt;
  y_ = y;
  z_ = character.position().z;
  // The ring on screen, found again in each scene.
  if (!ring_) ring_ = engine::FindObjectOfType<FlightRing>();
  const FlightRing* ring = ring_.get();
  ringGreen_ = ring && ring->shown() && ring->green();
}

void NovicePlayer::Crouch() {
  // The jump goes when Space comes up.
  if (!down_[kSpace] && !Busy(kSpace)) stage_ = Stage::Flying;
}

void NovicePlayer::Fly(const engine::GameObject& character) {
  // Thrown up again by the trampoline it went for: the next piece is the target now.
  if (fallSpeed_ < -2) falling_ = true;
  if (targetIsBed_ && falling_ && fallSpeed_ > 1 && z_ < targetNear_ + 0.5f) {
    bed_ = target_;
    falling_ = false;
    const engine::GameObject* bed = nullptr;
    for (const course::AheadPiece& p : course::UsablePieces())
      if (p.piece && p.piece->name() == bed_) bed = p.piece.get();
    if (engine::GameObject* next = course::NextPiece(character, bed, nullptr)) {
      target_ = next->name();
      engine::GameObject* root = nullptr;
      targetIsBed_ = course::Classify(*next, &root) == course::PieceKind::Trampoline;
      Ends(*next, &targetNear_, &targetFar_);
    }
  }
  const double now = engine::Time::unscaledTime();
  if (Busy(kBack) || Busy(kFront) || now < settleUntil_) return;
  if (targetIsBed_ && toldLeanIn_ && !bedLean_.count(target_))
    bedLean_[target_] = -std::uniform_real_distribution<float>(35, 45)(rng_);
  const float want = targetIsBed_ && bedLean_.count(target_) ? bedLean_[target_] : 0;
  // Leaning into a trampoline: any clear lean will do while the ring is green. Not green
  // though leaning (the last press was the front one), a tap of BACK, as the briefing says.
  if (want < 0 && angle_ < -28 && angle_ > -70 && std::abs(spin_) < 90) {
    if (!ringGreen_) settleUntil_ = Press(kBack, Reaction(), kShortestPress) + 0.5 * Reaction();
    return;
  }
  float away = WrapDegrees(want - angle_);
  // Upside down and turning: it goes on round the way he turns rather than back.
  if (std::abs(away) > 120 && std::abs(spin_) > 60 && away * spin_ < 0) away += away < 0 ? 360 : -360;
  // Where it expects him to come to rest: he turns on while it reacts and for a while
  // after the key is let go, by as much as its habit guesses.
  const float error = away - spin_ * anticipation_;
  // Close enough, the more so when the ring says he is inside the landing window.
  if (std::abs(error) < (want == 0 && ringGreen_ ? 15 : 10)) return;
  // A press as long as it thinks the turn needs, then a look at what it did.
  const double up = Press(error < 0 ? kBack : kFront, Reaction(), std::min(0.4f, std::abs(error) / gain_));
  settleUntil_ = up + 0.5 * Reaction();
}

void NovicePlayer::Crashed() {
  counted_ = true;
  const bool shortOf = z_ > targetNear_ + 0.05f;
  const bool past = z_ < targetFar_ - 0.05f;
  char line[200];
  const char* lesson = "";
  if (shortOf || past) {
    const float more = shortOf ? 1.0f : -1.0f;
    if (!bed_.empty()) {
      // Thrown by the trampoline, not far enough (or too far): lean into it more (less).
      float& lean = bedLean_[bed_];
      if (shortOf && lean > -20)
        lean = -std::uniform_real_distribution<float>(35, 45)(rng_);
      else
        lean = std::clamp(lean - 10 * more, -65.0f, 0.0f);
      lesson = shortOf ? "lean into the trampoline more" : "lean into the trampoline less";
    } else {
      float& hold = crouchHold_[target_];
      hold = std::clamp(hold + 0.04f * more, 0.06f, 0.6f);
      lesson = shortOf ? "lean more before letting go" : "lean less before letting go";
    }
  } else if (targetIsBed_ && bedLean_.count(target_) && bedLean_[target_] < -20) {
    bedLean_[target_] = std::min(-25.0f, bedLean_[target_] + 12);
    lesson = "lean less onto the trampoline";
  } else {
    const bool over = (angle_ < 0 ? -1 : 1) == lastSpin_;
    anticipation_ = std::clamp(anticipation_ + (over ? 0.1f : -0.07f), 0.1f, 1.2f);
    gain_ = std::clamp(gain_ * (over ? 1.15f : 0.87f), 150.0f, 1500.0f);
    lesson = over ? "stop spinning earlier" : "hold the spin longer";
  }
  std::snprintf(line, sizeof line, "try %d: for %s%s%s, %s at z %.2f (piece %.2f..%.2f), angle %.0f -> %s", tries_,
                target_.c_str(), bed_.empty() ? "" : " from ", bed_.c_str(),
                shortOf ? "short" : past ? "past" : "on it", z_, targetNear_, targetFar_, angle_, lesson);
  crashes_.push_back(line);
}
