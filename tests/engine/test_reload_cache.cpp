// Loading a scene again reuses what was parsed and made from its files: a file edited on
// disk in between must be read again, and every load must still make its own objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "WorldFixture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"
#include "render/MeshFilter.h"

namespace {

using engine::GameObject;
namespace fs = std::filesystem;

constexpr const char* kYard = R"({"objects": [{"name": "Post", "tag": "old"}, {"template": "Yard/Shed"}]})";
constexpr const char* kShed = R"({"name": "Shed", "tag": "old",
  "components": [{"type": "MeshFilter", "mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 1]}}]})";

class ReloadTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WriteScene("Yard", kYard);
    WriteResource("Yard/Shed", kShed);
  }
  void Load() {
    world->LoadScene("Yard");
    Frame();
  }
  // Rewrites a file of the asset folder with a time of its own: an edit of the same size
  // within the clock's resolution must not pass unseen in the test either.
  void Edit(const std::string& file, const std::string& text) {
    const auto before = fs::last_write_time(assets.file(file));
    assets.Write(file, text);
    fs::last_write_time(assets.file(file), before + std::chrono::seconds(2));
  }
  std::string TagOf(const char* name) {
    GameObject* o = world->activeScene().Find(name);
    return o ? o->tag() : "absent";
  }
  static std::vector<engine::Vec3> Vertices(GameObject* o) {
    return o->GetComponent<render::MeshFilter>()->sharedMesh->vertices();
  }
};

struct EditCase {
  const char* name;
  const char* file;  // in the asset folder
  const char* text;  // nullptr: the file is removed
  const char* post;  // the tags after the next load
  const char* shed;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ReloadEditTest : public ReloadTest, public testing::WithParamInterface<EditCase> {};

TEST_P(ReloadEditTest, TheNextLoadReadsTheFileAsItIsOnDisk) {
  const EditCase& c = GetParam();
  Load();
  ASSERT_EQ(TagOf("Post"), "old");
  ASSERT_EQ(TagOf("Shed"), "old");
  if (c.text)
    Edit(c.file, c.text);
  else
    fs::remove(assets.file(c.file));
  // Copies made between loads keep the parsed form: a load is the point where files are looked at.
  EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"Yard/Shed"})->tag(), "old");
  Load();
  EXPECT_EQ(TagOf("Post"), c.post);
  EXPECT_EQ(TagOf("Shed"), c.shed);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ReloadEditTest,
    testing::Values(
        EditCase{"SceneEdited", "scenes/Yard.json",
                 R"({"objects": [{"name": "Post", "tag": "new"}, {"template": "Yard/Shed"}]})", "new", "old"},
        EditCase{"TemplateEdited", "Resources/Yard/Shed.json", R"({"name": "Shed", "tag": "new"})", "old", "new"},
        EditCase{"TemplateRemoved", "Resources/Yard/Shed.json", nullptr, "old", "absent"},
        EditCase{"SceneRemoved", "scenes/Yard.json", nullptr, "absent", "absent"}),
    [](const testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST_F(ReloadTest, AnUnchangedFileIsParsedOnceAndAFileAddedLaterIsFound) {
  Load();
  const engine::Json* parsed = engine::Resources::LoadSceneJson("Yard", nullptr);
  Load();
  EXPECT_EQ(engine::Resources::LoadSceneJson("Yard", nullptr), parsed);
  world->LoadScene("Later");
  Frame();
  EXPECT_EQ(Errors().size(), 1u);  // no such scene yet
  WriteScene("Later", R"({"objects": [{"name": "Here"}]})");
  world->LoadScene("Later");
  Frame();
  EXPECT_NE(world->activeScene().Find("Here"), nullptr);
}

TEST_F(ReloadTest, ADocumentReadAgainLeavesTheOldOneReadableToWhoeverHoldsIt) {
  Load();
  const engine::Json* before = engine::Resources::LoadJson("Yard/Shed");
  ASSERT_NE(before, nullptr);
  Edit("Resources/Yard/Shed.json", R"({"name": "Shed", "tag": "new"})");
  Load();
  EXPECT_EQ((*before)["tag"], "old");
  const engine::Json* after = engine::Resources::LoadJson("Yard/Shed");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ((*after)["tag"], "new");
}

TEST_F(ReloadTest, EveryLoadMakesItsOwnObjectsOverTheSameMeshData) {
  Load();
  GameObject* first = world->activeScene().Find("Shed");
  ASSERT_NE(first, nullptr);
  engine::Ref<GameObject> firstRef = first;
  const render::MeshPtr shared = first->GetComponent<render::MeshFilter>()->sharedMesh;
  // An edit of the mesh goes to a copy of this object's own, not to the file's mesh.
  first->GetComponent<render::MeshFilter>()->mesh()->SetVertices({{5, 5, 5}, {6, 5, 5}, {5, 5, 6}});
  Load();
  EXPECT_FALSE(firstRef);
  GameObject* again = world->activeScene().Find("Shed");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetComponent<render::MeshFilter>()->sharedMesh, shared);
  EXPECT_EQ(Vertices(again)[0], engine::Vec3(0, 0, 0));
  // Edited on disk: the next load has the new data, not the mesh made from the old.
  Edit("Resources/Yard/Shed.json", R"({"name": "Shed", "components": [{"type": "MeshFilter",
    "mesh": {"vertices": [[0, 0, 0], [2, 0, 0], [0, 0, 2]], "triangles": [0, 2, 1]}}]})");
  Load();
  GameObject* edited = world->activeScene().Find("Shed");
  ASSERT_NE(edited, nullptr);
  EXPECT_NE(edited->GetComponent<render::MeshFilter>()->sharedMesh, shared);
  EXPECT_EQ(Vertices(edited)[1], engine::Vec3(2, 0, 0));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ReloadTest, MeshDataOfAnUncachedDocumentIsReadForEachBuild) {
  // A document the caller owns may be changed or freed: nothing made from it is kept.
  auto doc = engine::ParseJson(R"({"objects": [{"name": "Tile", "components": [{"type": "MeshFilter",
    "mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 1]}}]}]})");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(engine::BuildScene(*doc, world->activeScene(), "tile"));
  (*doc)["objects"][0]["components"][0]["mesh"]["vertices"][1] = {3, 0, 0};
  ASSERT_TRUE(engine::BuildScene(*doc, world->activeScene(), "tile"));
  const auto& roots = world->activeScene().roots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(Vertices(roots[0].get())[1], engine::Vec3(1, 0, 0));
  EXPECT_EQ(Vertices(roots[1].get())[1], engine::Vec3(3, 0, 0));
}

}  // namespace
