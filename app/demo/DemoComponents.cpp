/*
 * Bodies of four scene components that drive the engine through ordinary game calls. A spawner
 * copies its prototype under its own object, while blips count themselves in the shared static
 * `alive`, which the spawner reads as its cap. The director is kept across scene loads, so its two
 * routines go on while the scene around it is replaced.
 */
#include "app/demo/DemoComponents.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace app::demo {

using engine::Log;
using engine::World;

REGISTER_COMPONENT(DemoSpinner);
REGISTER_COMPONENT(DemoBlip);
REGISTER_COMPONENT(DemoSpawner);
REGISTER_COMPONENT(DemoDirector);

// ---- spinner ------------------------------------------------------------------------

void DemoSpinner::Update() {
  // Scaling by the frame's length keeps the speed independent of the frame rate: 90 degrees a
  // second over a 1/60 s frame turns 1.5 degrees.
  engine::Quat turn = engine::QuatFromEuler({0, DegreesPerSecond * engine::Time::deltaTime(), 0});
  gameObject().SetLocalRotation(turn * gameObject().localRotation());
}

void DemoSpinner::Reverse() {
  DegreesPerSecond = -DegreesPerSecond;
  ++Reversals;
}

// ---- blip ---------------------------------------------------------------------------

void DemoBlip::Start() {
  counted_ = true;
  ++alive;
  StartCoroutine(Live());
}

void DemoBlip::OnDestroy() {
  // A blip destroyed before its Start never added itself. Subtracting it anyway would push `alive`
  // below the real number and let spawners exceed MaxAlive.
  if (counted_) --alive;
}

engine::Routine DemoBlip::Live() {
  co_await engine::WaitForSeconds(Lifetime);
  World::Get().Destroy(&gameObject());
}

// ---- spawner ------------------------------------------------------------------------

void DemoSpawner::Start() {
  if (!Prototype) {
    Log::Warning("DemoSpawner on '" + gameObject().name() + "' has no prototype to copy");
    return;
  }
  InvokeRepeating("Spawn", [this] { Spawn(); }, 0, Interval);
}

void DemoSpawner::Spawn() {
  engine::GameObject* proto = Prototype.get();
  // The cap counts the blips of all spawners together. A call skipped here is not made up later;
  // the next repeat simply tests again.
  if (!proto || DemoBlip::alive >= MaxAlive) return;
  engine::GameObject* copy = engine::Instantiate(proto, &gameObject());
  if (!copy) return;
  ++Spawned;
  copy->SetName("Blip " + std::to_string(Spawned));
  // Spawned was already raised, so the first copy sits at 1 - 3 = -2, the sixth at 3, the seventh
  // at -3, and the eighth at -2 again.
  copy->SetLocalPosition({static_cast<float>(Spawned % 7) - 3.0f, 0, 0});
  copy->SetActive(true);  // the prototype is hidden, and so is its copy
}

// ---- director -----------------------------------------------------------------------

void DemoDirector::Awake() {
  if (instance_ && instance_ != this) {
    // Removing the copy in Awake comes before its Start, so a reloaded scene does not begin a
    // second Reload, which would load the scene yet again.
    World::Get().DestroyImmediate(&gameObject());
    return;
  }
  instance_ = this;
  World::Get().DontDestroyOnLoad(&gameObject());
}

void DemoDirector::Start() {
  StartCoroutine(Report());
  StartCoroutine(Reload());
}

void DemoDirector::OnDestroy() {
  // A surplus copy being destroyed must not clear the survivor's pointer, or the next copy would
  // take over.
  if (instance_ == this) instance_ = nullptr;
}

engine::Routine DemoDirector::Report() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(ReportEvery);
    World& w = World::Get();
    int objects = 0;
    w.VisitObjects([&](engine::GameObject&) {
      ++objects;
      return false;
    });
    char line[200];
    // snprintf cuts the line at 199 characters, so a long scene name is shortened and cannot
    // overrun the buffer.
    std::snprintf(line, sizeof line, "EngineDemo: frame %d, %.1f s, %d objects, %d blips, %zu routines, scene %s",
                  w.frameCount(), w.unscaledTime(), objects, DemoBlip::alive, w.routineCount(),
                  w.activeScene().name().c_str());
    Log::Info(line);
    OnReport.Invoke();
  }
}

engine::Routine DemoDirector::Reload() {
  co_await engine::WaitForSeconds(ReloadAfter);
  World& w = World::Get();
  std::string scene = w.activeScene().name();
  auto op = w.LoadSceneAsync(scene);
  // Set before the first wait, so the finished load stays at 0.9 and the old scene remains active
  // until the flag is raised below.
  op->allowSceneActivation = false;
  auto held = [op] { return op->progress() >= 0.9f; };
  co_await engine::WaitUntil(held);
  Log::Info("EngineDemo: background load of " + scene + " held at 90%");
  co_await engine::WaitForSecondsRealtime(0.5);
  op->allowSceneActivation = true;
  co_await engine::WaitForAsync(op);
  Log::Info("EngineDemo: " + scene + " loaded again in the background");
}

}  // namespace app::demo
