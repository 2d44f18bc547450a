#include "gameplay/replay/ReplayPanelButtons.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/ReplayViewing.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

REGISTER_COMPONENT(replay::ReplayPanelButtons);

namespace replay {

using TolvarInteractive::Ludora::GameController::GameManager;

namespace {

constexpr const char* kButtonName = "ReplayButton";

// On the panel's header, at its right end: the panels' own buttons keep their places.
void AddButton(engine::GameObject* panel) {
  engine::GameObject* box = panel ? panel->Find("Box") : nullptr;
  engine::GameObject* header = box ? box->Find("Header") : nullptr;
  if (!header || header->Find(kButtonName)) return;
  engine::GameObject* b = engine::CreateObject(kButtonName, header);
  auto* r = b->AddComponent<ui::RectTransform>();
  r->SetAnchors({1, 0}, {1, 0});
  r->pivot = {1, 0};
  r->anchoredPosition = {-12, 12};
  r->sizeDelta = {150, 72};
  b->AddComponent<ui::Image>()->color = engine::Color(0.23f, 0.51f, 0.96f, 1);
  b->AddComponent<ui::Button>()->onClick.AddListener([] { ReplayPanelButtons::ReplayLastTry(); });
  engine::GameObject* label = engine::CreateObject("Label", b);
  auto* lr = label->AddComponent<ui::RectTransform>();
  lr->StretchOverParent();
  ui::Text* t = label->AddComponent<ui::Text>();
  t->text = "Replay";
  t->fontSize = 30;
  t->color = engine::Color::White();
  t->alignment = ui::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
}

}  // namespace

ReplayPanelButtons* ReplayPanelButtons::Install() {
  if (auto* existing = engine::FindObjectOfType<ReplayPanelButtons>(true)) return existing;
  engine::GameObject* o = engine::CreateObject("ReplayPanelButtons");
  engine::DontDestroyOnLoad(o);
  return o->AddComponent<ReplayPanelButtons>();
}

void ReplayPanelButtons::LateUpdate() {
  const int handle = engine::World::Get().activeScene().handle();
  if (handle == sceneHandle_) return;
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  if (!gc) return;
  sceneHandle_ = handle;
  AddButton(gc->Interface.LevelFailed.get());
  AddButton(gc->Interface.LevelComplete.get());
  AddButton(gc->Interface.GameComplete.get());
}

bool ReplayPanelButtons::ReplayLastTry() {
  const ReplayRecorder* recorder = ReplayRecorder::Find();
  if (!recorder || !recorder->last()) {
    engine::Log::Warning("Replay: no try has been recorded yet");
    return false;
  }
  if (!ReplayPlayback::Play(*recorder->last(), ReplayPlayback::Mode::View)) return false;
  ReplayViewing::Install(false);
  return true;
}

}  // namespace replay
