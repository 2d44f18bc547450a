#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/WorldFixture.h"
#include "layering/IncludeLayers.h"

namespace {

std::vector<std::string> Places(const std::vector<layering::Offence>& offences) {
  std::vector<std::string> out;
  for (const auto& o : offences) out.push_back(o.Where());
  return out;
}

std::string ReadDocText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The project's own tree keeps its layers, and its known exceptions still apply.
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

// The newcomer's page shows the table the test reads, not a copy that drifts.
TEST(Layering, TheArchitecturePageShowsTheTable) {
  const std::string root = TROOPER_SOURCE_DIR;
  std::string why;
  const auto table = layering::LoadTable(root + "/docs/layers.json", &why);
  ASSERT_TRUE(table) << why;
  const std::string rendered = layering::RenderTable(*table);
  EXPECT_NE(ReadDocText(root + "/docs/ARCHITECTURE.md").find(rendered), std::string::npos)
      << "docs/ARCHITECTURE.md should hold this table as it stands:\n"
      << rendered;
  for (const auto& e : table->exceptions) EXPECT_FALSE(e.why.empty()) << e.file << " includes " << e.include;
}

// The game is wired only by its folders' Install functions: no file of a game library
// registers a component type or runs an initialiser before main (its library would drop such
// a file unless something else named it, and the type would be silently unknown).
TEST(Layering, GameFoldersRegisterNothingBeforeMain) {
  const std::string root = TROOPER_SOURCE_DIR;
  const auto layers = nlohmann::json::parse(ReadDocText(root + "/docs/layers.json"));
  int folders = 0;
  for (const auto& row : layers.at("folders")) {
    if (!row.contains("library")) continue;
    const std::filesystem::path dir = root + "/" + row.at("folder").get<std::string>();
    if (!std::filesystem::exists(dir)) continue;
    ++folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::istringstream text(ReadDocText(entry.path().string()));
      std::string line;
      for (int n = 1; std::getline(text, line); ++n) {
        const std::string where = entry.path().lexically_relative(root).string() + ":" + std::to_string(n);
        EXPECT_EQ(line.find("REGISTER_COMPONENT("), std::string::npos) << where << ": register it in the folder's Install";
        EXPECT_FALSE(line.starts_with("}();")) << where << ": an initialiser that runs before main";
      }
    }
  }
  EXPECT_GT(folders, 0) << "docs/layers.json names no game library";
}

constexpr const char* kTable = R"json({
  "free": ["app", "tests"],
  "libraries": {"SDL": "^SDL", "OpenGL": "^(GL/|epoxy/)", "Bullet": "^bt[A-Z]", "curl": "^curl/",
                "FFmpeg": "^libav", "OpenSSL": "^openssl/", "spdlog": "^spdlog/", "httplib": "^httplib\\.h$",
                "SQLite": "^sqlite3\\.h$"},
  "folders": [
    {"folder": "core", "may_include": ["platform"]},
    {"folder": "mediation", "may_include": ["crosspromo", "core", "platform"]},
    {"folder": "crosspromo", "may_include": ["mediation", "core", "platform"],
     "only": {"mediation": ["mediation/Ads.h"]}},
    {"folder": "gameplay/session", "may_include": ["mediation", "core", "platform"],
     "only": {"mediation": ["mediation/AdsManager.h"]}},
    {"folder": "gameplay/course", "may_include": ["gameplay/session", "core", "platform"]},
    {"folder": "menus", "may_include": ["gameplay/session", "core", "platform"]},
    {"folder": "autoplay", "may_include": ["gameplay/course", "gameplay/session", "menus", "core", "platform"]},
    {"folder": "tools/server", "may_include": ["platform"], "libraries": ["httplib", "SQLite"]},
    {"folder": "tools", "may_include": ["platform"]}
  ],
  "platform": [
    {"module": "engine", "libraries": ["spdlog"]},
    {"module": "physics", "libraries": ["Bullet"]},
    {"module": "render", "libraries": ["SDL", "FFmpeg"]}
  ],
  "exceptions": [
    {"file": "menus/Old.cpp", "include": "curl/curl.h", "why": "kept until the menus move"},
    {"file": "menus/Old.cpp", "include": "openssl/sha.h", "why": "gone since"}
  ]
})json";

