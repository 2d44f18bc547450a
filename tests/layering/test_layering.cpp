/*
 * Runs the include checker on two trees: the project's own, where any offence fails the test, and
 * a small one written to a temporary folder, where the exact list of offences is known. The small
 * tree is built in the fixture's constructor, so each test gets a fresh copy. Its files mix
 * forbidden includes with allowed ones, and comparing whole lists catches both a missed breach and
 * a false alarm.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "layering/IncludeLayers.h"

namespace {

std::vector<std::string> Places(const std::vector<layering::Offence>& offences) {
  std::vector<std::string> out;
  for (const auto& o : offences) out.push_back(o.Where());
  return out;
}

// The project's own tree keeps its layers.
TEST(Layering, TheSourceTreeIncludesOnlyAlongTheArrows) {
  const std::string root = TROOPER_SOURCE_DIR;
  const std::vector<std::string> modules = layering::PlatformModules(root);
  // Guards the loop below: with a wrong root CheckTree would find no files, hence no offences, and
  // the test would pass without checking anything.
  ASSERT_FALSE(modules.empty()) << "no platform modules found in " << root << "/platform/CMakeLists.txt";
  EXPECT_EQ(modules.front(), "engine");
  // ADD_FAILURE does not stop the test, so one run lists all offences.
  for (const auto& o : layering::CheckTree(root)) ADD_FAILURE() << o.Where() << ": " << o.what;
}

// A small tree with one breach of each rule beside includes that are fine.
class LayeringRules : public ::testing::Test {
 protected:
  LayeringRules() {
    // Covers both ways of naming modules: engine comes from the single call, physics and render
    // from the loop's list.
    dir.Write("platform/CMakeLists.txt",
              "trooper_platform_module(engine DEPS x)\nforeach(m physics render)\n  add_subdirectory(${m})\nendforeach()\n");
    dir.Write("platform/engine/include/engine/World.h", "#pragma once\n");
    dir.Write("platform/engine/src/Inside.h", "#pragma once\n");
    dir.Write("platform/engine/src/World.cpp",
              "#include \"engine/World.h\"\n#include \"Inside.h\"\n#include \"core/Enums.h\"\n");
    dir.Write("platform/physics/include/physics/Body.h",
              "#include <btBulletDynamicsCommon.h>\n#include \"engine/World.h\"\n#include \"render/Mesh.h\"\n");
    dir.Write("platform/render/include/render/Mesh.h", "#include <SDL.h>\n#include \"physics/Body.h\"\n");
    // The JSON header is neither in the tree nor on the list of platform libraries, so it passes.
    dir.Write("core/Enums.h", "#pragma once\n#include <nlohmann/json.hpp>\n#include \"engine/World.h\"\n");
    dir.Write("core/Settings.cpp", "#include \"core/Enums.h\"\n#include \"mediation/Ads.h\"\n#include <SDL2/SDL.h>\n");
    dir.Write("mediation/Ads.h", "#include \"core/Enums.h\"\n#include \"crosspromo/Promo.h\"\n");
    dir.Write("mediation/AdsManager.h", "#include \"Ads.h\"\n");
    dir.Write("crosspromo/Promo.h", "#include \"mediation/Ads.h\"\n#include \"menus/Menu.h\"\n");
    dir.Write("menus/Menu.h", "#include \"gameplay/session/Game.h\"\n#include <curl/curl.h>\n");
    dir.Write("gameplay/session/Game.h",
              "#include \"mediation/AdsManager.h\"\n#include \"mediation/Ads.h\"\n#include \"gameplay/course/Run.h\"\n");
    // From here "Inside.h" resolves to nothing and is ignored; the next file reaches the same
    // header by a relative path and is reported.
    dir.Write("gameplay/course/Run.h", "#include \"gameplay/session/Game.h\"\n#include \"Inside.h\"\n");
    dir.Write("gameplay/course/Peek.cpp", "#include \"../../platform/engine/src/Inside.h\"\n");
    dir.Write("gameplay/extra/New.h", "#include \"core/Enums.h\"\n");
    // A test may include the game's folders and the outside libraries alike, so nothing here is an
    // offence.
    dir.Write("tests/t.cpp", "#include <SDL_mixer.h>\n#include \"core/Settings.cpp\"\n#include \"menus/Menu.h\"\n");
    dir.Write("app/main.cpp", "#include \"menus/Menu.h\"\n#include <epoxy/gl.h>\n");
    // This file and the next sit in skipped folders. Neither folder has a row in the table, so
    // walking them would add offences to the expected list.
    dir.Write("assets/scenes/not_code.h", "#include \"menus/Menu.h\"\n");
    dir.Write("build/gen.h", "#include \"menus/Menu.h\"\n");
  }
  testing_support::TempDir dir;
};

TEST_F(LayeringRules, ModulesComeInBuildOrder) {
  EXPECT_EQ(layering::PlatformModules(dir.path()), (std::vector<std::string>{"engine", "physics", "render"}));
}

TEST_F(LayeringRules, EachBreachIsReportedAtItsLine) {
  const auto offences = layering::CheckTree(dir.path());
  // Files come in sorted order, and lines in order within each file. Files absent from the list,
  // such as render/Mesh.h and mediation/AdsManager.h, are thereby checked to be free of offences.
  EXPECT_EQ(Places(offences), (std::vector<std::string>{
                                  "app/main.cpp:2",               // OpenGL outside the platform
                                  "core/Settings.cpp:2",          // core may not include mediation
                                  "core/Settings.cpp:3",          // SDL outside the platform
                                  "crosspromo/Promo.h:2",         // crosspromo may not include menus
                                  "gameplay/course/Peek.cpp:1",   // a module's inside
                                  "gameplay/extra/New.h:1",       // a folder the table does not know
                                  "gameplay/session/Game.h:2",    // mediation beyond the facade
                                  "gameplay/session/Game.h:3",    // session may not include course
                                  "menus/Menu.h:2",               // curl outside the platform
                                  "platform/engine/src/World.cpp:3",     // the platform includes the game
                                  "platform/physics/include/physics/Body.h:3",  // a module built later
                              }));
  for (const auto& o : offences) EXPECT_FALSE(o.what.empty()) << o.Where();
}

}  // namespace
