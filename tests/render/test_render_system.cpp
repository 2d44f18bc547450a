// The render system over the null renderer: what an active camera sees.
#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "render/RenderFixture.h"

namespace {

using engine::Vec3;

class RenderSystemTest : public testing_support::RenderTest {};

TEST_F(RenderSystemTest, HeadlessWorldsDrawWithTheNullRenderer) {
  // The order matters: Find() is checked for null before this test has touched rs() or Get(). Once
  // the system is in use, the last line expects Find() to return the very instance that Get()
  // gives.
  EXPECT_EQ(render::RenderSystem::Find(), nullptr);
  EXPECT_STREQ(rs().renderer().name(), "null");
  EXPECT_FALSE(rs().hasWindow());
  EXPECT_EQ(rs().screenSize(), engine::Vec2(1280, 720));
  EXPECT_EQ(&render::RenderSystem::Get(), render::RenderSystem::Find());
}

TEST_F(RenderSystemTest, CountsOnlyWhatTheActiveCameraSees) {
  // The camera sits at z = -10 without a rotation and so looks along +z. A box at z = 0 is 10
  // units in front of it, and the sphere at z = 5 is 15 units in front.
  AddCamera({0, 0, -10});
  AddMesh("box", {0, 0, 0}, "ahead");
  AddMesh("sphere", {2, 1, 5}, "ahead too");
  // Three objects that fail the view test, each for its own reason, and make up the culled count
  // of 3. The one to the side is at depth 10 and x = 500, about 89 degrees off the view axis.
  AddMesh("box", {0, 0, -20}, "behind the camera");
  AddMesh("box", {500, 0, 0}, "far to the side");
  AddMesh("box", {0, 0, 2000}, "beyond the far plane");
  // From here on, four objects that are neither drawn nor counted as culled: inactive object,
  // disabled renderer, renderer without a filter, filter without a mesh. Of the nine objects made,
  // 2 are drawn and 3 culled, so a culled count of 7 would mean that these had been put through
  // the view test.
  AddMesh("box", {0, 0, 0}, "hidden")->gameObject().SetActive(false);
  AddMesh("box", {0, 0, 0}, "disabled")->SetEnabled(false);
  auto* noFilter = world->CreateObject("no filter");
  noFilter->AddComponent<render::MeshRenderer>();
  // AddMesh gives the object a filter, which stays when its mesh is set to null. This is a
  // different path from the object above, whose renderer finds no filter at all.
  auto* noMesh = AddMesh("box", {0, 0, 0}, "no mesh");
  noMesh->gameObject().GetComponent<render::MeshFilter>()->sharedMesh = nullptr;
  Frame();

  const render::FrameStats& s = rs().lastFrame();
  EXPECT_TRUE(s.camera);
  EXPECT_EQ(s.meshes, 2);
  EXPECT_EQ(s.triangles, render::PrimitiveMesh("box")->triangleCount() + render::PrimitiveMesh("sphere")->triangleCount());
  EXPECT_EQ(rs().culledLastFrame(), 3);
  EXPECT_EQ(null().framesDrawn(), 1);
}

TEST_F(RenderSystemTest, WithoutAnActiveCameraOnlyTheOverlayIsDrawn) {
  auto* cam = AddCamera({0, 0, -10});
  AddMesh("box", {0, 0, 0});
  // The camera is switched off rather than destroyed, so the end of the test can switch the same
  // one on again and see the box return.
  cam->gameObject().SetActive(false);
  rs().drawList().Add(render::Quad2D{});
  rs().drawList().Add(render::Quad2D{});
  Frame();
  EXPECT_FALSE(rs().lastFrame().camera);
  EXPECT_EQ(rs().lastFrame().meshes, 0);
  EXPECT_EQ(rs().lastFrame().quads, 2);
  // The list is cleared once drawn.
  EXPECT_EQ(rs().drawList().size(), 0u);
  // Nothing is added before this frame, so a count of 0 also shows that quads are counted per
  // frame and not summed up.
  Frame();
  EXPECT_EQ(rs().lastFrame().quads, 0);

  cam->gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(rs().lastFrame().camera);
  EXPECT_EQ(rs().lastFrame().meshes, 1);
}

TEST_F(RenderSystemTest, TheFirstActiveCameraDrawsAndTheFirstLightLights) {
  // The two cameras face each other across the origin, the second turned half round to look along
  // -z. Their clear colours, red and blue, tell which one the renderer was given.
  auto* first = AddCamera({0, 0, -10}, {0, 0, 0}, "first");
  first->backgroundColor = {1, 0, 0, 1};
  auto* second = AddCamera({0, 0, 10}, {0, 180, 0}, "second");
  second->backgroundColor = {0, 0, 1, 1};
  auto* lightObj = world->CreateObject("sun");
  lightObj->SetRotation(engine::QuatFromEuler({90, 0, 0}));  // straight down
  auto* light = lightObj->AddComponent<render::Light>();
  light->color = {1, 0.5f, 0.25f, 1};
  light->intensity = 2;
  Frame();
  EXPECT_EQ(render::Camera::main(), first);
  EXPECT_EQ(null().lastView().clearColor, first->backgroundColor);
  // The light shines along its object's forward axis: +z pitched by 90 degrees about x becomes (0,
  // -1, 0).
  EXPECT_NEAR(glm::distance(null().lastView().lightDirection, Vec3(0, -1, 0)), 0.0f, 1e-5f);
  // The renderer receives the colour already multiplied by the intensity, in r, g and b only: (1,
  // 0.5, 0.25) times 2 is (2, 1, 0.5), while alpha stays 1.
  EXPECT_EQ(null().lastView().lightColor, engine::Color(2, 1, 0.5f, 1));

  // The two ways of switching off are mixed on purpose: the camera by its component, the light by
  // its object. The next camera in line takes over, but there is no second light, so the light
  // colour falls to black instead of keeping the last value.
  first->SetEnabled(false);
  light->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(render::Camera::main(), second);
  EXPECT_EQ(null().lastView().clearColor, second->backgroundColor);
  EXPECT_EQ(null().lastView().lightColor, engine::Color::Black());
}

TEST_F(RenderSystemTest, DestroyedObjectsLeaveTheFrame) {
  AddCamera({0, 0, -10});
  auto* a = AddMesh("box", {0, 0, 0});
  AddMesh("box", {1, 0, 0});
  Frame();
  EXPECT_EQ(rs().lastFrame().meshes, 2);
  // The pointer a is not used after this call. The count is checked over two frames, so the object
  // must be gone from the first frame after the call and must not come back in the next.
  world->Destroy(&a->gameObject());
  Frame();
  EXPECT_EQ(rs().lastFrame().meshes, 1);
  Frame();
  EXPECT_EQ(rs().lastFrame().meshes, 1);
}

TEST_F(RenderSystemTest, MeshesDrawWithTheirObjectsPoseColourAndPicture) {
  AddCamera({0, 0, -10});
  auto* r = AddMesh("box", {1, 2, 3}, "crate", {0.5f, 0.25f, 1, 1});
  // The scale is set after AddMesh has placed the object, and the model matrix must hold both.
  r->gameObject().SetLocalScale({2, 2, 2});
  auto pic = std::make_shared<render::Texture>(render::Image{1, 1, {1, 2, 3, 4}}, "pic");
  r->SetTexture(pic);
  Frame();
  ASSERT_EQ(null().lastMeshes().size(), 1u);
  const render::MeshDraw& d = null().lastMeshes()[0];
  EXPECT_EQ(d.mesh, render::PrimitiveMesh("box"));
  EXPECT_EQ(d.texture, pic);
  EXPECT_EQ(d.color, r->color);
  // The middle of the box's +x face, (0.5, 0, 0), is scaled by 2 to (1, 0, 0) and then moved by
  // (1, 2, 3) to (2, 2, 3). Moving before scaling would give (3, 4, 6).
  EXPECT_NEAR(glm::distance(Vec3(d.model * engine::Vec4(0.5f, 0, 0, 1)), Vec3(2, 2, 3)), 0.0f, 1e-5f);
  // Its bounds in the world: the unit box scaled by 2, then turned a quarter about y and
  // stretched along its own x (a long plank across z).
  EXPECT_NEAR(glm::distance(d.extents, Vec3(1, 1, 1)), 0.0f, 1e-5f);
  // Extents are half sizes, measured along the world's axes. Scale (6, 1, 2) makes the unit box's
  // half sizes (3, 0.5, 1), and the quarter turn about y swaps x and z, giving (1, 0.5, 3). The
  // centre does not move, as the box turns about its own middle.
  r->gameObject().SetLocalScale({6, 1, 2});
  r->gameObject().SetRotation(engine::QuatFromEuler({0, 90, 0}));
  Frame();
  // The draw is fetched again after Frame(), since d was bound to the previous frame's list.
  const render::MeshDraw& turned = null().lastMeshes()[0];
  EXPECT_NEAR(glm::distance(turned.extents, Vec3(1, 0.5f, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(turned.centre, Vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST_F(RenderSystemTest, InvalidMeshesAreSkipped) {
  AddCamera({0, 0, -10});
  auto* r = AddMesh("box", {0, 0, 0});
  auto* filter = r->gameObject().GetComponent<render::MeshFilter>();
  // mesh() hands out the filter's own copy, so the broken indices below do not reach the built-in
  // box that other tests draw.
  render::MeshPtr m = filter->mesh();
  // Index 99 is past the box's 24 vertices. The whole mesh is then left out of the frame, not just
  // the one triangle.
  m->SetTriangles({0, 1, 99});
  Frame();
  EXPECT_EQ(rs().lastFrame().meshes, 0);
  // Valid indices bring the mesh back, so the check follows the current data and a mesh once
  // refused is not barred for good.
  m->SetTriangles({0, 1, 2});
  Frame();
  EXPECT_EQ(rs().lastFrame().meshes, 1);
}

TEST(CameraMath, WorldPointsLandWhereTheCameraLooks) {
  // This test needs only the camera's arithmetic, so it builds a bare world without the render
  // fixture. The folder and the clock are declared before the world because it is given the
  // clock's address and the folder's path, and locals are destroyed in reverse order.
  testing_support::TempDir data;
  engine::ManualClock clock;
  engine::WorldConfig cfg;
  cfg.clock = &clock;
  cfg.headless = true;
  cfg.dataDir = data.path();
  engine::World world(cfg);
  auto* o = world.CreateObject("cam");
  o->SetPosition({0, 0, -10});
  auto* cam = o->AddComponent<render::Camera>();
  engine::Vec2 screen(1280, 720);

  // The result holds pixels in x and y and the distance along the view axis in z. The origin lies
  // 10 units ahead of the camera, so it lands in the middle of a 1280 by 720 screen, (640, 360),
  // with z = 10.
  auto centre = cam->WorldToScreenPoint({0, 0, 0}, screen);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 640, 1e-3);
  EXPECT_NEAR(centre->y, 360, 1e-3);
  EXPECT_NEAR(centre->z, 10, 1e-4);
  // +x is on the right and +y up (top of the screen is y = 0).
  auto right = cam->WorldToScreenPoint({1, 1, 0}, screen);
  ASSERT_TRUE(right);
  EXPECT_GT(right->x, 640);
  EXPECT_LT(right->y, 360);
  // The vertical field of view: a point at its upper edge lands on the top row.
  float top = 10 * std::tan(glm::radians(cam->fieldOfView * 0.5f));
  // At depth 10 the upper edge of the view is 10 * tan(fov / 2) above the axis; a field of view of
  // 60 degrees would make it about 5.77. That point must map to y = 0, which fails if the angle is
  // taken as horizontal or is not halved.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}, screen)->y, 0, 1e-2);
  // A point behind the camera gives no result. Dividing by its negative depth would otherwise put
  // a mirrored point on the screen.
  EXPECT_FALSE(cam->WorldToScreenPoint({0, 0, -20}, screen));

  // Turned to look along +x, a point on +x is straight ahead.
  o->SetRotation(engine::QuatFromEuler({0, 90, 0}));
  // The camera is still at z = -10, so this point differs from its position only by 10 along +x.
  auto ahead = cam->WorldToScreenPoint({10, 0, -10}, screen);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->x, 640, 1e-2);
}

class RenderSceneFiles : public testing_support::RenderTest {};

TEST_F(RenderSceneFiles, ComponentsReadTheirFieldsFromScenes) {
  // Between them the objects use each form a field may take here: a colour as three numbers, four
  // numbers or a hex string, and a mesh as a built-in name or as an object with vertices and
  // triangles.
  WriteScene("Shapes", R"({"objects": [
    {"name": "Cam", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 200,
                     "backgroundColor": [0.1, 0.2, 0.3, 1]}]},
    {"name": "Sun", "rotation": [50, -30, 0],
     "components": [{"type": "Light", "color": "#ffe0c0", "intensity": 1.5}]},
    {"name": "Ground", "components": [{"type": "MeshFilter", "mesh": "plane"},
                                      {"type": "MeshRenderer", "color": [0.3, 0.6, 0.3]}]},
    {"name": "Crate", "position": [0, 0.5, 0],
     "components": [{"type": "MeshFilter", "mesh": "box"},
                    {"type": "MeshRenderer", "texture": "Pics/None"}]},
    {"name": "Wedge", "components": [
       {"type": "MeshFilter", "mesh": {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]}},
       {"type": "MeshRenderer"}]}
  ]})");
  world->LoadScene("Shapes");
  Frame();
  auto* cam = render::Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 200);
  EXPECT_FLOAT_EQ(cam->backgroundColor.b, 0.3f);
  // Ground, Crate and Wedge. Crate counts although its picture does not exist, and Wedge adds the
  // single triangle in the sum below.
  EXPECT_EQ(rs().lastFrame().meshes, 3);
  EXPECT_EQ(rs().lastFrame().triangles,
            render::PrimitiveMesh("plane")->triangleCount() + render::PrimitiveMesh("box")->triangleCount() + 1);
  auto* wedge = world->FindObjectByName("Wedge")->GetComponent<render::MeshFilter>();
  // The scene gives no normals, so they come from the winding: for the corners (0,0,0), (0,1,0),
  // (1,0,0) the cross product of the edges (0,1,0) and (1,0,0) is (0, 0, -1). Swapping two indices
  // would turn the normal to +z.
  ASSERT_TRUE(wedge->sharedMesh);
  // Normals of meshes from data are computed: this one faces -z.
  EXPECT_NEAR(glm::distance(wedge->sharedMesh->normals()[0], Vec3(0, 0, -1)), 0.0f, 1e-6f);
  // A picture that is missing is logged and the mesh drawn in its colour.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Picture resource 'Pics/None' not found"));
}

