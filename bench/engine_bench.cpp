// Engine core figures: a frame of 10,000 objects, 10,000 routines resumed in one frame,
// a scene file of 2,000 objects with 3 components each, and a search over 10,000 objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace {

using namespace engine;

class BenchMover : public Component {
  ENGINE_COMPONENT(BenchMover)
 public:
  float Speed = 1;
  Vec3 Direction{1, 0, 0};
  // The step is a fixed 0.016, not the frame's own time, so every frame does the same work: with
  // the defaults x grows by 0.016.
  void Update() override { gameObject().SetLocalPosition(gameObject().localPosition() + Direction * Speed * 0.016f); }
  template <class V>
  void VisitFields(V& v) {
    v("Speed", Speed);
    v("Direction", Direction);
  }
};
REGISTER_COMPONENT(BenchMover);

class BenchLabel : public Component {
  ENGINE_COMPONENT(BenchLabel)
 public:
  std::string Text;
  int Size = 12;
  Color Tint;
  template <class V>
  void VisitFields(V& v) {
    v("Text", Text);
    v("Size", Size);
    v("Tint", Tint);
  }
};
REGISTER_COMPONENT(BenchLabel);

class BenchLink : public Component {
  ENGINE_COMPONENT(BenchLink)
 public:
  Ref<GameObject> Target;
  bool Enabled = true;
  template <class V>
  void VisitFields(V& v) {
    v("Target", Target);
    v("Enabled", Enabled);
  }
};
REGISTER_COMPONENT(BenchLink);

class BenchOwner : public Component {
  ENGINE_COMPONENT(BenchOwner)
 public:
  long long resumes = 0;
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
  Routine EveryTick(double seconds) {
    for (;;) {
      co_await WaitForSeconds(seconds);
      ++resumes;
    }
  }
};

// A headless world on a manual clock over a temporary data and asset folder.
struct BenchWorld {
  std::string folder;
  // Declared before the world, which is given a pointer to it: members are destroyed in reverse
  // order, so the clock outlives the world.
  ManualClock clock;
  std::unique_ptr<World> world;
  BenchWorld() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/trooper-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    folder = made ? made : "/tmp";
    WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    cfg.dataDir = folder + "/data";
    cfg.assetRoots = {folder + "/assets"};
    world = std::make_unique<World>(cfg);
  }
  ~BenchWorld() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Game time moves by 1/60 s however long the tick really takes, so a slow machine runs the same
  // frames as a fast one.
  void Frame() {
    clock.Advance(1.0 / 60.0);
    world->Tick();
  }
};

void BM_FrameOf10000Objects(benchmark::State& state) {
  BenchWorld bw;
  for (int i = 0; i < 10000; ++i) CreateObject("Mover " + std::to_string(i))->AddComponent<BenchMover>();
  bw.Frame();  // Start calls
  for (auto _ : state) bw.Frame();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMicrosecond);

void BM_Resume10000Routines(benchmark::State& state) {
  BenchWorld bw;
  auto* owner = CreateObject("Owner")->AddComponent<BenchOwner>();
  // A wait of 1/120 s is half of a 1/60 s frame, so it has run out by the next frame and the timed
  // routines, like the NextFrame ones, are expected back once per frame.
  const bool timed = state.range(0) == 1;
  for (int i = 0; i < 10000; ++i)
    owner->StartCoroutine(timed ? owner->EveryTick(1.0 / 120.0) : owner->EveryFrame());
  bw.Frame();
  // Read after the untimed first frame, so whatever resumed there stays out of the check below.
  long long before = owner->resumes;
  for (auto _ : state) bw.Frame();
  // 100 iterations must add exactly 1,000,000 resumes. A routine that came back late or twice
  // would make the time per frame mean something else, so the run is reported as an error.
  if (owner->resumes - before != static_cast<long long>(state.iterations()) * 10000)
    state.SkipWithError("not every routine resumed in every frame");
  state.SetItemsProcessed(owner->resumes - before);
  state.SetLabel(timed ? "WaitForSeconds" : "NextFrame");
}
BENCHMARK(BM_Resume10000Routines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 2,000 objects, each with a mover, a label and a link to another object.
std::string SceneOf2000Objects() {
  std::string s = "{ \"objects\": [\n";
  for (int i = 0; i < 2000; ++i) {
    if (i) s += ",\n";
    // Each object links to number i * 7 % 2000: object 1 to 7, ahead of it in the file, and object
    // 286 to 2, behind it, so some links name objects that come later in the text. As 7 and 2000
    // share no factor, each object is the target of one link; 0 and 1000 link to themselves.
    s += "{ \"name\": \"Object " + std::to_string(i) + "\", \"position\": [" + std::to_string(i) +
         ", 0, 1.5], \"rotation\": [0, 45, 0], \"components\": [ "
         "{ \"type\": \"BenchMover\", \"Speed\": 2.5, \"Direction\": [0, 1, 0] }, "
         "{ \"type\": \"BenchLabel\", \"Text\": \"Label number " +
         std::to_string(i) + "\", \"Size\": 14, \"Tint\": [1, 0.5, 0.25, 1] }, " +
         "{ \"type\": \"BenchLink\", \"Target\": \"Object " + std::to_string((i * 7) % 2000) +
         "\", \"Enabled\": true } ] }";
  }
  return s + "\n] }\n";
}

void BM_LoadSceneOf2000ObjectsWith3Components(benchmark::State& state) {
  BenchWorld bw;
  const bool parse = state.range(0) == 1;
  std::filesystem::create_directories(bw.folder + "/assets/scenes");
  std::string text = SceneOf2000Objects();
  std::ofstream(bw.folder + "/assets/scenes/Big.json") << text;
  for (auto _ : state) {
    if (parse) {
      // Read and parse the file every time; forgetting the last parse is not loading.
      state.PauseTiming();
      Resources::ClearCache();
      state.ResumeTiming();
    }
    bw.world->LoadScene("Big");
    bw.Frame();  // carries the load out (destroying the previous copy) and runs its first frame
  }
  // Every object in the text is a root, so 2000 roots show that the load worked and left no
  // earlier copy in the scene; a load that failed would otherwise pass as a very quick one.
  if (bw.world->activeScene().roots().size() != 2000) state.SkipWithError("scene did not load");
  state.SetLabel(parse ? "read, parse, build, first frame" : "build from the parsed file, first frame");
  state.counters["file_kB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_LoadSceneOf2000ObjectsWith3Components)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ParseSceneFileOf2000Objects(benchmark::State& state) {
  std::string text = SceneOf2000Objects();
  for (auto _ : state) benchmark::DoNotOptimize(ParseJson(text));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_ParseSceneFileOf2000Objects)->Unit(benchmark::kMillisecond);

void BM_FindObjectOfTypeOver10000Objects(benchmark::State& state) {
  BenchWorld bw;
  for (int i = 0; i < 10000; ++i) CreateObject("Label " + std::to_string(i))->AddComponent<BenchLabel>();
  // The one match is created last, after 10,000 labels, so a search in creation order has to pass
  // them all.
  CreateObject("Last")->AddComponent<BenchLink>();
  for (auto _ : state) benchmark::DoNotOptimize(bw.world->FindObjectOfType<BenchLink>());
}
BENCHMARK(BM_FindObjectOfTypeOver10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
