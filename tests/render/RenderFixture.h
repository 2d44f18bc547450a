// A headless world with helpers to place cameras, lights and meshes.
#pragma once

#include "engine/WorldFixture.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"

namespace testing_support {

// The Add helpers each create a new object in the fixture's world and return the component, so a
// test can adjust it further.
class RenderTest : public WorldTest {
 protected:
  render::RenderSystem& rs() { return render::RenderSystem::Get(); }
  // The cast is to a reference, so it throws std::bad_cast if another renderer is installed.
  render::NullRenderer& null() { return dynamic_cast<render::NullRenderer&>(rs().renderer()); }

  // Angles are in degrees: {90, 0, 0} looks straight down.
  render::Camera* AddCamera(engine::Vec3 at, engine::Vec3 euler = {0, 0, 0}, const char* name = "Camera") {
    auto* o = world->CreateObject(name);
    o->SetPosition(at);
    o->SetRotation(engine::QuatFromEuler(euler));
    return o->AddComponent<render::Camera>();
  }
  // The mesh is picked by its primitive name, such as "box"; the last name is the object's.
  render::MeshRenderer* AddMesh(const char* mesh, engine::Vec3 at, const char* name = "Mesh",
                                engine::Color color = engine::Color::White()) {
    auto* o = world->CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<render::MeshFilter>()->sharedMesh = render::PrimitiveMesh(mesh);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->color = color;
    return r;
  }
};

}  // namespace testing_support
