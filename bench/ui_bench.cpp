// The interface's per-frame cost: laying out and drawing 500 widgets into the 2D draw
// list (no renderer behind it). Target: at most 1 ms of CPU per frame. The sliced run draws
// the panels and buttons as nine pieces each: compare it with the plain run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "render/Draw2D.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

namespace {

// A menu-like screen: 10 panels, each with a background, 21 images, 10 labels, 9 buttons
// with a label each: 500 widgets in all.
struct Screen {
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
  std::vector<ui::Text*> labels;

  explicit Screen(bool sliced = false) {
    // The panels' and buttons' rounded picture, made here: the benchmark loads no files.
    render::Image shape;
    shape.width = 256, shape.height = 128;
    shape.rgba.assign(size_t(shape.width) * size_t(shape.height) * 4, 255);
    auto picture = std::make_shared<render::Texture>(shape, "shape");
    auto rounded = [&](ui::Image* img) {
      img->texture = picture;
      if (sliced) img->imageType = ui::ImageType::Sliced, img->border = {40, 40, 40, 40}, img->borderScale = 0.25f;
      return img;
    };
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    world = std::make_unique<engine::World>(cfg);
    ui::UiSystem::Get().SetScreenSize({1920, 1080});
    engine::GameObject* root = engine::CreateObject("Canvas");
    root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::RectTransform>();
    for (int p = 0; p < 10; ++p) {
      engine::GameObject* panel = Child(root, "Panel", (p % 5) * 250.0f, (p / 5) * 350.0f, 240, 340);
      panel->AddComponent<ui::CanvasGroup>();
      rounded(panel->AddComponent<ui::Image>())->color = {0.1f, 0.1f, 0.2f, 0.9f};
      for (int i = 0; i < 21; ++i) {
        auto* img = Child(panel, "Icon", (i % 5) * 45.0f, (i / 5) * 45.0f, 40, 40)->AddComponent<ui::Image>();
        if (i % 4 == 0) img->fillMethod = ui::FillMethod::Radial360, img->fillAmount = 0.6f;
      }
      for (int i = 0; i < 10; ++i) {
        auto* t = Child(panel, "Label", 0, 190.0f + i * 14.0f, 240, 14)->AddComponent<ui::Text>();
        t->text = "Level " + std::to_string(p * 10 + i + 1) + " - 3 stars";
        t->fontSize = 12;
        labels.push_back(t);
      }
      for (int i = 0; i < 9; ++i) {
        engine::GameObject* b = Child(panel, "Button", (i % 3) * 80.0f, 335.0f, 75, 30);
        rounded(b->AddComponent<ui::Image>());
        b->AddComponent<ui::Button>();
        engine::GameObject* l = Child(b, "Text", 0, 0, 75, 30);
        auto* t = l->AddComponent<ui::Text>();
        t->text = "Play";
        t->alignment = ui::TextAnchor::MiddleCenter;
        t->fontSize = 14;
      }
    }
  }

  static engine::GameObject* Child(engine::GameObject* parent, const char* name, float x, float y, float w, float h) {
    engine::GameObject* o = engine::CreateObject(name, parent);
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return o;
  }
};

void BM_UiDraw500Widgets(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  ui::UiSystem& sys = ui::UiSystem::Get();
  render::DrawList2D list;
  sys.Draw(list);  // the first frame lays the texts out and fills the glyph atlas
  for (auto _ : state) {
    list.Clear();
    sys.Draw(list);
    benchmark::DoNotOptimize(list.quads().data());
  }
  state.counters["nodes"] = double(sys.nodeCount());
  state.counters["quads"] = double(list.size());
}
BENCHMARK(BM_UiDraw500Widgets)->ArgName("sliced")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same, with every label's text changing each frame (counters, timers).
void BM_UiDraw500WidgetsChangingTexts(benchmark::State& state) {
  Screen screen;
  ui::UiSystem& sys = ui::UiSystem::Get();
  render::DrawList2D list;
  sys.Draw(list);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < screen.labels.size(); ++i)
      screen.labels[i]->text = "Coins " + std::to_string(frame * 7 + int(i));
    list.Clear();
    sys.Draw(list);
    benchmark::DoNotOptimize(list.quads().data());
  }
  state.counters["quads"] = double(list.size());
}
BENCHMARK(BM_UiDraw500WidgetsChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
