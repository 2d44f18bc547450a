// What the gameplay scene looks like, as far as it can be checked without eyes: each
// background theme sets its own sky, haze and sun; the scenery and the training camp stay
// out of the course's play space; the soldier's shadow finds the surface below him; a
// booster's chevrons run upwards; the briefing names the buttons and keys it teaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseTheme.h"
#include "gameplay/course/DropShadow.h"
#include "gameplay/course/RisingChevrons.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"
#include "physics/Colliders.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderer.h"
#include "render/RenderSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using engine::Color;
using engine::Vec3;
using TolvarInteractive::Ludora::GameController::GameManager;

constexpr int kThemes = 4;

struct Box3 {
  Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  void Add(const Box3& b) {
    lo = glm::min(lo, b.lo);
    hi = glm::max(hi, b.hi);
  }
  bool empty() const { return lo.x > hi.x; }
  bool Meets(const Box3& b) const {
    return lo.x < b.hi.x && b.lo.x < hi.x && lo.y < b.hi.y && b.lo.y < hi.y && lo.z < b.hi.z && b.lo.z < hi.z;
  }
};

// The world bounds of one object's mesh, wherever it is in its (possibly hidden) tree.
Box3 MeshBounds(engine::GameObject& o) {
  Box3 out;
  auto* filter = o.GetComponent<render::MeshFilter>();
  if (!filter || !filter->sharedMesh) return out;
  const render::Bounds& b = filter->sharedMesh->bounds();
  const engine::Mat4 m = o.localToWorld();
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Box3 p;
    p.lo = p.hi = Vec3(m * engine::Vec4(corner, 1));
    out.Add(p);
  }
  return out;
}

void ForEachMesh(engine::GameObject& o, const std::function<void(engine::GameObject&)>& f) {
  if (o.GetComponent<render::MeshRenderer>()) f(o);
  for (int i = 0; i < o.childCount(); ++i) ForEachMesh(*o.child(i), f);
}

class ShippedThemeTest : public testing_support::WorldTest, public testing::WithParamInterface<int> {
 protected:
  void Load(int theme) {
    GameManager::Instance().BackGroundValue = theme;
    world->LoadScene("GamePlay");
    Frames(2);
  }
  render::NullRenderer& null() { return dynamic_cast<render::NullRenderer&>(render::RenderSystem::Get().renderer()); }
};

// Each theme, once shown, is what the camera and the sun are set to, and the frame draws
// its sky gradient, its haze and the sun's shadows.
TEST_P(ShippedThemeTest, TheChosenThemeSetsTheSkyTheHazeAndTheSun) {
  const int theme = GetParam();
  Load(theme);
  engine::GameObject* root = world->activeScene().Find("Backgrounds/Theme" + std::to_string(theme));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->activeInHierarchy());
  auto* look = root->GetComponent<CourseTheme>();
  ASSERT_NE(look, nullptr);
  render::RenderSystem& rs = render::RenderSystem::Get();
  render::Camera* camera = rs.mainCamera();
  render::Light* sun = rs.mainLight();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(camera->backgroundColor, look->SkyColor);
  EXPECT_EQ(camera->skyColor, look->SkyTopColor);
  EXPECT_EQ(camera->hazeColor, look->HazeColor);
  EXPECT_EQ(camera->hazeDensity, look->HazeDensity);
  EXPECT_EQ(sun->color, look->LightColor);
  EXPECT_EQ(sun->intensity, look->LightIntensity);
  EXPECT_EQ(sun->shadowStrength, look->ShadowStrength);
  EXPECT_LT(glm::length(sun->direction() - engine::QuatFromEuler(look->SunAngles) * Vec3(0, 0, 1)), 1e-4f);
  EXPECT_EQ(rs.ambient, look->AmbientColor);
  for (int other = 0; other < kThemes; ++other)
    if (other != theme) {
      EXPECT_FALSE(world->activeScene().Find("Backgrounds/Theme" + std::to_string(other))->activeSelf());
    }

  const render::FrameView& v = null().lastView();
  EXPECT_TRUE(v.sky.on);
  EXPECT_GT(v.haze.density, 0);
  EXPECT_TRUE(v.shadow.on);
  // The sun comes from above, so its shadows fall on the ground and the decks.
  EXPECT_LT(v.lightDirection.y, -0.4f);
  ASSERT_EQ(null().lastBlobs().size(), 1u) << "the soldier's shadow";
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Themes, ShippedThemeTest, testing::Range(0, kThemes),
                         [](const auto& info) { return "Theme" + std::to_string(info.param); });

