/*
 * Slows and rights a falling body on each physics step, with open_ carrying the state between
 * steps. A closed parachute opens once the fall is fast enough and the store power can be spent;
 * an open one limits the fall and steers the spin.
 */
#include "gameplay/course/Parachute.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/StorePowers.h"
#include "physics/Rigidbody.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::StorePowers;
using TolvarInteractive::Shared::GameState;

void Parachute::FixedUpdate() {
  engine::Rigidbody* rb = gameObject().GetComponent<engine::Rigidbody>();
  if (!rb || rb->isKinematic || GameManager::Instance().CurrentGameState == GameState::GameLoose) {
    open_ = false;
    return;
  }
  const engine::Vec3 v = rb->velocity();
  if (!open_) {
    // Speed is tested first, so a slow fall never spends the power: with OpenSpeed 9, a v.y of -8
    // returns before Use is called.
    if (v.y >= -OpenSpeed || !StorePowers::Use(StorePowers::kParachute)) return;
    open_ = true;
    engine::Log::Info("Parachute: open");
  }
  // Landed, or thrown up again: the fall is over.
  if (v.y > -0.05f) {
    open_ = false;
    engine::Log::Info("Parachute: closed");
    return;
  }
  rb->SetVelocity({v.x, std::max(v.y, -SinkSpeed), v.z});
  // The pitch about the body's x axis (w >= 0): turned back towards upright, other spin damped.
  const engine::Quat q = gameObject().rotation();
  // For a pure turn about x, q.x is sin(pitch / 2): a 30 degree lean gives about 0.26, a pitch of
  // 0.52 radians and, at Uprighting 6, a rate of about -3.1 radians a second.
  const float pitch = 2.0f * std::asin(std::clamp(q.x, -1.0f, 1.0f));
  const float keep = std::max(0.0f, 1.0f - Uprighting * static_cast<float>(engine::Time::fixedDeltaTime()));
  const engine::Vec3 w = rb->angularVelocity();
  rb->SetAngularVelocity({-pitch * Uprighting, w.y * keep, w.z * keep});
}
