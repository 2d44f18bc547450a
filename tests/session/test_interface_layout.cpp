// The shipped gameplay interface fits the screen in both orientations: the heads-up
// widgets and the panels lie inside it, side by side widgets do not cover each other, and
// a panel's parts stay inside the panel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/SceneFile.h"
#include "engine/WorldFixture.h"
#include "render/RenderSystem.h"
#include "ui/Rect.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace {

struct LayoutScreen {
  const char* name;
  bool portrait;
};
void PrintTo(const LayoutScreen& s, std::ostream* os) { *os << s.name; }

// Widgets that sit side by side (none may cover another), inside `container`.
struct Group {
  std::string container;  // empty: the screen
  std::vector<std::string> parts;
};

const std::vector<Group> kGroups = {
    {"", {"HUD/ObjectivePanel", "HUD/GameTimer", "HUD/PauseButton", "HUD/SettingsButton", "HUD/HelpButton"}},
    {"LevelBrief/Box", {"LevelBrief/Box/Header", "LevelBrief/Box/BriefingText", "LevelBrief/Box/Tutorial",
                        "LevelBrief/Box/PlayButton"}},
    {"PauseScreen/Box", {"PauseScreen/Box/Header", "PauseScreen/Box/ResumeButton", "PauseScreen/Box/RetryButton",
                         "PauseScreen/Box/MenuButton"}},
    {"LevelComplete/Box", {"LevelComplete/Box/Header", "LevelComplete/Box/MenuButton",
                           "LevelComplete/Box/RetryButton", "LevelComplete/Box/NextButton"}},
    {"LevelFailed/Box", {"LevelFailed/Box/Header", "LevelFailed/Box/MenuButton", "LevelFailed/Box/RetryButton",
                         "LevelFailed/Box/ContinueButton", "LevelFailed/Box/KeyHint"}},
    {"GameComplete/Box", {"GameComplete/Box/Header", "GameComplete/Box/RetryButton",
                          "GameComplete/Box/ContinueButton"}},
    // The loss's reason comes with the failed panel.
    {"", {"ReasonPanel", "LevelFailed/Box"}},
    {"", {"LevelBrief/Box", "PauseScreen/Box", "LevelComplete/Box", "LevelFailed/Box", "GameComplete/Box",
          "RewardsPanel", "ReasonPanel"}},
};

class GamePlayInterfaceLayout : public testing_support::WorldTest, public testing::WithParamInterface<LayoutScreen> {
 protected:
  void SetUp() override {
    render::RenderConfig config;
    config.window.portrait = GetParam().portrait;
    render::RenderSystem::Install(config);
    root = engine::Instantiate(engine::TemplateRef{"GamePlay/Interface"});
    ASSERT_NE(root, nullptr);
    Frames(1);
    // Hidden panels are not laid out: show them all (one at a time would do as well).
    for (const Group& g : kGroups)
      for (const std::string& path : g.parts)
        if (engine::GameObject* o = root->Find(path)) {
          for (engine::GameObject* up = o; up && up != root; up = up->parent()) up->SetActive(true);
        }
    ui::UiSystem::Get().Layout();
  }
  ui::Rect RectOf(const std::string& path) {
    engine::GameObject* o = root->Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* rt = o ? o->GetComponent<ui::RectTransform>() : nullptr;
    EXPECT_NE(rt, nullptr) << path;
    return rt ? rt->screenRect() : ui::Rect{};
  }
  static bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
  }

  engine::GameObject* root = nullptr;
};

TEST_P(GamePlayInterfaceLayout, EveryWidgetFitsItsPlaceWithoutCoveringItsNeighbours) {
  const engine::Vec2 size = ui::UiSystem::Get().screenSize();
  ASSERT_EQ(size.y > size.x, GetParam().portrait);
  const ui::Rect screen{0, 0, size.x, size.y};
  for (const Group& g : kGroups) {
    const ui::Rect outer = g.container.empty() ? screen : RectOf(g.container);
    for (size_t i = 0; i < g.parts.size(); ++i) {
      const ui::Rect a = RectOf(g.parts[i]);
      EXPECT_GT(a.w, 0) << g.parts[i];
      EXPECT_TRUE(Inside(a, outer)) << g.parts[i] << " leaves " << (g.container.empty() ? "the screen" : g.container);
      // The panels of the last group are shown one at a time; the others share the screen.
      if (g.container.empty() && &g == &kGroups.back()) continue;
      for (size_t j = i + 1; j < g.parts.size(); ++j) {
        const ui::Rect overlap = ui::Intersect(a, RectOf(g.parts[j]));
        EXPECT_TRUE(overlap.w <= 0.5f || overlap.h <= 0.5f) << g.parts[i] << " covers " << g.parts[j];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GamePlayInterfaceLayout,
                         testing::Values(LayoutScreen{"Landscape", false}, LayoutScreen{"Portrait", true}),
                         [](const testing::TestParamInfo<LayoutScreen>& info) { return std::string(info.param.name); });

}  // namespace
