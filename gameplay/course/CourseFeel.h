// The payoff and the readability of the course, on top of its rules: what the player sees
// and feels when the soldier lands, is thrown and crashes. It listens to the course's
// events and reads the flight the rules follow; it never writes a figure, so the rules and
// the level's figures work the same without it.
//
// - In the air: the full turns are counted and a ring around the soldier turns green
//   while his lean is inside the landing window.
// - A counted landing: a grade at the soldier ("PERFECT" or "GOOD", and "+1 BACKFLIP" for
//   each full turn), a pulse of the piece's target, a dust burst.
// - A trampoline throw: the turns made so far are shown, and the soldier's
//   model squashes and springs back.
// - A crash: a slow motion of real seconds that then eases back to normal speed, the
//   camera pushing in on the body and shaking, and a dust burst where it hit.
//
// The grade and the slow motion run on real time, so neither hangs when the game is
// slowed or nearly stopped. The slow motion hands the time scale back only if nobody
// else changed it meanwhile (a pause keeps its own).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/FlightRing.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/Text.h"

class CourseCamera;

class CourseFeel : public engine::Component {
  ENGINE_COMPONENT(CourseFeel)
 public:
  engine::Ref<ui::Text> GradeText;  // the words at the soldier
  engine::Ref<ui::Text> FlipsText;  // the level's flips, on the HUD
  engine::Ref<FlightRing> Ring;
  engine::Ref<CourseCamera> Camera;
  // Played on a resting platform's landing (the landing surfaces play their own).
  sound::AudioClipPtr LandingSound;
  // Over the landing's own sound: a perfect grade rings, and a finished flip whooshes.
  engine::Ref<sound::AudioSource> Audio;
  sound::AudioClipPtr PerfectSound;
  sound::AudioClipPtr FlipSound;
  std::string FlipsFormat = "Flips {n}";
  float GradeSeconds = 1.1f;  // real time
  float GradeRise = 60;       // canvas units the words float up over that time
  float SlowMotionScale = 0.3f;
  float SlowMotionSeconds = 0.6f;  // real time, the last third easing back to 1
  float ShakeStrength = 0.25f;
  float ShakeSeconds = 0.35f;
  float PushIn = 0.65f;  // share of the camera's distance kept on a crash
  float SquashDepth = 0.25f;
  float SquashSeconds = 0.25f;
  float PulseGrowth = 0.4f;
  float PulseSeconds = 0.35f;
  int DustCount = 10;
  engine::Color DustColor{0.86f, 0.8f, 0.66f, 1};
  engine::Color CrashDustColor{0.62f, 0.52f, 0.38f, 1};

  // The scene's feel, or null (the latest one created; no search).
  static CourseFeel* Find();

  // The course's events it shows.
  void Landed(const course::Landing& landing);
  void Thrown(const course::Throw& thrown);
  void Crashed(const course::Crash& crash);

  // The slow motion's time scale `elapsed` real seconds after the crash: SlowMotionScale,
  // easing back to 1 over the last third; 1 from SlowMotionSeconds on.
  float SlowMotionAt(float elapsed) const;

  // The rules' flight is in the air.
  bool flying() const;
  bool slowMotion() const { return slowSince_ >= 0; }
  const std::string& grade() const { return shownGrade_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("GradeText", GradeText);
    v("FlipsText", FlipsText);
    v("Ring", Ring);
    v("Camera", Camera);
    v("LandingSound", LandingSound);
    v("Audio", Audio);
    v("PerfectSound", PerfectSound);
    v("FlipSound", FlipSound);
    v("FlipsFormat", FlipsFormat);
    v("GradeSeconds", GradeSeconds);
    v("GradeRise", GradeRise);
    v("SlowMotionScale", SlowMotionScale);
    v("SlowMotionSeconds", SlowMotionSeconds);
    v("ShakeStrength", ShakeStrength);
    v("ShakeSeconds", ShakeSeconds);
    v("PushIn", PushIn);
    v("SquashDepth", SquashDepth);
    v("SquashSeconds", SquashSeconds);
    v("PulseGrowth", PulseGrowth);
    v("PulseSeconds", PulseSeconds);
    v("DustCount", DustCount);
    v("DustColor", DustColor);
    v("CrashDustColor", CrashDustColor);
  }

 private:
  // The turns of the flight that ended, as a line of words each (with the flip's sound).
  std::string FlipLines(const course::FlightTurns& turns);
  void ShowGrade(const std::string& words, const engine::GameObject& at);
  void Dust(const engine::Vec3& at, engine::Color color);
  void UpdateFlight();
  void UpdateGrade();
  void UpdateSlowMotion();
  void UpdateSquashAndPulse();
  void UpdateFlipsText();

  std::string shownGrade_;
  engine::Vec3 gradeAt_{0, 0, 0};
  double gradeSince_ = -1;
  double slowSince_ = -1;
  float slowSet_ = 1;  // the scale this set last
  engine::Ref<engine::GameObject> squashed_;
  double squashSince_ = -1;
  engine::Ref<engine::GameObject> pulsed_;
  engine::Vec3 pulseScale_{1, 1, 1};
  double pulseSince_ = -1;
  uint32_t bursts_ = 0;
  int shownFlips_ = -1;
};