// A small tree with one breach of each rule beside includes that are fine.
class LayeringRules : public ::testing::Test {
 protected:
  LayeringRules() {
    dir.Write("docs/layers.json", kTable);
    dir.Write("platform/CMakeLists.txt",
              "trooper_platform_module(engine DEPS x)\nforeach(m physics render)\n  add_subdirectory(${m})\nendforeach()\n");
    dir.Write("platform/engine/include/engine/World.h", "#pragma once\n");
    dir.Write("platform/engine/src/Inside.h", "#pragma once\n");
    dir.Write("platform/engine/src/World.cpp",
              "#include \"engine/World.h\"\n#include \"Inside.h\"\n#include \"core/Enums.h\"\n#include <spdlog/spdlog.h>\n");
    dir.Write("platform/physics/include/physics/Body.h",
              "#include <btBulletDynamicsCommon.h>\n#include \"engine/World.h\"\n#include \"render/Mesh.h\"\n");
    dir.Write("platform/render/include/render/Mesh.h", "#include \"physics/Body.h\"\n");
    dir.Write("platform/render/src/Mesh.cpp", "#include <SDL.h>\n#include <libavcodec/avcodec.h>\n#include <curl/curl.h>\n");
    dir.Write("platform/render/include/render/Video.hpp", "#pragma once\n#include <libavformat/avformat.h>\n");
    dir.Write("platform/stray/include/stray/Thing.h", "#pragma once\n");
    dir.Write("core/Enums.h", "#pragma once\n#include <nlohmann/json.hpp>\n#include \"engine/World.h\"\n");
    dir.Write("core/Settings.cpp", "#include \"core/Enums.h\"\n#include \"mediation/Ads.h\"\n#include <SDL2/SDL.h>\n");
    dir.Write("core/Picked.cpp", "#define PICK \"mediation/Ads.h\"\n  #  include PICK\n");
    dir.Write("mediation/Ads.h", "#include \"core/Enums.h\"\n#include \"crosspromo/Promo.h\"\n");
    dir.Write("mediation/AdsManager.h", "#include \"Ads.h\"\n");
    dir.Write("crosspromo/Promo.h",
              "#include \"mediation/Ads.h\"\n#include \"menus/Menu.h\"\n#include \"mediation/AdsManager.h\"\n");
    dir.Write("menus/Menu.h", "#include \"gameplay/session/Game.h\"\n#include <curl/curl.h>\n");
    dir.Write("menus/Old.cpp", "#include <curl/curl.h>\n#include \"menus/Menu.h\"\n");
    dir.Write("gameplay/session/Game.h",
              "#include \"mediation/AdsManager.h\"\n#include \"mediation/Ads.h\"\n#include \"gameplay/course/Run.h\"\n");
    dir.Write("gameplay/course/Run.h", "#include \"gameplay/session/Game.h\"\n#include \"Inside.h\"\n");
    dir.Write("gameplay/course/Peek.cpp", "#include \"../../platform/engine/src/Inside.h\"\n");
    dir.Write("gameplay/course/Libraries.cc",
              "#include <libavcodec/avcodec.h>\n#include <httplib.h>\n#include <sqlite3.h>\n"
              "#include <openssl/sha.h>\n#include <spdlog/spdlog.h>\n");
    dir.Write("gameplay/course/Steps.inc", "#include \"menus/Menu.h\"\n");
    dir.Write("gameplay/course/Feel.hh", "#include \"menus/Menu.h\"\n");
    dir.Write("gameplay/course/Feel.cxx", "#include \"menus/Menu.h\"\n");
    dir.Write("gameplay/extra/New.h", "#include \"core/Enums.h\"\n");
    dir.Write("autoplay/Robot.h", "#include \"gameplay/course/Run.h\"\n#include \"menus/Menu.h\"\n");
    dir.Write("gameplay/course/Cheat.cpp", "#include \"gameplay/course/Run.h\"\n#include \"autoplay/Robot.h\"\n");
    dir.Write("tools/server/Db.cpp", "#include <sqlite3.h>\n#include <httplib.h>\n#include \"engine/World.h\"\n#include \"Db.h\"\n");
    dir.Write("tools/server/Db.h", "#pragma once\n");
    dir.Write("tools/gen/Make.cpp", "#include \"core/Enums.h\"\n#include <sqlite3.h>\n#include \"engine/World.h\"\n");
    dir.Write("tests/t.cpp", "#include <SDL_mixer.h>\n#include \"core/Settings.cpp\"\n#include \"menus/Menu.h\"\n");
    dir.Write("app/main.cpp", "#include \"menus/Menu.h\"\n#include <epoxy/gl.h>\n");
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
  EXPECT_EQ(Places(offences), (std::vector<std::string>{
                                  "core/Picked.cpp:2",               // an include through a macro
                                  "core/Settings.cpp:2",             // core may not include mediation
                                  "core/Settings.cpp:3",             // SDL outside the platform
                                  "crosspromo/Promo.h:2",            // crosspromo may not include menus
                                  "crosspromo/Promo.h:3",            // a mediation header beyond its narrow arrow
                                  "gameplay/course/Cheat.cpp:2",     // the game may not include the robots
                                  "gameplay/course/Feel.cxx:1",      // .cxx files are checked
                                  "gameplay/course/Feel.hh:1",       // .hh files are checked
                                  "gameplay/course/Libraries.cc:1",  // FFmpeg in the course
                                  "gameplay/course/Libraries.cc:2",  // httplib in the course
                                  "gameplay/course/Libraries.cc:3",  // SQLite in the course
                                  "gameplay/course/Libraries.cc:4",  // OpenSSL in the course
                                  "gameplay/course/Libraries.cc:5",  // spdlog in the course
                                  "gameplay/course/Peek.cpp:1",      // a module's inside
                                  "gameplay/course/Steps.inc:1",     // .inc files are checked
                                  "gameplay/extra/New.h:1",          // a folder the table does not know
                                  "gameplay/session/Game.h:2",       // mediation beyond the facade
                                  "gameplay/session/Game.h:3",       // session may not include course
                                  "menus/Menu.h:2",                  // curl outside the platform
                                  "platform/engine/src/World.cpp:3",  // the platform includes the game
                                  "platform/physics/include/physics/Body.h:1",  // a library in a public header
                                  "platform/physics/include/physics/Body.h:3",  // a module built later
                                  "platform/render/include/render/Video.hpp:2",  // FFmpeg in a public header
                                  "platform/render/src/Mesh.cpp:3",  // a library not of the module's row
                                  "platform/stray/include/stray/Thing.h:1",  // a module the build does not know
                                  "tools/gen/Make.cpp:1",            // tools may include the platform only
                                  "tools/gen/Make.cpp:2",            // a library not of the tool's row
                                  "menus/Old.cpp:0",                 // an exception that matches nothing
                              }));
  for (const auto& o : offences) EXPECT_FALSE(o.what.empty()) << o.Where();
}

// A table that cannot be read stops the check with one clear offence instead of passing.
TEST_F(LayeringRules, AnUnreadableTableIsAnOffence) {
  for (const char* text : {"", "{\"free\": []}", "{\"free\": [], \"libraries\": {\"X\": \"(\"}, \"folders\": [], \"platform\": []}",
                           "{\"free\": [], \"libraries\": {}, \"folders\": [{\"folder\": \"core\", \"libraries\": [\"Nope\"]}], \"platform\": []}"}) {
    SCOPED_TRACE(text);
    dir.Write("docs/layers.json", text);
    const auto offences = layering::CheckTree(dir.path());
    ASSERT_EQ(offences.size(), 1u);
    EXPECT_EQ(offences[0].file, "docs/layers.json");
    EXPECT_NE(offences[0].what.find("cannot be read"), std::string::npos);
  }
}

}  // namespace
