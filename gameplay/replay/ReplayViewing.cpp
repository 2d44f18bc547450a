/*
 * Lays an overlay over a replay being viewed and gives it a second camera at the soldier's side.
 * Install builds the overlay; after that LateUpdate follows the active playback through three
 * stages: the recorded frames, the wait for the level's panel after them, and the time after the
 * viewing has ended. While the side camera is on, the scene's own cameras are disabled and kept in
 * hidden_, so switching it off must go through SetSideCamera to bring them back.
 */
#include "gameplay/replay/ReplayViewing.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace replay {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::IsShown;

namespace {

constexpr int kSortingOrder = 800;  // above the course's interface, below alerts

ui::RectTransform* Rect(engine::GameObject* o) {
  auto* r = o->GetComponent<ui::RectTransform>();
  return r ? r : o->AddComponent<ui::RectTransform>();
}

// The anchor is also the pivot, so the offset runs from that point of the parent to the same point
// of the element: {0.5, 1} with {0, -24} sets the bottom middle of Skip 24 units above the bottom
// edge.
void Place(engine::GameObject* o, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
  ui::RectTransform* r = Rect(o);
  r->SetAnchors(anchor, anchor);
  r->pivot = anchor;
  r->anchoredPosition = at;
  r->sizeDelta = size;
}

bool PanelBack(const LUD_GameController& gc) {
  const auto& ui = gc.Interface;
  return IsShown(ui.LevelFailed) || IsShown(ui.LevelComplete) || IsShown(ui.GameComplete);
}

}  // namespace

ReplayViewing* ReplayViewing::Find() { return engine::FindObjectOfType<ReplayViewing>(true); }

ReplayViewing* ReplayViewing::Install(bool forVideo) {
  if (ReplayViewing* old = Find()) engine::DestroyImmediate(&old->gameObject());
  engine::GameObject* root = engine::CreateObject("ReplayViewing");
  engine::DontDestroyOnLoad(root);
  auto* v = root->AddComponent<ReplayViewing>();
  v->Build(forVideo);
  return v;
}

void ReplayViewing::Build(bool forVideo) {
  engine::GameObject* root = &gameObject();
  Rect(root)->StretchOverParent();
  root->AddComponent<ui::Canvas>()->sortingOrder = kSortingOrder;

  // A clear sheet over the course: taps on its buttons go nowhere while the replay runs.
  engine::GameObject* sheet = engine::CreateObject("Sheet", root);
  Rect(sheet)->StretchOverParent();
  // Alpha 0 hides the sheet, yet its raycastTarget is not switched off as it is for the texts.
  sheet->AddComponent<ui::Image>()->color = engine::Color(0, 0, 0, 0);

  engine::GameObject* mark = engine::CreateObject("Mark", root);
  // Canvas y runs downwards: (0, 0) is the top-left corner. Below the objective line.
  Place(mark, {0, 0}, {36, 112}, {300, 72});
  ui::Text* text = mark->AddComponent<ui::Text>();
  text->text = "REPLAY";
  text->fontSize = 54;
  text->color = engine::Color(1, 0.25f, 0.2f, 1);
  text->alignment = ui::TextAnchor::MiddleLeft;
  text->raycastTarget = false;

  if (forVideo) return;
  engine::GameObject* skip = engine::CreateObject("Skip", root);
  Place(skip, {0.5f, 1}, {0, -24}, {200, 80});  // bottom middle, between the course's buttons
  skip->AddComponent<ui::Image>()->color = engine::Color(0.1f, 0.13f, 0.2f, 0.8f);
  // The playback is looked up at the tap, not captured, since it may be gone by then.
  skip->AddComponent<ui::Button>()->onClick.AddListener([] {
    if (ReplayPlayback* p = ReplayPlayback::Active()) p->Skip();
  });
  engine::GameObject* label = engine::CreateObject("Label", skip);
  Rect(label)->StretchOverParent();
  ui::Text* l = label->AddComponent<ui::Text>();
  l->text = "SKIP";
  l->fontSize = 34;
  l->color = engine::Color::White();
  l->alignment = ui::TextAnchor::MiddleCenter;
  l->raycastTarget = false;
}