class ShippedSceneryTest : public testing_support::WorldTest {
 protected:
  // The gameplay scene opened on its own in `theme`.
  void Load(int theme) {
    GameManager::Instance().BackGroundValue = theme;
    world->LoadScene("GamePlay");
    Frame();
  }
};

// Changing theme changes what the player sees: no two themes share a sky, a horizon or a
// sunlight.
TEST_F(ShippedSceneryTest, ThemesAreAllDifferent) {
  // A load builds the theme it shows, so each is read from a load of its own.
  struct Look {
    engine::Color sky, skyTop, light;
    Vec3 sun;
  };
  std::vector<Look> looks;
  for (int theme = 0; theme < kThemes; ++theme) {
    Load(theme);
    engine::GameObject* root = world->activeScene().Find("Backgrounds/Theme" + std::to_string(theme));
    ASSERT_NE(root, nullptr);
    const CourseTheme* look = root->GetComponent<CourseTheme>();
    ASSERT_NE(look, nullptr);
    looks.push_back({look->SkyColor, look->SkyTopColor, look->LightColor, look->SunAngles});
  }
  for (int a = 0; a < kThemes; ++a)
    for (int b = a + 1; b < kThemes; ++b) {
      EXPECT_NE(looks[a].sky, looks[b].sky) << a << " " << b;
      EXPECT_NE(looks[a].skyTop, looks[b].skyTop) << a << " " << b;
      EXPECT_NE(looks[a].light, looks[b].light) << a << " " << b;
      EXPECT_NE(looks[a].sun, looks[b].sun) << a << " " << b;
    }
}

// Scenery and props stand behind the course as the camera sees it (greater x), clear of
// the space every level's pieces and flights use: a slab a few metres either side of the
// course, as high as a throw goes, along the course's whole length.
TEST_F(ShippedSceneryTest, StaysOutOfEveryLevelsPlaySpace) {
  const float kBeside = 4.0f, kAbove = 30.0f;
  int themeMeshes = 0;
  // The scene opened on its own builds every course, and the theme it shows.
  for (int theme = 0; theme < kThemes; ++theme) {
    Load(theme);
    auto* gc = engine::FindObjectOfType<LUD_GameController>(true);
    ASSERT_NE(gc, nullptr);
    std::vector<engine::GameObject*> levels;
    for (const auto& level : gc->Levels)
      if (engine::GameObject* o = level.LevelObject.get()) levels.push_back(o);
    if (engine::GameObject* o = gc->SurvivalLevel.LevelObject.get()) levels.push_back(o);
    ASSERT_GE(levels.size(), 2u);
    engine::GameObject* root = world->activeScene().Find("Backgrounds/Theme" + std::to_string(theme));
    ASSERT_NE(root, nullptr);
    for (engine::GameObject* level : levels) {
      Box3 course;
      ForEachMesh(*level, [&](engine::GameObject& o) { course.Add(MeshBounds(o)); });
      ASSERT_FALSE(course.empty()) << level->name();
      Box3 play = course;
      play.lo -= Vec3(kBeside, 0, kBeside);
      play.hi += Vec3(kBeside, kAbove, kBeside);
      play.lo.y = 0.05f;  // the ground cover lies under it
      ForEachMesh(*root, [&](engine::GameObject& o) {
        ++themeMeshes;
        Box3 b = MeshBounds(o);
        if (o.parent() && o.parent()->name() == "Ground") {
          EXPECT_LT(b.hi.y, 0.05f) << "theme " << theme << ": the ground cover stays flat";
          return;
        }
        EXPECT_FALSE(b.Meets(play)) << "theme " << theme << " " << o.name() << " in " << level->name();
        EXPECT_GT(b.lo.x, course.hi.x) << "theme " << theme << " " << o.name() << ": between the camera and "
                                       << level->name();
      });
    }
    if (theme == 0) {
      EXPECT_NE(world->activeScene().Find("Backgrounds/Theme0/Camp/Tents"), nullptr);
    }
  }
  EXPECT_GT(themeMeshes, 4 * 10);
}

