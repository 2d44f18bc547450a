/*
 * Plays queued steps against real time and keeps one fader on record in the world's state. Queue
 * and Update both lead to Run, which works on the front step and starts the next through Begin.
 * Awake and Get set the record, and OnDestroy clears it.
 */
#include "fader/ScreenFader.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "fader/FaderSystem.h"

namespace fader {

REGISTER_COMPONENT(ScreenFader);

namespace {
// The world's fader.
struct WorldFader {
  engine::Ref<ScreenFader> fader;
};
engine::Ref<ScreenFader>& HeldFader() { return engine::World::Get().State<WorldFader>().fader; }
}  // namespace

ScreenFader* ScreenFader::Find() {
  const engine::World* w = engine::World::Current();
  const WorldFader* held = w ? w->FindState<WorldFader>() : nullptr;
  return held ? held->fader.get() : nullptr;
}

ScreenFader& ScreenFader::Get() {
  if (ScreenFader* f = HeldFader().get()) return *f;
  if (ScreenFader* f = engine::FindObjectOfType<ScreenFader>()) {
    HeldFader() = f;
    engine::DontDestroyOnLoad(&f->gameObject());
    return *f;
  }
  engine::GameObject* obj = engine::CreateObject("ScreenFader");
  return *obj->AddComponent<ScreenFader>();  // Awake makes it the process's fader
}

void ScreenFader::Awake() {
  if (ScreenFader* other = HeldFader().get(); other && other != this) {
    engine::Log::Warning("A second screen fader on '" + gameObject().name() + "' was removed");
    // The fader on record wins. Members must not be touched after this call, hence the return.
    engine::DestroyImmediate(this);
    return;
  }
  HeldFader() = this;
  engine::DontDestroyOnLoad(&gameObject());
  FaderSystem::Get();
}

void ScreenFader::OnDestroy() {
  // A removed duplicate also ends here; without the test it would wipe the record of the fader
  // that stays.
  if (HeldFader().get() == this) HeldFader().reset();
}

ScreenFader& ScreenFader::FadeToBlack(float duration) { return Queue({Step::Kind::Fade, 1.0f, duration, {}}); }
ScreenFader& ScreenFader::FadeBack(float duration) { return Queue({Step::Kind::Fade, 0.0f, duration, {}}); }
ScreenFader& ScreenFader::LoadScene(const std::string& name) { return Queue({Step::Kind::Load, 0, 0, name}); }
ScreenFader& ScreenFader::Tint(engine::Color cover) { return Queue({Step::Kind::Tint, 0, 0, {}, cover}); }

ScreenFader& ScreenFader::Queue(Step s) {
  // A negative duration becomes 0, so the fade reaches its target as soon as Run sees it.
  s.duration = std::max(0.0f, s.duration);
  steps_.push_back(std::move(s));
  // An idle fader starts at once: the step's time counts from this frame.
  if (!running_) {
    Begin(engine::Time::unscaledTime());
    Run();
  }
  return *this;
}

void ScreenFader::Begin(double at) {
  running_ = true;
  stepStart_ = at;
  Step& s = steps_.front();
  if (s.kind == Step::Kind::Fade) {
    fadeFrom_ = alpha_;
  } else if (s.kind == Step::Kind::Tint) {
    color = s.cover;
  } else {
    engine::World& w = engine::World::Get();
    // Read before the load is requested: Run knows the new scene is active when the handle differs
    // from this one.
    loadFromScene_ = w.activeScene().handle();
    w.LoadScene(s.scene);
  }
}

void ScreenFader::Update() { Run(); }

void ScreenFader::Run() {
  double now = engine::Time::unscaledTime();
  while (!steps_.empty()) {
    if (!running_) Begin(now);
    Step& s = steps_.front();
    double end = now;
    if (s.kind == Step::Kind::Fade) {
      double elapsed = now - stepStart_;
      // A zero duration fails this test, so the division below never sees it.
      if (elapsed < s.duration) {
        float f = static_cast<float>(elapsed / s.duration);
        alpha_ = fadeFrom_ + (s.target - fadeFrom_) * std::clamp(f, 0.0f, 1.0f);
        return;
      }
      alpha_ = s.target;
      // The fade ends when it was due, not when the frame noticed. A 1.5 s fade begun at 10.0 and
      // seen at 11.6 ends at 11.5; a following fade starts there and already has 0.1 s behind it
      // on the next pass of the loop.
      end = stepStart_ + s.duration;
    } else if (s.kind == Step::Kind::Load && engine::World::Get().activeScene().handle() == loadFromScene_) {
      return;  // the new scene replaces the old one at the start of a frame
    }
    // Begin reads the front of the queue, so the finished step must go first; `s` is dangling from
    // here on.
    steps_.pop_front();
    running_ = false;
    if (!steps_.empty()) Begin(end);
  }
}

}  // namespace fader
