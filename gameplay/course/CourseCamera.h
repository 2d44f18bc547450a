// The gameplay camera: frames the active character from the side while the course runs
// along z, easing after it so that hops and throws do not shake the picture. It holds
// still while there is no character to follow (after a fall, the ragdoll lies in view).
// A screen taller than wide shows much less of the course sideways at the same field of
// view, so there the camera stands farther back, leads less and opens its view a little.
//
// Beyond the offset it frames the soldier together with what lies ahead of him:
// - it leads along the course towards the next piece he can go on from, and stands back
//   far enough (up to MaxDistance) to show both;
// - it stands back as he climbs, so that the deck he left (or the piece ahead, whichever
//   is lower) never sinks below BottomMargin of the screen, where the buttons are, and
//   his head stays below TopMargin.
// After a checkpoint restart it starts where the last scene's camera was and glides to
// the new deck. On a crash it pushes in on the body and shakes for a moment. All its
// easing runs on real time, so a slowed game still settles the view.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "gameplay/course/CourseAhead.h"

class CourseCamera : public engine::Component {
  ENGINE_COMPONENT(CourseCamera)
 public:
  // Where the last gameplay scene's camera stood (a checkpoint restart glides on from
  // there): kept and given back by a replay of a try that starts at a checkpoint.
  static std::optional<engine::Vec3> CarriedView();
  static void CarryView(std::optional<engine::Vec3> position);
  // Followed object; empty: the gameplay controller's active character.
  engine::Ref<engine::GameObject> Target;
  // Camera position relative to the followed object.
  engine::Vec3 Offset{-12, 2.5f, -2};
  // How quickly the camera catches up, per second (0: it jumps there).
  float FollowRate = 3;
  // On a portrait screen: the position relative to the followed object, and the camera's
  // vertical field of view in degrees (0 keeps the camera's own).
  engine::Vec3 PortraitOffset{-15, 2.2f, -1};
  float PortraitFieldOfView = 62;
  // Framing of the course ahead (shares of the screen; 0 for LeadShare turns it off).
  float LeadShare = 0.5f;      // of the way to the next piece's middle
  float MaxLead = 6;           // metres
  float MaxDistance = 22;      // metres sideways at most
  float BottomMargin = 0.28f;  // of the screen's height, kept clear of the course
  float TopMargin = 0.2f;     // the clock and the objective sit there
  float SideMargin = 0.12f;
  float Height = 1.8f;  // of the followed character, for the top margin

  // The offset in use for this screen (fixed at Start: the orientation is fixed for the run).
  engine::Vec3 CurrentOffset() const { return portrait_ ? PortraitOffset : Offset; }

  // Follows `body` from `share` of the usual distance (a crash).
  void PushIn(engine::GameObject* body, float share);
  // Shakes by up to `strength` metres, dying away over `seconds` of real time.
  void Shake(float strength, float seconds);

  // The position the camera goes for when following `at` (feet), with the lowest point to
  // keep in view at `groundY` and the next piece's middle at `aheadZ` (or none).
  engine::Vec3 Framing(const engine::Vec3& at, float groundY, const float* aheadZ) const;

  void Start() override;
  void LateUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("Target", Target);
    v("Offset", Offset);
    v("FollowRate", FollowRate);
    v("PortraitOffset", PortraitOffset);
    v("PortraitFieldOfView", PortraitFieldOfView);
    v("LeadShare", LeadShare);
    v("MaxLead", MaxLead);
    v("MaxDistance", MaxDistance);
    v("BottomMargin", BottomMargin);
    v("TopMargin", TopMargin);
    v("SideMargin", SideMargin);
    v("Height", Height);
  }

 private:
  engine::GameObject* Followed() const;
  void TrackGround(const engine::GameObject& followed);
  engine::Vec3 ShakeOffset() const;
  // Keeps the character's head and feet on the screen whatever the easing's lag.
  void KeepInView(const engine::Vec3& at);

  bool portrait_ = false;
  float fieldOfView_ = 60;
  float aspect_ = 16.0f / 9.0f;
  engine::Vec3 eased_{0, 0, 0};  // the smooth position; the shake goes on top
  // The lowest deck to keep in view: where the character last stood.
  float groundY_ = 0;
  bool haveGround_ = false;
  std::vector<course::AheadPiece> pieces_;  // gathered once: the course stands still
  bool gathered_ = false;
  engine::Ref<engine::GameObject> ahead_;
  float aheadZ_ = 0;
  int aheadFrame_ = -1000;
  float pushIn_ = 1;  // share of the distance kept
  double shakeSince_ = -1;
  float shakeStrength_ = 0, shakeSeconds_ = 0;
};
