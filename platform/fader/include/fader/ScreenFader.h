// The screen fader: one per process, covering the whole screen with a uniform colour
// (black by default) drawn above everything else.
//
//   fader::ScreenFader::Get().FadeToBlack(1.5f).LoadScene("LevelSelection").FadeBack(1.5f);
//
// Each call queues a step; the steps run strictly one after another, each starting
// when the previous one has finished. Fades count real time, so a paused game (time
// scale 0 or nearly) does not hold them up. The fader's object survives scene loads, so
// a chain started in one scene finishes in the next. A scene load step ends when the
// new scene has replaced the old one.
#pragma once

#include <deque>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace fader {

class ScreenFader : public engine::Component {
  ENGINE_COMPONENT(ScreenFader)
 public:
  engine::Color color = engine::Color::Black();  // the cover at full strength

  template <class V>
  void VisitFields(V& v) {
    v("color", color);
  }

  // The process's fader: the live one, else one found in the loaded scenes, else a new
  // one on a new object named "ScreenFader".
  static ScreenFader& Get();
  // The live fader, without creating one (null: none).
  static ScreenFader* Find();

  // Queues a fade from the current cover to full strength over `duration` real seconds.
  ScreenFader& FadeToBlack(float duration);
  // Queues the loading of a scene by name, replacing the current one.
  ScreenFader& LoadScene(const std::string& name);
  // Queues a fade from the current cover to transparent over `duration` real seconds.
  ScreenFader& FadeBack(float duration);
  // Queues a change of the cover's colour, taking no time: a flash in another colour
  // between two scenes, then the usual colour again.
  ScreenFader& Tint(engine::Color cover);

  // The cover's strength now, 0 (clear) to 1 (full colour).
  float alpha() const { return alpha_; }
  // True while steps are running or queued.
  bool busy() const { return !steps_.empty(); }
  size_t queuedSteps() const { return steps_.size(); }
  // The colour drawn this frame (alpha already applied).
  engine::Color coverColor() const { return {color.r, color.g, color.b, color.a * alpha_}; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Step {
    enum class Kind { Fade, Load, Tint } kind = Kind::Fade;
    float target = 0;      // Fade: the strength reached
    float duration = 0;    // Fade: real seconds
    std::string scene;     // Load
    engine::Color cover{0, 0, 0, 1};  // Tint
  };
  ScreenFader& Queue(Step s);
  // Runs the steps as far as real time allows; a step that ends leaves its surplus time
  // to the next, so a chain lasts the sum of its durations.
  void Run();
  void Begin(double at);

  std::deque<Step> steps_;
  bool running_ = false;     // the front step has begun
  double stepStart_ = 0;     // real time at which the front step began
  float fadeFrom_ = 0;
  int loadFromScene_ = -1;   // Load: handle of the scene being replaced
  float alpha_ = 0;
};

}  // namespace fader