void ReplayViewing::LateUpdate() {
  ReplayPlayback* p = ReplayPlayback::Active();
  if (!p) {
    // The scene's cameras must come back before this object goes inactive and stops getting
    // updates.
    SetSideCamera(false);
    gameObject().SetActive(false);
    return;
  }
  // The side camera stays a moment past the end, on the crash or the landing itself.
  const bool justAfter = p->finished() && !p->over() && !p->skipping() && tailSince_ >= 0 &&
                         engine::Time::unscaledTime() - tailSince_ < kSideAfterEnd;
  SetSideCamera(p->inSlowMotion() || justAfter);
  if (sideOn_ && engine::World::Get().activeScene().handle() != hiddenIn_) HideSceneCameras();  // a hop's new scene
  if (sideOn_) FollowSoldier();
  if (p->over()) {
    if (overSince_ < 0) overSince_ = engine::Time::unscaledTime();
    return;
  }
  if (!p->finished()) return;
  // The recorded frames have run: the level's panel is the viewing's end.
  if (tailSince_ < 0) tailSince_ = engine::Time::unscaledTime();
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  // The time limit ends the viewing even if no panel comes; unscaled time keeps a stopped time
  // scale from holding it open.
  if ((gc && PanelBack(*gc)) || engine::Time::unscaledTime() - tailSince_ > kMostTail) {
    // Just the children are switched off below: the root stays active so that LateUpdate still
    // runs and can start the linger time.
    p->EndViewing();
    // The sheet and mark go; the panel's own buttons are the player's again.
    for (size_t i = 0; i < gameObject().children().size(); ++i) gameObject().children()[i]->SetActive(false);
  }
}

bool ReplayViewing::lingered() const {
  return overSince_ >= 0 && engine::Time::unscaledTime() - overSince_ >= kLinger;
}

void ReplayViewing::OnDestroy() { SetSideCamera(false); }

void ReplayViewing::SetSideCamera(bool on) {
  // LateUpdate calls this with the wanted state again and again; without this test a repeated
  // switch-on would clear hidden_ and lose the cameras to restore.
  if (on == sideOn_) return;
  sideOn_ = on;
  if (on) {
    hidden_.clear();
    HideSceneCameras();
    engine::GameObject* o = engine::CreateObject("ReplaySideCamera", &gameObject());
    auto* cam = o->AddComponent<render::Camera>();
    cam->fieldOfView = kSideFieldOfView;
    if (!hidden_.empty()) {
      // The first hidden camera lends its sky and haze, so the cut to the side view keeps the
      // scene's look.
      const render::Camera* first = hidden_.front().get();
      cam->backgroundColor = first->backgroundColor;
      cam->skyColor = first->skyColor;
      cam->hazeColor = first->hazeColor;
      cam->hazeStart = first->hazeStart;
      cam->hazeEnd = first->hazeEnd;
      cam->hazeDensity = first->hazeDensity;
    }
    camera_ = o;
    FollowSoldier();
    return;
  }
  if (engine::GameObject* o = camera_.get()) engine::Destroy(o);
  camera_ = nullptr;
  // Cameras that went away with their scene give null here and are passed over.
  for (auto& c : hidden_)
    if (render::Camera* cam = c.get()) cam->SetEnabled(true);
  hidden_.clear();
}

void ReplayViewing::HideSceneCameras() {
  hiddenIn_ = engine::World::Get().activeScene().handle();
  // Cameras already off are left out, so they stay off afterwards and a repeat call adds no
  // duplicates. After a hop the new scene's cameras join hidden_ without clearing it.
  for (render::Camera* c : engine::FindObjectsOfType<render::Camera>())
    if (c->enabled() && &c->gameObject() != camera_.get()) {
      c->SetEnabled(false);
      hidden_.push_back(c);
    }
}

void ReplayViewing::FollowSoldier() {
  engine::GameObject* cam = camera_.get();
  if (!cam) return;
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  const engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
  // With the soldier gone or inactive, the last known position holds the view still.
  if (soldier && soldier->activeInHierarchy()) lastTarget_ = soldier->position();
  const engine::Vec3 eye = lastTarget_ + engine::Vec3(kSideDistance, kSideHeight, 0);
  cam->SetPosition(eye);
  cam->SetRotation(glm::quatLookAtLH(glm::normalize(lastTarget_ - eye), engine::Vec3(0, 1, 0)));
}

}  // namespace replay