TEST_F(RenderSceneFiles, BadMeshFieldsAreReported) {
  // An unknown built-in name, an index 1 where only vertex 0 exists, and a value that is neither a
  // string nor an object.
  const char* bad[] = {R"("teapot")", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "12"};
  for (const char* mesh : bad) {
    // The context and the mesh are new for each case, so an error left by one cannot make the next
    // one pass.
    engine::ReadContext ctx;
    render::MeshPtr m;
    EXPECT_FALSE(engine::FieldIO<render::MeshPtr>::Read(engine::Json::parse(mesh), m, ctx)) << mesh;
    EXPECT_FALSE(ctx.errors.empty()) << mesh;
    EXPECT_FALSE(m) << mesh;
  }
}

TEST_F(RenderSceneFiles, CopiesKeepBuiltInsSharedAndGeneratedMeshesWhole) {
  AddCamera({0, 0, -10});
  auto* built = AddMesh("sphere", {0, 0, 0}, "ball");
  auto* made = AddMesh("box", {1, 0, 0}, "made");
  auto* filter = made->gameObject().GetComponent<render::MeshFilter>();
  render::MeshPtr own = std::make_shared<render::Mesh>("strip");
  own->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
  // Two triangles that share the edge between vertices 1 and 2, both wound the same way.
  own->SetTriangles({0, 1, 2, 2, 1, 3});
  filter->SetMesh(own);

  auto* ballCopy = engine::Instantiate(&built->gameObject());
  auto* madeCopy = engine::Instantiate(&made->gameObject());
  ASSERT_TRUE(ballCopy && madeCopy);
  // The copy must hold the same pointer as the built-in, not just an equal mesh.
  EXPECT_EQ(ballCopy->GetComponent<render::MeshFilter>()->sharedMesh, render::PrimitiveMesh("sphere"));
  render::MeshPtr copied = madeCopy->GetComponent<render::MeshFilter>()->sharedMesh;
  ASSERT_TRUE(copied);
  // A generated mesh is duplicated: another pointer with the same vertices and triangles, so
  // editing the copy leaves the original alone.
  EXPECT_NE(copied, own);
  EXPECT_EQ(copied->vertices(), own->vertices());
  EXPECT_EQ(copied->triangles(), own->triangles());
  Frame();
  // Two originals and two copies, each drawn as a mesh of its own.
  EXPECT_EQ(rs().lastFrame().meshes, 4);
}

TEST_F(RenderSceneFiles, EditingAFiltersMeshNeverTouchesTheBuiltIn) {
  auto* r = AddMesh("box", {0, 0, 0});
  auto* filter = r->gameObject().GetComponent<render::MeshFilter>();
  // AddMesh leaves the filter pointing at the shared box, and the first call of mesh() swaps that
  // for a private copy. Code that only reads should use sharedMesh, which makes no copy.
  render::MeshPtr mine = filter->mesh();
  EXPECT_NE(mine, render::PrimitiveMesh("box"));
  EXPECT_EQ(filter->mesh(), mine);  // copied once, then the same
  mine->Clear();
  // The built-in keeps its 24 vertices, four for each of the six faces, although the copy has been
  // cleared.
  EXPECT_EQ(render::PrimitiveMesh("box")->vertexCount(), 24);
  // An empty filter gets a fresh mesh, as the trampoline's surface starts.
  auto* empty = world->CreateObject("surface")->AddComponent<render::MeshFilter>();
  render::MeshPtr fresh = empty->mesh();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->vertexCount(), 0);
  // The new mesh is stored in the filter, so what is built through the returned pointer is what
  // the filter holds.
  EXPECT_EQ(empty->sharedMesh, fresh);
}

}  // namespace
