#include "fader/FaderSystem.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "fader/ScreenFader.h"
#include "render/Draw2D.h"
#include "render/RenderSystem.h"

namespace fader {

namespace {
// Every world runs its process resets while it is being made, before any other system
// exists: adding ours there puts its Render ahead of the renderer's.
[[maybe_unused]] const bool kFirst = engine::OnProcessReset([] {
  if (engine::World* w = engine::World::Current()) w->GetOrAddSystem<FaderSystem>();
});
}  // namespace

FaderSystem& FaderSystem::Get() { return engine::World::Get().GetOrAddSystem<FaderSystem>(); }

void FaderSystem::LateUpdate() {
  render::RenderSystem* rs = render::RenderSystem::Find();
  framesBefore_ = rs ? rs->renderer().framesDrawn() : -1;
}

void FaderSystem::Render() {
  ScreenFader* f = ScreenFader::Find();
  if (!f || !f->isActiveAndEnabled() || f->alpha() <= 0) return;
  render::RenderSystem* rs = render::RenderSystem::Find();
  if (!rs) return;
  if (!warned_ && framesBefore_ >= 0 && rs->renderer().framesDrawn() != framesBefore_) {
    warned_ = true;
    engine::Log::Warning("The screen fader's cover is added after the renderer drew: it lags a frame");
  }
  engine::Vec2 size = rs->screenSize();
  render::Quad2D q;
  q.w = size.x;
  q.h = size.y;
  q.color = f->coverColor();
  rs->drawList().Add(q);
  ++coversDrawn_;
}

}  // namespace fader
