// Drawing cost of a busy frame: 200 lit meshes (some with pictures) and 500 2D quads
// over them, through the null renderer (the render system's own work: collecting,
// culling, building the frame) and through the OpenGL renderer into a hidden 1280x720
// window (skipped without a display; under Xvfb that is Mesa's software rasteriser).
// Targets: null renderer at most 0.2 ms per frame; GL at most 20 ms per frame under
// llvmpipe (about 60 frames per second even without a GPU; the figure moves with the
// machine's load, since llvmpipe rasterises on every core).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"
#include "render/Textures.h"

namespace {


render::TexturePtr Checker(int seed) {
  render::Image img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &img.rgba[size_t(y * 64 + x) * 4];
      bool on = ((x / 8) + (y / 8) + seed) % 2;
      p[0] = std::uint8_t(on ? 230 : 40 + seed * 50);
      p[1] = std::uint8_t(on ? 230 : 60);
      p[2] = std::uint8_t(on ? 230 : 90);
      p[3] = 255;
    }
  return render::MakeTexture(std::move(img), "checker");
}

struct Scene {
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
  render::RenderSystem* rs = nullptr;
  std::vector<render::TexturePtr> pictures;

  int quads;

  Scene(bool headless, int meshes, int quadCount) : quads(quadCount) {
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = headless;
    world = std::make_unique<engine::World>(cfg);
    render::RenderConfig rc;
    rc.window.hidden = true;
    rc.window.vsync = false;
    rs = &render::RenderSystem::Install(rc);
    for (int i = 0; i < 4; ++i) pictures.push_back(Checker(i));

    auto* cam = world->CreateObject("Camera");
    cam->SetPosition({0, 12, -30});
    cam->SetRotation(engine::QuatFromEuler({20, 0, 0}));
    cam->AddComponent<render::Camera>();
    auto* sun = world->CreateObject("Sun");
    sun->SetRotation(engine::QuatFromEuler({50, -30, 0}));
    sun->AddComponent<render::Light>();
    const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
    for (int i = 0; i < meshes; ++i) {
      auto* o = world->CreateObject("Mesh");
      o->SetPosition({float(i % 20) * 2.0f - 19.0f, 0.5f, float(i / 20) * 3.0f});
      o->SetRotation(engine::QuatFromEuler({0, float(i * 17 % 360), 0}));
      o->AddComponent<render::MeshFilter>()->sharedMesh = render::PrimitiveMesh(shapes[i % 4]);
      auto* r = o->AddComponent<render::MeshRenderer>();
      r->color = {0.3f + 0.7f * float(i % 3) / 2, 0.4f, 0.3f + 0.7f * float(i % 5) / 4, 1};
      if (i % 10 == 0) r->SetTexture(pictures[size_t(i / 10) % 4]);
    }
  }

  // The interface a busy screen adds: plain panels and pictures, a few of them filled.
  void FillOverlay() {
    render::DrawList2D& list = rs->drawList();
    for (int i = 0; i < quads; ++i) {
      render::Quad2D q;
      q.x = float(i % 25) * 50;
      q.y = float(i / 25) * 34;
      q.w = 44;
      q.h = 30;
      q.color = {1, 1, 1, 0.8f};
      if (i % 5 != 0) q.texture = pictures[size_t(i / 25) % 4];
      if (i % 50 == 7) q.fill = render::Quad2D::Fill::Radial360, q.fillAmount = 0.6f;
      list.Add(q);
    }
  }
};

void RunFrames(benchmark::State& state, Scene& s) {
  for (auto _ : state) {
    s.FillOverlay();
    s.rs->Render();
  }
  state.counters["meshes"] = s.rs->lastFrame().meshes;
  state.counters["triangles"] = double(s.rs->lastFrame().triangles);
  state.counters["quads"] = s.rs->lastFrame().quads;
  state.counters["batches2D"] = s.rs->lastFrame().batches2D;
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Arguments: meshes, quads.
void BM_RenderFrameNull(benchmark::State& state) {
  Scene s(true, int(state.range(0)), int(state.range(1)));
  RunFrames(state, s);
}
BENCHMARK(BM_RenderFrameNull)->Args({200, 500})->Unit(benchmark::kMicrosecond);

void BM_RenderFrameGL(benchmark::State& state) {
  if (!render::Window::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  Scene s(false, int(state.range(0)), int(state.range(1)));
  if (std::string(s.rs->renderer().name()) != "gl") {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  RunFrames(state, s);
}
BENCHMARK(BM_RenderFrameGL)->Args({200, 500})->Args({200, 0})->Args({0, 500})->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The trampoline's surface: a 10 x 10 grid whose vertices move and whose normals are
// recomputed every frame.
void BM_DeformGridAndRecalculateNormals(benchmark::State& state) {
  render::MeshPtr grid = render::MakePlane(10, 10, 9);
  auto vertices = grid->vertices();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].y = 0.01f * float((int(i) + frame) % 7);
    grid->SetVertices(vertices);
    grid->RecalculateNormals();
    benchmark::DoNotOptimize(grid->normals().data());
  }
}
BENCHMARK(BM_DeformGridAndRecalculateNormals)->Unit(benchmark::kMicrosecond);

}  // namespace
