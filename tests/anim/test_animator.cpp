/*
 * Builds animators from controllers written as JSON text and checks their state changes, poses,
 * events and clocks. Setting a controller enters its first state and poses the object at once, so
 * the tests create the children that a clip animates beforehand. Apart from the two time tests at
 * the end, which let the world run, they move an animator by calling Advance with exact steps, and
 * each step goes on from the state and time the last one left. Events are seen through a probe
 * component on the animator's own object, which writes down the calls it gets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"

using namespace engine;
using anim::Animator;

namespace {

// Receives animation events by name.
class AnimEventProbe : public Component {
  ENGINE_COMPONENT(AnimEventProbe)
 public:
  // Entries read "Hit@" and the frame number, or "Tag:" and the event's argument, in the order of
  // the calls.
  std::vector<std::string> calls;
  // Runs inside the animator's own step, after the call is recorded, so a test can change the
  // animator's state while its events are being sent. May be left empty.
  std::function<void()> onHit;
  void Hit() {
    calls.push_back("Hit@" + std::to_string(Time::frameCount()));
    if (onHit) onHit();
  }
  void Tag(const std::string& s) { calls.push_back("Tag:" + s); }
  // Events name their receiver by text, so the names here must match the "function" values in the
  // JSON. Hit takes no argument; Tag receives the event's "arg".
  static void VisitMethods(MethodTable<AnimEventProbe>& m) {
    m("Hit", &AnimEventProbe::Hit);
    m("Tag", &AnimEventProbe::Tag);
  }
};
// Lets a scene file create the probe by its type name, as the last test does.
REGISTER_COMPONENT(AnimEventProbe);

// Idle <-> Open on the bool "Open"; the trigger "Kick" from any state to Kicked, which
// returns to Idle at its end.
const char* kDoor = R"({
  "parameters": [ { "name": "Open", "type": "Bool" }, { "name": "Kick", "type": "Trigger" },
                  { "name": "Speed", "type": "Float" } ],
  "clips": [ { "name": "KickClip", "length": 1 } ],
  "states": [ { "name": "Idle" }, { "name": "Open" }, { "name": "Kicked", "clip": "KickClip" },
              { "name": "Fast" } ],
  "transitions": [
    { "to": "Kicked", "conditions": [ { "parameter": "Kick" } ], "canTransitionToSelf": false },
    { "from": "Idle", "to": "Open", "conditions": [ { "parameter": "Open", "value": true } ] },
    { "from": "Open", "to": "Idle", "conditions": [ { "parameter": "Open", "value": false } ] },
    { "from": "Idle", "to": "Fast", "conditions": [ { "parameter": "Speed", "mode": "Greater", "value": 2.5 } ] },
    { "from": "Kicked", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] })";

class AnimatorTest : public testing_support::AnimWorldTest {
 protected:
  // Without an object it makes one called "Thing", a name the expected warnings contain. Children
  // and widgets that the clip animates should exist before the call, since the first state is
  // entered and its targets are looked up here.
  Animator* MakeAnimator(const char* json, GameObject* obj = nullptr) {
    if (!obj) obj = CreateObject("Thing");
    auto* a = obj->AddComponent<Animator>();
    a->SetController(Controller(json));
    return a;
  }
};

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsBothWays) {
  Animator* a = MakeAnimator(kDoor);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetBool("Open", true);
  EXPECT_TRUE(a->GetBool("Open"));
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Open");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Open");  // a bool is not consumed, but nothing leaves Open on true
  a->SetBool("Open", false);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  Animator* a = MakeAnimator(kDoor);
  a->SetTrigger("Kick");
  EXPECT_TRUE(a->IsTriggerSet("Kick"));
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Kicked");
  EXPECT_FALSE(a->IsTriggerSet("Kick"));
  // The step that took the kick already counted 0.1 s in Kicked, so this one brings it to 1.1 s.
  // Transitions are looked at before a step's time is added, which is why the exit happens in the
  // next step and not in this one.
  a->Advance(1.0f);  // reaches exit time 1
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Idle");  // consumed: no second kick

  // Set while no transition may take it (no self transition): it waits, then fires once.
  a->SetTrigger("Kick");
  // Kicks from Idle and uses up the trigger, so the one set next waits inside Kicked.
  a->Advance(0.1f);
  a->SetTrigger("Kick");
  a->Advance(0.5f);
  EXPECT_EQ(a->currentStateName(), "Kicked");
  // 0.1 s from the step that entered the state and 0.5 s from the one after it.
  EXPECT_NEAR(a->stateTime(), 0.6f, 1e-5);  // not restarted
  EXPECT_TRUE(a->IsTriggerSet("Kick"));
  // Brings the state to 1.2 s, past its end. Two steps of no length follow because a step takes at
  // most one transition: the first goes to Idle and the second starts the kick.
  a->Advance(0.6f);
  a->Advance(0.0f);  // exit to Idle
  a->Advance(0.0f);  // the waiting trigger kicks again
  EXPECT_EQ(a->currentStateName(), "Kicked");
  EXPECT_FALSE(a->IsTriggerSet("Kick"));

  // A trigger that has not been taken yet can be withdrawn.
  a->SetTrigger("Kick");
  a->ResetTrigger("Kick");
  EXPECT_FALSE(a->IsTriggerSet("Kick"));
}

TEST_F(AnimatorTest, FloatConditionAndPlayAndUnknownNames) {
  Animator* a = MakeAnimator(kDoor);
  // Exactly the threshold, and 2.5 has an exact binary form, so no rounding can tip the
  // comparison.
  a->SetFloat("Speed", 2.5f);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Idle");  // Greater, not equal
  a->SetFloat("Speed", 3.0f);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Fast");

  // Play needs no transition: the controller has none from Fast to Open. An unknown name leaves
  // the current state as it was and logs a warning.
  a->Play("Open");
  EXPECT_EQ(a->currentStateName(), "Open");
  a->Play("Nowhere");
  EXPECT_EQ(a->currentStateName(), "Open");
  a->SetBool("Missing", true);
  // The name exists but with another type, and it is refused just like a missing one.
  a->SetTrigger("Open");  // a bool, not a trigger
  EXPECT_FALSE(a->GetBool("Missing"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Animator on 'Thing': no state 'Nowhere'"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Animator on 'Thing': SetBool: no Bool parameter 'Missing'"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Animator on 'Thing': SetTrigger: no Trigger parameter 'Open'"));
}

TEST_F(AnimatorTest, ReenablingRestartsInDefaultStateWithDefaults) {
  Animator* a = MakeAnimator(kDoor);
  a->SetBool("Open", true);
  a->Advance(0.1f);
  ASSERT_EQ(a->currentStateName(), "Open");
  // Switching the object off and on resets the parameters along with the state. Had "Open" stayed
  // true, the next step would lead straight back to Open.
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("Open"));
}

TEST_F(AnimatorTest, ControllerProblemsAreLoggedAndTheRestKept) {
  // Three faults in one controller: a clip, a target state and a parameter that do not exist. The
  // last transition is intact and must still work.
  Animator* a = MakeAnimator(R"({
    "parameters": [ { "name": "Go", "type": "Trigger" } ],
    "states": [ { "name": "A" }, { "name": "B", "clip": "Nope" } ],
    "transitions": [ { "from": "A", "to": "C", "conditions": [ { "parameter": "Go" } ] },
                     { "from": "A", "to": "B", "conditions": [ { "parameter": "Stop" } ] },
                     { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" } ] } ] })");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Animator controller 'test': state 'B': no clip 'Nope'"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Animator controller 'test': transition 'A' to 'C': unknown state"));
  EXPECT_TRUE(
      Log::Contains(LogLevel::Error, "Animator controller 'test': transition 'A' to 'B': unknown parameter 'Stop'"));
  // State B can still be entered although its clip was not found.
  a->SetTrigger("Go");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "B");
}

// ---- poses ------------------------------------------------------------------------

class AnimatorPoseTest : public AnimatorTest {};

TEST_F(AnimatorPoseTest, KeysInterpolateLinearlyAndHoldOutside) {
  GameObject* root = CreateObject("Root");
  // The tracks find their objects by name along a path from the animator's object, "Body/Arm", so
  // these names and their nesting must match it.
  GameObject* arm = CreateObject("Arm", CreateObject("Body", root));
  Animator* a = MakeAnimator(R"({
    "clips": [ { "name": "Wave", "length": 4, "tracks": [
      { "path": "Body/Arm", "property": "localPosition",
        "keys": [ { "time": 1, "value": [0, 0, 0] }, { "time": 2, "value": [10, 0, -4] },
                  { "time": 3, "value": [10, 20, -4] } ] },
      { "property": "localScale.y", "keys": [ { "time": 0, "value": 1 }, { "time": 4, "value": 3 } ] },
      { "path": "Body", "component": "GameObject", "property": "active",
        "keys": [ { "time": 0, "value": true }, { "time": 3.5, "value": false } ] } ] } ],
    "states": [ { "name": "Wave", "clip": "Wave" } ] })",
                                 root);
  // The time is counted from the start of the clip, not from the case before.
  struct Case {
    float at;
    Vec3 arm;
    float scaleY;
    bool bodyActive;
  };
  // At 1.5 the arm is halfway between its keys at 1 and 2, so x is 5 and z is -2. At 2.25 it is a
  // quarter of the way from 0 to 20, so y is 5, and the scale is 1 + 2 * 2.25 / 4 = 2.125. Before
  // the first key and after the last the nearest value holds, also at 9, far past the clip's
  // length of 4. A true or false track does not blend: it switches at its key, between 3.4 and
  // 3.9.
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 1.0f, true},       {0.5f, {0, 0, 0}, 1.25f, true},      {1.5f, {5, 0, -2}, 1.75f, true},
      {2.25f, {10, 5, -4}, 2.125f, true}, {3.4f, {10, 20, -4}, 2.7f, true},    {3.9f, {10, 20, -4}, 2.95f, false},
      {9.0f, {10, 20, -4}, 3.0f, false},
  };
  // Advance takes a step, so the loop passes the difference to the case before; the cases must
  // therefore stay in rising order of time.
  float now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    a->Advance(c.at - now);
    now = c.at;
    EXPECT_NEAR(arm->localPosition().x, c.arm.x, 1e-4);
    EXPECT_NEAR(arm->localPosition().y, c.arm.y, 1e-4);
    EXPECT_NEAR(arm->localPosition().z, c.arm.z, 1e-4);
    EXPECT_NEAR(root->localScale().y, c.scaleY, 1e-4);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);  // one channel only
    EXPECT_EQ(root->Find("Body")->activeSelf(), c.bodyActive);
  }
}

TEST_F(AnimatorPoseTest, LoopWrapsAndEulerKeysSpinPastFullTurns) {
  GameObject* root = CreateObject("Spinner");
  Animator* a = MakeAnimator(R"({
    "clips": [ { "name": "Spin", "length": 2, "loop": true, "tracks": [
      { "property": "localEulerAngles", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 720, 0] } ] } ] } ],
    "states": [ { "name": "Spin", "clip": "Spin" } ] })",
                                 root);
  a->Advance(0.25f);  // 90 degrees: a linear quaternion blend of 0 and 720 would stay put
  EXPECT_NEAR(root->localEulerAngles().y, 90.0f, 1e-2);
  a->Advance(2.0f);  // one full loop later: the same pose
  EXPECT_NEAR(root->localEulerAngles().y, 90.0f, 1e-2);
  // 2.25 s of a 2 s clip: the value counts the finished loops and does not wrap with the pose.
  EXPECT_NEAR(a->normalizedTime(), 1.125f, 1e-5);
}

TEST_F(AnimatorPoseTest, WidgetColourAndGroupOpacity) {
  GameObject* root = CreateObject("Fader");
  GameObject* cover = CreateObject("Cover", root);
  auto* img = cover->AddComponent<ui::Image>();
  // Red, green and blue are set to different values so that an alpha track which touched them
  // would show.
  img->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  auto* group = root->AddComponent<ui::CanvasGroup>();
  Animator* a = MakeAnimator(R"({
    "clips": [ { "name": "Show", "length": 1, "tracks": [
      { "path": "Cover", "component": "Image", "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] },
      { "component": "CanvasGroup", "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0.5 } ] } ] },
      { "name": "Tint", "length": 1, "tracks": [
      { "path": "Cover", "component": "Graphic", "property": "color", "keys": [ { "time": 0, "value": "#000000" }, { "time": 1, "value": [1, 0, 1, 0] } ] } ] } ],
    "states": [ { "name": "Show", "clip": "Show" }, { "name": "Tint", "clip": "Tint" } ] })",
                                 root);
  // The image started opaque; the clip's first key has replaced that before any step was made.
  EXPECT_FLOAT_EQ(img->color.a, 0.0f);  // posed on entry
  a->Advance(0.5f);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-5);
  EXPECT_NEAR(img->color.r, 0.2f, 1e-5);  // the other channels untouched
  // Halfway from 1 to 0.5.
  EXPECT_NEAR(group->alpha, 0.75f, 1e-5);
  // This clip reaches the same image through "Graphic" where the first used "Image". Its first key
  // has no alpha and counts as opaque, so a quarter of the way gives red 0.25 and alpha 1 - 0.25 =
  // 0.75.
  a->Play("Tint");
  a->Advance(0.25f);
  EXPECT_NEAR(img->color.r, 0.25f, 1e-5);
  EXPECT_NEAR(img->color.g, 0.0f, 1e-5);
  EXPECT_NEAR(img->color.a, 0.75f, 1e-5);
}

TEST_F(AnimatorPoseTest, MissingTargetsAndPropertiesAreReportedOnce) {
  GameObject* root = CreateObject("Lonely");
  Animator* a = MakeAnimator(R"({
    "clips": [ { "name": "C", "length": 1, "tracks": [
      { "path": "Ghost", "property": "localPosition.x", "keys": [ { "time": 0, "value": 1 } ] },
      { "property": "wobble", "keys": [ { "time": 0, "value": 1 } ] },
      { "property": "localScale", "keys": [ { "time": 0, "value": 1 } ] } ] } ],
    "states": [ { "name": "C", "clip": "C" } ] })",
                                 root);
  // Tracks are numbered from 0, so track 1 is the second one listed. These two faults are found in
  // the controller itself and name it; the missing object depends on the scene and is reported
  // under the animator's object.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Animator controller 'test': clip 'C' track 1: no animatable property Transform.wobble"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "Animator controller 'test': clip 'C' track 2: a key has 1 values, the property takes 3"));
  const std::string ghost = "Animator on 'Lonely': clip 'C': no object 'Ghost'";
  a->Play("C");
  a->Advance(0.5f);
  // The state has been entered twice by now, on creation and by Play, and the message still
  // appears once.
  EXPECT_EQ(Log::Count(ghost), 1);
  // The object appears later: the next entry binds it.
  GameObject* g = CreateObject("Ghost", root);
  // Entering the state again is what looks up the missing object, and it is posed without a step.
  a->Play("C");
  EXPECT_FLOAT_EQ(g->localPosition().x, 1.0f);
}

// ---- events -----------------------------------------------------------------------

class AnimatorEventTest : public AnimatorTest {
 protected:
  // Set by Make, so a test has to call that before it looks at the probe.
  AnimEventProbe* probe = nullptr;
  // The probe goes on the animator's own object, where the events look for their receiver.
  Animator* Make(const char* json) {
    GameObject* o = CreateObject("Actor");
    probe = o->AddComponent<AnimEventProbe>();
    return MakeAnimator(json, o);
  }
};

// "Once" comes first and is the state an animator starts in. Its second event lies exactly at the
// clip's end, and the first event of "Loop" exactly at its start, the two places where an event is
// easily missed or sent twice.
const char* kEvents = R"({
  "clips": [ { "name": "Once", "length": 1, "events": [ { "time": 0.5, "function": "Hit" },
                                                        { "time": 1, "function": "Tag", "arg": "end" } ] },
             { "name": "Loop", "length": 1, "loop": true, "events": [ { "time": 0, "function": "Tag", "arg": "start" },
                                                                      { "time": 0.5, "function": "Hit" } ] } ],
  "states": [ { "name": "Once", "clip": "Once" }, { "name": "Loop", "clip": "Loop" } ] })";

TEST_F(AnimatorEventTest, EventFiresOnceAtItsTimeEvenWithBigSteps) {
  Animator* a = Make(kEvents);
  a->Advance(0.49f);
  EXPECT_TRUE(probe->calls.empty());
  a->Advance(0.01f);  // exactly at 0.5
  EXPECT_EQ(probe->calls.size(), 1u);
  // The step before ended on the event and sent it; this one starts there and must not send it
  // again.
  a->Advance(0.2f);
  EXPECT_EQ(probe->calls.size(), 1u);

  // Playing the current state starts it over, so its events become due once more.
  a->Play("Once");
  probe->calls.clear();
  a->Advance(100.0f);  // one step over both events and far beyond the end
  EXPECT_EQ(probe->calls.size(), 2u);
  EXPECT_EQ(probe->calls.back(), "Tag:end");
  // Time beyond the end of a clip that does not loop sends nothing again.
  a->Advance(100.0f);
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(AnimatorEventTest, LoopingClipFiresEachEventAtMostOncePerUpdate) {
  Animator* a = Make(kEvents);
  a->Play("Loop");
  a->Advance(0.25f);  // the event at the start fires on the first update
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_EQ(probe->calls[0], "Tag:start");
  a->Advance(0.5f);  // 0.75: Hit
  a->Advance(0.5f);  // 1.25: the next loop's start
  // From 1.25 to 8.25 the first event met is Hit at 1.5, then the start at 2, so the order is Hit,
  // Tag and not the order in the clip.
  a->Advance(7.0f);  // seven loops in one update: each event once, in the order they fall
  std::vector<std::string> names;
  // Three letters are enough to tell the calls apart and leave out the frame number that Hit adds.
  for (auto& c : probe->calls) names.push_back(c.substr(0, 3));
  EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Hit", "Tag", "Hit", "Tag"}));
}

TEST_F(AnimatorEventTest, ReceiverThatChangesStateStopsTheRestOfTheClipsEvents) {
  Animator* a = Make(kEvents);
  // Both events of "Once" fall within the single step of 2 s below. Hit comes first and leaves the
  // state during that step, so the event at 1 is dropped, and the start event of "Loop" is not
  // sent in that step either.
  probe->onHit = [a] { a->Play("Loop"); };
  a->Advance(2.0f);
  EXPECT_EQ(probe->calls.size(), 1u);  // "Tag:end" belonged to the clip left
  EXPECT_EQ(a->currentStateName(), "Loop");
}

TEST_F(AnimatorEventTest, EventWithoutReceiverLogsOnce) {
  GameObject* o = CreateObject("Mute");
  Animator* a = MakeAnimator(kEvents, o);
  // Passes the event at 0.5 but not the one at the end, which would log a message of its own. The
  // second round passes it again to show that the message is not repeated.
  a->Advance(0.6f);
  a->Play("Once");
  a->Advance(0.6f);
  EXPECT_EQ(Log::Count("Animation event 'Hit' on 'Mute' has no receiver"), 1);
}

// ---- time -------------------------------------------------------------------------

const char* kRamp = R"({
  "clips": [ { "name": "Ramp", "length": 1.5, "tracks": [
    { "property": "localPosition.x", "keys": [ { "time": 0, "value": 0 }, { "time": 1.5, "value": 1.5 } ] } ],
    "events": [ { "time": 1.5, "function": "Hit" } ] } ],
  "states": [ { "name": "Ramp", "clip": "Ramp" } ] })";

TEST_F(AnimatorEventTest, UnscaledModeRunsInRealTimeWhileTheGameIsAlmostStopped) {
  GameObject* slow = CreateObject("Slow");
  Animator* scaled = MakeAnimator(kRamp, slow);
  // Make sets the probe, so the calls counted below are those of the unscaled animator.
  Animator* real = Make(kRamp);
  real->updateMode = anim::AnimatorUpdateMode::UnscaledTime;
  Time::SetTimeScale(0.00001f);
  RunFor(1.0);
  // The ramp's x equals the seconds played, so the position reads as a clock: about 1 here, while
  // the scaled one has had about 0.00001 s.
  EXPECT_NEAR(real->gameObject().localPosition().x, 1.0f, 0.02f);
  EXPECT_LT(slow->localPosition().x, 0.001f);
  EXPECT_TRUE(probe->calls.empty());
  // Reaches 1.55 s, just past the clip's end at 1.5, where its event lies and where x stops.
  RunFor(0.55);
  EXPECT_EQ(probe->calls.size(), 1u);
  EXPECT_FLOAT_EQ(real->gameObject().localPosition().x, 1.5f);
  EXPECT_EQ(scaled->currentStateName(), "Ramp");
}

TEST_F(AnimatorEventTest, ControllerLoadsFromResourceNamedInSceneFile) {
  // Both files must be in place before the scene is loaded; the controller's name in the scene is
  // the resource's path without ".json".
  WriteResource("Animators/Ramp", kRamp);
  WriteScene("RampScene", R"({ "objects": [ { "name": "Actor", "components": [
      { "type": "AnimEventProbe" },
      { "type": "Animator", "controller": "Animators/Ramp", "updateMode": "UnscaledTime" } ] } ] })");
  world->LoadScene("RampScene");
  Frame();
  GameObject* actor = world->FindObjectByName("Actor");
  ASSERT_NE(actor, nullptr);
  auto* a = actor->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentStateName(), "Ramp");
  // Longer than the clip's 1.5 s, so its end event has been sent once and x holds its last value.
  RunFor(2.0);
  EXPECT_EQ(actor->GetComponent<AnimEventProbe>()->calls.size(), 1u);
  EXPECT_FLOAT_EQ(actor->localPosition().x, 1.5f);
}

}  // namespace
