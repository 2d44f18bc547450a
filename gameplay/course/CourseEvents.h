// What happens on the course, as the rules see it, and the figures it makes.
//
// The rules' components raise an event at each jump, counted landing, trampoline throw and
// crash. Raising one also keeps the score: the level run's flips, landings (and how many of
// them perfect) and falls, and the flight whose full turns make the flips. Whoever shows
// the course (the feel, a robot player, a test) subscribes; nothing here knows who listens,
// so the figures come out the same with nobody listening.
//
// One per world, as a world system; the flight starts afresh with every scene.
#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "gameplay/course/FlipCounter.h"
#include "gameplay/course/LandingGrade.h"
#include "gameplay/course/PlayerHandle.h"

namespace course {

// The turns of a flight that ended in a touchdown or a throw.
struct FlightTurns {
  bool flew = false;  // a flight was running; without one there are no turns
  int back = 0;
  int front = 0;
};

struct Landing {
  engine::GameObject& character;
  engine::GameObject& surface;
  float pitch;  // signed degrees as he came in: what the grade is made from
  LandingGrade grade;
  FlightTurns turns;
  bool restingPlatform;  // a platform that has no landing sound of its own
};

struct Throw {
  engine::GameObject& character;
  const engine::GameObject* from;  // the trampoline; null: not known
  FlightTurns turns;               // of the flight that ended on the trampoline
};

struct Crash {
  engine::GameObject& ragdoll;
  CrashKind cause;
};

class CourseEvents : public engine::System {
 public:
  static CourseEvents& Of(engine::World& world) { return world.GetOrAddSystem<CourseEvents>(); }
  static CourseEvents& Get() { return Of(engine::World::Get()); }

  engine::Event<engine::GameObject&> jumped;
  engine::Event<const Landing&> landed;
  engine::Event<const Throw&> thrown;
  engine::Event<const Crash&> crashed;

  // From the rules.
  void RaiseJumped(engine::GameObject& character);
  // A counted touchdown, graded as he came in.
  void RaiseLanded(engine::GameObject& character, engine::GameObject& surface, bool restingPlatform);
  void RaiseThrown(engine::GameObject& character, const engine::GameObject* from);
  void RaiseCrashed(engine::GameObject& ragdoll, CrashKind cause);
  // Once a frame, in the frame's updates: follows the flyer's turn. A flyer held in place
  // again (back on a deck without a rule of its own, or put on a platform) ends the flight.
  void TrackFlight();

  // The flight in the air now.
  bool flying() const { return flips_.flying(); }
  engine::GameObject* flyer() const { return flyer_.get(); }
  // It heads for a trampoline: the long throw's window is the one that carries him on.
  bool towardsTrampoline() const { return towardsTrampoline_; }
  // His lean now is inside the window that matters for where he heads.
  bool InWindow() const;

  void OnSceneUnloaded() override;

 private:
  void Begin(engine::GameObject& character, const engine::GameObject* from);
  // The turns counted so far become the level's; the flight ends.
  FlightTurns TakeTurns();

  FlipCounter flips_;
  engine::Ref<engine::GameObject> flyer_;
  bool towardsTrampoline_ = false;
};

}  // namespace course
