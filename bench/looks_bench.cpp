// What the gameplay scene's looks cost a windowed frame: level 4 of the shipped scene (four
// trampolines, a booster) in the training-ground theme, drawn by the OpenGL renderer into
// a hidden 1280x720 window (under Xvfb: Mesa's software rasteriser, llvmpipe), the soldier
// waiting on his deck. Each iteration draws one frame of each kind, interleaved so that all
// see the same load on a shared machine:
//  - today: the renderer's effects off (no shadow map, no sky gradient, no haze, no blob
//    shadow) and the training camp hidden: the frame as it was drawn before;
//  - camp: the same with the camp's props shown (content, not effects);
//  - looks: everything on (a still view: the shadow map is drawn once and kept);
//  - moving: everything on with the camera nudged before each frame, as in play; the map's
//    box has room for such steps, so the map is kept (extra_moving_us);
//  - redraw: the same with the camera jumping farther than the box has room for, so the
//    map is drawn every frame: what a frame costs when the view leaves the box or a caster
//    moves (extra_redraw_us);
//  - and each effect alone over the camp's frame (shadows_us, sky_us, haze_us, blob_us: the
//    difference), to see where the time goes.
// Target: looks at most 2 ms more than today (extra_us = looks_us - today_us, medians;
// extra_moving_us likewise in play).
// Skipped without a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "HeadlessWorld.h"
#include "core/Enums.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "gameplay/course/CourseCamera.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "render/RenderSystem.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

double ProcessCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_GamePlayFrameLooks(benchmark::State& state) {
  if (!render::Window::DisplayAvailable()) return state.SkipWithError("no display (run under xvfb-run -a)");
  bench_support::WindowedWorld w;
  engine::World* world = w.world.get();
  render::RenderSystem& rs = *w.rs;
  auto frame = [&] { w.Frame(); };
  GameManager& gm = GameManager::Instance();
  gm.SessionStartScene = Scenes::LevelSelection;
  gm.CurrentLevel = 4;
  gm.BackGroundValue = 0;
  world->LoadScene("GamePlay");
  frame();
  if (LUD_GameController* gc = gm.GC.get()) gc->HideLevelBrief();  // read and closed
  for (int i = 0; i < 120; ++i) frame();  // everything loaded, uploaded and at rest
  engine::GameObject* camp = world->activeScene().Find("Backgrounds/Theme0/Camp");
  if (std::string(rs.renderer().name()) != "gl" || !camp || !gm.GC.get() || gm.GC->currentLevel != 4)
    return state.SkipWithError("the gameplay scene did not open in a window");

  std::vector<double> today, withCamp, looks, shadows, sky, haze, blob, moving, redraw;
  std::vector<double> todayCpu, campCpu, shadowsCpu, skyCpu, hazeCpu, blobCpu, looksCpu, movingCpu, redrawCpu;
  engine::GameObject* camera = world->activeScene().Find("MainCamera");
  if (!camera) return state.SkipWithError("no camera");
  // The course's camera would put itself back each frame: the bench moves it instead.
  if (auto* follow = camera->GetComponent<CourseCamera>()) follow->SetEnabled(false);
  // Each moving row goes to and fro on its own, so the view comes back to where it was.
  float nudgeSide = 1, jumpSide = 1;
  int stillRedraws = 0, movingRedraws = 0, redraws = 0;  // frames that drew the shadow map again
  auto timed = [&](render::RenderEffects effects, bool props, std::vector<double>& out,
                   std::vector<double>* cpu = nullptr, float move = 0, float* side = nullptr) {
    rs.effects = effects;
    camp->SetActive(props);
    frame();  // settles the change (registrations, the first use of the shadow map)
    if (side) {  // the view, and so the shadow map's box, moves: to and fro along the course
      *side = -*side;
      camera->SetPosition(camera->position() + engine::Vec3(0, 0, *side * move));
    }
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ProcessCpuMicros();
    frame();
    out.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (cpu) cpu->push_back(ProcessCpuMicros() - c0);
  };
  const render::RenderEffects none{false, false, false, false};
  for (auto _ : state) {
    timed(none, false, today, &todayCpu);
    timed(none, true, withCamp, &campCpu);
    timed({true, false, false, false}, true, shadows, &shadowsCpu);
    timed({false, true, false, false}, true, sky, &skyCpu);
    timed({false, false, true, false}, true, haze, &hazeCpu);
    timed({false, false, false, true}, true, blob, &blobCpu);
    timed({}, true, looks, &looksCpu);
    stillRedraws += rs.lastFrame().shadowMapDrawn ? 1 : 0;
    timed({}, true, moving, &movingCpu, 0.1f, &nudgeSide);
    movingRedraws += rs.lastFrame().shadowMapDrawn ? 1 : 0;
    timed({}, true, redraw, &redrawCpu, 12.0f, &jumpSide);
    redraws += rs.lastFrame().shadowMapDrawn ? 1 : 0;
  }
  state.counters["today_us"] = Median(today);
  state.counters["camp_us"] = Median(withCamp);
  state.counters["looks_us"] = Median(looks);
  // Each effect alone, over the camp's frame.
  state.counters["shadows_us"] = Median(shadows) - Median(withCamp);
  state.counters["sky_us"] = Median(sky) - Median(withCamp);
  state.counters["haze_us"] = Median(haze) - Median(withCamp);
  state.counters["blob_us"] = Median(blob) - Median(withCamp);
  state.counters["extra_us"] = Median(looks) - Median(today);
  state.counters["extra_moving_us"] = Median(moving) - Median(today);
  state.counters["extra_redraw_us"] = Median(redraw) - Median(today);
  // The work of every thread of the process (the rasteriser's too): steadier than the
  // wall clock on a busy machine, where the rasteriser's threads wait for cores.
  state.counters["today_cpu_us"] = Median(todayCpu);
  state.counters["looks_cpu_us"] = Median(looksCpu);
  state.counters["extra_cpu_us"] = Median(looksCpu) - Median(todayCpu);
  state.counters["extra_moving_cpu_us"] = Median(movingCpu) - Median(todayCpu);
  state.counters["extra_redraw_cpu_us"] = Median(redrawCpu) - Median(todayCpu);
  state.counters["shadows_cpu_us"] = Median(shadowsCpu) - Median(campCpu);
  state.counters["sky_cpu_us"] = Median(skyCpu) - Median(campCpu);
  state.counters["haze_cpu_us"] = Median(hazeCpu) - Median(campCpu);
  state.counters["blob_cpu_us"] = Median(blobCpu) - Median(campCpu);
  state.counters["camp_cpu_us"] = Median(campCpu) - Median(todayCpu);
  state.counters["meshes"] = rs.lastFrame().meshes;
  state.counters["shadow_casters"] = rs.lastFrame().shadowCasters;
  state.counters["still_map_redraws"] = stillRedraws;
  state.counters["moving_map_redraws"] = movingRedraws;
  state.counters["redraw_map_redraws"] = redraws;
}
BENCHMARK(BM_GamePlayFrameLooks)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