// A small course: ground, a deck, a trigger volume over it and a soldier with a collider
// of his own reaching below his feet.
class DropShadowTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    Solid("ground", {0, -0.5f, 0}, {40, 1, 40});
    Solid("deck", {0, 1.8f, 0}, {2, 0.4f, 2});
    auto* pad = Solid("pad volume", {0, 3, 0}, {2, 2, 2});
    pad->GetComponent<engine::BoxCollider>()->isTrigger = true;
    soldier = world->CreateObject("soldier");
    soldier->SetTag("Player");
    auto* boots = world->CreateObject("boots");
    boots->SetParent(soldier);
    boots->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* own = soldier->AddComponent<engine::BoxCollider>();
    own->size = {0.5f, 1.6f, 0.5f};
    own->center = {0, 0.8f, 0};
    auto* o = world->CreateObject("shadow");
    blob = o->AddComponent<render::BlobShadow>();
    shadow = o->AddComponent<DropShadow>();
    shadow->Target = soldier;
  }
  engine::GameObject* Solid(const char* name, Vec3 at, Vec3 size) {
    auto* o = world->CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  void At(Vec3 p) {
    soldier->SetPosition(p);
    Frame();
  }
  engine::GameObject* soldier = nullptr;
  render::BlobShadow* blob = nullptr;
  DropShadow* shadow = nullptr;
};

TEST_F(DropShadowTest, FallsOnTheFirstSolidSurfaceBelowTheCharacter) {
  At({0, 2, 0});  // standing on the deck
  EXPECT_NEAR(blob->floor, 2.0f, 1e-3f);
  EXPECT_NEAR(blob->strength, shadow->Strength, 1e-3f);
  EXPECT_NEAR(blob->radius, shadow->Radius, 1e-3f);
  EXPECT_NEAR(blob->gameObject().position().x, 0, 1e-5f);

  At({0.5f, 8, 0.5f});  // high over the deck, through the pad's volume
  EXPECT_NEAR(blob->floor, 2.0f, 1e-3f);
  EXPECT_GT(blob->strength, 0.2f * shadow->Strength);
  EXPECT_LT(blob->strength, 0.6f * shadow->Strength) << "paler up high";
  EXPECT_GT(blob->radius, shadow->Radius) << "and wider";
  EXPECT_NEAR(blob->gameObject().position().z, 0.5f, 1e-5f);

  At({5, 3, 0});  // beside the deck: the ground
  EXPECT_NEAR(blob->floor, 0.0f, 1e-3f);

  At({5, 0.5f + shadow->FadeHeight, 0});
  EXPECT_EQ(blob->strength, 0) << "too high to see";
  At({5, 1, 0});
  EXPECT_GT(blob->strength, 0);
  soldier->SetActive(false);
  Frame();
  EXPECT_EQ(blob->strength, 0) << "nobody to follow";
}

