// A beginner at the keyboard, as a model: it plays the gameplay scene with the keys (Space,
// A, D through the key bindings), from what is on screen only: the soldier's angle and
// where he is drawn, the flight ring's colour, the course's pieces where they stand, the
// briefing's words and the panels. It reacts late (a reaction time drawn per action),
// presses and lets go imprecisely, has its own habits of judging how far a turn carries
// on and how much a press turns him, and knows of the game only what the briefing says.
//
// The crouch ("lean back while you crouch, let go to jump") is too quick to steer by eye,
// so it is one movement of the hand: Space down, A for as long as it thinks right, Space
// up. In the air it corrects the soldier's angle with presses as long as it guesses they
// need, and looks at what each did before the next.
//
// Between tries it learns only what the last crash showed it: fell short of a piece (lean
// longer in the crouch, or lean into the trampoline), flew past it (lean shorter), landed
// crooked past upright (stop spinning earlier) or short of it (hold the spin longer).
// Come to rest where the jump is offered again (a deck just past a pad), it jumps on from
// there; stuck where no jump is offered, it starts again from the pause panel.
//
// Seeded: the same seed on the same clock plays the same way. It gives up after MaxTries
// lost tries; a won level ends its session at the level's panel.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class FlightRing;
class LUD_GameController;

class NovicePlayer : public engine::Component {
  ENGINE_COMPONENT(NovicePlayer)
 public:
  uint32_t Seed = 1;
  int MaxTries = 3;
  // Seconds from seeing something to a key moving, drawn per action.
  float ReactionMin = 0.2f;
  float ReactionMax = 0.3f;
  // How far each press and release strays from when it was meant (seconds, either way).
  float TimingNoise = 0.08f;

  // Makes the process's beginner (once), playing with `seed`.
  static NovicePlayer* Install(uint32_t seed);
  // The same person on to another level: its habits and what it has learnt of its hand
  // stay (a hop to a piece it has not met starts from the lean that its past hops ended
  // on); the tries, the win and the crashes start again.
  void BeginLevel();

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("Seed", Seed);
    v("MaxTries", MaxTries);
    v("ReactionMin", ReactionMin);
    v("ReactionMax", ReactionMax);
    v("TimingNoise", TimingNoise);
  }

  // How the session went: the tries begun, whether one was won, and a line per lost try
  // (which piece it went for, what went wrong).
  int tries() const { return tries_; }
  bool won() const { return won_; }
  bool done() const { return won_ || gaveUp_; }
  const std::vector<std::string>& crashes() const { return crashes_; }

 private:
  enum class Stage { Waiting, Looking, Crouching, Flying, Over };
  enum Key { kSpace, kBack, kFront, kKeys };
  struct KeyEvent {
    double at;
    Key key;
    bool down;
  };

  bool HandlePanels(LUD_GameController& gc);
  void Read(const engine::GameObject& briefing);
  void See(const engine::GameObject& character);
  void Crouch();
  void Fly(const engine::GameObject& character);
  void Crashed();
  // A press of `key` `delay` seconds from now, held `hold` seconds, each give or take the
  // timing noise (never shorter than a hand can press). Returns when it comes up.
  double Press(Key key, double delay, double hold);
  void RunKeys();
  void LetGoOfEverything();
  bool Busy(Key key) const;  // a move of that key is still on its way
  float Reaction();
  float Noise();

  std::mt19937 rng_;
  Stage stage_ = Stage::Waiting;
  std::vector<KeyEvent> keys_;                 // moves on their way, in time order
  bool down_[kKeys] = {false, false, false};  // as the keys are now
  double stageSince_ = 0;
  double panelSince_ = -1;
  double stuckSince_ = -1;
  float lookFor_ = 0;  // the pause before a jump

  // What it sees of the soldier: his angle (degrees about x; negative leans towards the
  // course ahead, the way the back key turns him), its rate over the last tenth of a
  // second, where he is.
  engine::Ref<engine::GameObject> character_;
  struct Sight {
    double at;
    float angle;
  };
  std::vector<Sight> sights_;
  float angle_ = 0, spin_ = 0;
  float z_ = 0, y_ = 0, fallSpeed_ = 0;
  engine::Ref<FlightRing> ring_;
  bool ringGreen_ = false;

  // The piece it jumps for, and the trampoline that threw it on (if any).
  std::string target_, bed_;
  bool targetIsBed_ = false;
  bool falling_ = false;  // has come down since the jump or the last throw
  float targetNear_ = 0, targetFar_ = 0;  // the target's ends along the course (near > far)
  int lastSpin_ = 0;                      // -1 back, +1 front: the last spin key pressed

  // What it has learnt and its habits: how long to press A in the crouch before each piece,
  // how far to lean into each trampoline (degrees), how far ahead it judges where a turn
  // stops (seconds of the current spin), and how much turn it expects of a press.
  std::map<std::string, float> crouchHold_;  // seconds
  std::map<std::string, float> bedLean_;
  float anticipation_ = 0.3f;
  float gain_ = 500;         // degrees of turn it expects from a second on a spin key
  float gap_ = 0;            // seconds from A up to Space up in the crouch
  bool toldLeanIn_ = false;  // the briefing says to land leaning on a trampoline
  double settleUntil_ = 0;   // watching what its last press did
  bool jumpedHere_ = false;  // has jumped since this soldier was placed

  int tries_ = 0;
  bool won_ = false, gaveUp_ = false, counted_ = false;
  std::vector<std::string> crashes_;
};
