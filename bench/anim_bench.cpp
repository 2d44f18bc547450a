// Cost of the animators in one frame: N characters, each an animator posing 12 child
// parts (position and Euler rotation keys, 5 keys each) in a looping clip with an
// event, plus a bool-driven transition check every update. The frame is a whole
// world Tick, so the figure includes the engine's per-frame walk over components.
// Target: 100 characters well under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace {

using namespace engine;

std::shared_ptr<const anim::AnimatorController> MakeController() {
  Json clip = {{"name", "Run"}, {"length", 1.0}, {"loop", true}, {"tracks", Json::array()},
               {"events", Json::array({{{"time", 0.5}, {"function", "Nothing"}}})}};
  for (int part = 0; part < 12; ++part) {
    std::string path = "Part" + std::to_string(part);
    Json pos = Json::array(), rot = Json::array();
    for (int k = 0; k < 5; ++k) {
      float t = k * 0.25f;
      pos.push_back({{"time", t}, {"value", {0.1f * k, 0.05f * part, 0}}});
      rot.push_back({{"time", t}, {"value", {10.0f * k, 5.0f * part, 0}}});
    }
    clip["tracks"].push_back({{"path", path}, {"property", "localPosition"}, {"keys", pos}});
    clip["tracks"].push_back({{"path", path}, {"property", "localEulerAngles"}, {"keys", rot}});
  }
  Json c = {{"parameters", Json::array({{{"name", "Dead"}, {"type", "Bool"}}})},
            {"clips", Json::array({clip})},
            {"states", Json::array({{{"name", "Run"}, {"clip", "Run"}}, {{"name", "Fall"}}})},
            {"transitions", Json::array({{{"from", "Run"},
                                          {"to", "Fall"},
                                          {"conditions", Json::array({{{"parameter", "Dead"}}})}}})}};
  return anim::AnimatorController::FromJson(c, "bench");
}

// Receives the clip's event, as a game component would.
class BenchReceiver : public Component {
  ENGINE_COMPONENT(BenchReceiver)
 public:
  int calls = 0;
  void Nothing() { ++calls; }
  static void VisitMethods(MethodTable<BenchReceiver>& m) { m("Nothing", &BenchReceiver::Nothing); }
};
REGISTER_COMPONENT(BenchReceiver);

void BM_AnimatorFrame(benchmark::State& state) {
  ManualClock clock;
  WorldConfig cfg;
  cfg.clock = &clock;
  cfg.headless = true;
  World world(cfg);
  auto ctrl = MakeController();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* root = world.CreateObject("Soldier" + std::to_string(i));
    for (int p = 0; p < 12; ++p) world.CreateObject("Part" + std::to_string(p), root);
    root->AddComponent<BenchReceiver>();
    root->AddComponent<anim::Animator>()->SetController(ctrl);
  }
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    world.Tick();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