TEST(DropShadowFade, DarkestOnTheSurfaceAndGoneAtTheFadeHeight) {
  DropShadow s;
  float last = s.StrengthAt(0);
  EXPECT_FLOAT_EQ(last, s.Strength);
  EXPECT_FLOAT_EQ(s.StrengthAt(s.HalfHeight), s.Strength * 0.5f);
  for (float h = 0.5f; h <= s.FadeHeight; h += 0.5f) {
    float now = s.StrengthAt(h);
    EXPECT_LE(now, last) << h;
    last = now;
  }
  EXPECT_EQ(s.StrengthAt(s.FadeHeight), 0);
  EXPECT_EQ(s.StrengthAt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_FLOAT_EQ(s.RadiusAt(0), s.Radius);
  EXPECT_FLOAT_EQ(s.RadiusAt(s.FadeHeight * 2), s.Radius * (1 + s.Spread));
}

class RisingChevronsTest : public testing_support::WorldTest {};

TEST_F(RisingChevronsTest, ChevronsRiseThroughTheBandAndStartAgainAtTheBottom) {
  auto* o = world->CreateObject("chevrons");
  std::vector<engine::GameObject*> kids;
  for (int i = 0; i < 4; ++i) {
    auto* c = world->CreateObject("chevron");
    c->SetParent(o);
    c->SetLocalScale({1, 2, 1});
    kids.push_back(c);
  }
  auto* r = o->AddComponent<RisingChevrons>();
  r->Speed = 1, r->Bottom = 0.5f, r->Top = 2.5f;
  Frame(0.0);
  std::set<float> heights;
  for (auto* c : kids) heights.insert(c->localPosition().y);
  EXPECT_EQ(heights, (std::set<float>{0.5f, 1.0f, 1.5f, 2.0f})) << "evenly spaced";
  EXPECT_NEAR(kids[2]->localScale().y, 2, 1e-5f) << "full size mid-band";
  EXPECT_LT(kids[0]->localScale().y, 0.2f) << "small at the bottom";

  const float before = kids[1]->localPosition().y;
  Frames(15);  // a quarter of a second
  EXPECT_NEAR(kids[1]->localPosition().y, before + 0.25f, 1e-3f);
  Frames(45);  // the top child has passed the top and starts again near the bottom
  EXPECT_NEAR(kids[3]->localPosition().y, 0.5f + 0.5f, 1e-3f);
  for (auto* c : kids) {
    EXPECT_GE(c->localPosition().y, 0.5f);
    EXPECT_LT(c->localPosition().y, 2.5f);
  }
}

}  // namespace

namespace {

// The briefing's first pages teach the three controls with the words the on-screen
// buttons carry and the keys that really drive them, each beside its own picture.
struct ControlPage {
  int page;
  const char* button;  // the on-screen button, under Canvas/Controls1
  const char* label;   // its text child carrying the word
  const char* virtualButton;
  std::vector<std::pair<const char*, const char*>> keys;  // key, how the page names it
};
void PrintTo(const ControlPage& c, std::ostream* os) { *os << "page " << c.page << " (" << c.button << ")"; }

class BriefingPageTest : public testing_support::WorldTest, public testing::WithParamInterface<ControlPage> {};

TEST_P(BriefingPageTest, NamesTheButtonsWordAndItsKeysBesideAPicture) {
  const ControlPage& c = GetParam();
  course::BindCourseKeys();  // as the game does at launch
  world->LoadScene("GamePlay");
  Frame();
  const std::string page = "Interface/LevelBrief/Box/Tutorial/Page" + std::to_string(c.page);
  engine::GameObject* text = world->activeScene().Find(page + "/Text");
  engine::GameObject* word = world->activeScene().Find(std::string("Canvas/Controls1/") + c.button + "/" + c.label);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(word, nullptr);
  const std::string said = text->GetComponent<ui::Text>()->text;
  const std::string shown = word->GetComponent<ui::Text>()->text;
  EXPECT_NE(said.find(shown), std::string::npos) << "the page says \"" << said << "\", the button \"" << shown << "\"";
  for (const auto& [key, named] : c.keys) {
    EXPECT_NE(said.find(named), std::string::npos) << "the page does not name " << named;
    input::VirtualInput::KeyDown(key);
    Frame();
    EXPECT_TRUE(input::VirtualInput::GetButton(c.virtualButton)) << key << " does not drive " << c.virtualButton;
    input::VirtualInput::KeyUp(key);
    Frame();
  }
  engine::GameObject* picture = world->activeScene().Find(page + "/Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->GetComponent<ui::Image>()->currentTexture(), nullptr) << "the picture is missing";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, BriefingPageTest,
    testing::Values(ControlPage{0, "JumpButton", "Glyph", course::kJumpButton, {{"Space", "Space"}}},
                    ControlPage{1, "SpinBackButton", "Caption", course::kRotateBackButton,
                                {{"A", "A,"}, {"Left", "left arrow"}}},
                    ControlPage{2, "SpinFrontButton", "Caption", course::kRotateFrontButton,
                                {{"D", "D,"}, {"Right", "right arrow"}}}),
    [](const auto& info) { return std::string(info.param.button); });

}  // namespace
