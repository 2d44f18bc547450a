/*
 * Adds replay, share and ghost buttons to the panels of each gameplay scene and carries a share
 * through to its end. LateUpdate drives it all: it feeds or finishes a video under way, refreshes
 * the ghost's label, and fits the buttons once per scene. A share spans many frames: ShareLastTry
 * starts a viewing and sets video_, LateUpdate hands over a frame at a time while the viewing
 * runs, and FinishSharing clears video_ and tells the player where the result is. So video_ is
 * also the mark that a share is going on.
 */
#include "gameplay/replay/ReplayPanelButtons.h"

#include <functional>

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/replay/GhostRunner.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/ReplayVideo.h"
#include "gameplay/replay/ReplayViewing.h"
#include "native/Alerts.h"
#include "native/Share.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace replay {

using TolvarInteractive::Ludora::GameController::GameManager;

namespace {

// On the panel's header, one at each end: the panels' own buttons keep their places.
engine::GameObject* AddButton(engine::GameObject* panel, const char* name, const char* text, bool right,
                              std::function<void()> tap) {
  // A missing panel, box or header ends in null here, so callers need not check their panel first.
  engine::GameObject* box = panel ? panel->Find("Box") : nullptr;
  engine::GameObject* header = box ? box->Find("Header") : nullptr;
  // A header that already has a button of this name is left alone, so it gets no second button and
  // no second listener.
  if (!header || header->Find(name)) return nullptr;
  engine::GameObject* b = engine::CreateObject(name, header);
  // Anchor and pivot take the same side, so the offset below is the gap between the header's edge
  // and the button's: 12 units inward, negative on the right.
  auto* r = b->AddComponent<ui::RectTransform>();
  r->SetAnchors({right ? 1.0f : 0.0f, 0}, {right ? 1.0f : 0.0f, 0});
  r->pivot = {right ? 1.0f : 0.0f, 0};
  // Small enough to leave the header's title clear between them.
  r->anchoredPosition = {right ? -12.0f : 12.0f, 18};
  r->sizeDelta = {124, 60};
  b->AddComponent<ui::Image>()->color = engine::Color(0.23f, 0.51f, 0.96f, 1);
  b->AddComponent<ui::Button>()->onClick.AddListener(std::move(tap));
  engine::GameObject* label = engine::CreateObject("Label", b);
  auto* lr = label->AddComponent<ui::RectTransform>();
  lr->StretchOverParent();
  ui::Text* t = label->AddComponent<ui::Text>();
  t->text = text;
  t->fontSize = 24;
  t->color = engine::Color::White();
  t->alignment = ui::TextAnchor::MiddleCenter;
  // Lets a tap on the text go through to the button beneath it.
  t->raycastTarget = false;
  return b;
}

const char* GhostLabel() { return GhostRunner::Enabled() ? "Ghost on" : "Ghost off"; }

std::string SharedFolder() { return engine::Files::Join(engine::Application::persistentDataPath(), "Shared"); }

}  // namespace

// Calling it again gives the component that is already there. The object is kept through scene
// loads, which a share needs, as its viewing loads the gameplay scene.
ReplayPanelButtons* ReplayPanelButtons::Install() {
  if (auto* existing = engine::FindObjectOfType<ReplayPanelButtons>(true)) return existing;
  engine::GameObject* o = engine::CreateObject("ReplayPanelButtons");
  engine::DontDestroyOnLoad(o);
  return o->AddComponent<ReplayPanelButtons>();
}

// Defined here because unique_ptr needs the whole ReplayVideo type to delete it, and the header
// only declares the name.
ReplayPanelButtons::~ReplayPanelButtons() = default;

// A share cut short this way is dropped: no Finish, no alert.
void ReplayPanelButtons::OnDestroy() { video_.reset(); }

void ReplayPanelButtons::LateUpdate() {
  if (video_) {
    // The viewing may have ended in either of two ways by now: its object is gone and Active gives
    // null, or it is still there and over.
    const ReplayPlayback* p = ReplayPlayback::Active();
    if (p && !p->over())
      video_->Frame();
    else
      FinishSharing();
  }
  // Read from the setting each frame, so a change made elsewhere than on this button shows too.
  if (ui::Text* label = ghostLabel_.get()) label->text = GhostLabel();
  const int handle = engine::World::Get().activeScene().handle();
  if (handle == sceneHandle_) return;
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  // Leaves before the handle is noted, so a scene whose controller is not there yet is tried again
  // next frame.
  if (!gc) return;
  sceneHandle_ = handle;
  // The ghost's switch, on the pause panel: it shows from the next frame on.
  if (engine::GameObject* b = AddButton(gc->Interface.PauseScreen.get(), "GhostButton", GhostLabel(), true, [] {
        GhostRunner::SetEnabled(!GhostRunner::Enabled());
      }))
    ghostLabel_ = b->Find("Label") ? b->Find("Label")->GetComponent<ui::Text>() : nullptr;
  for (const auto* panel : {&gc->Interface.LevelFailed, &gc->Interface.LevelComplete, &gc->Interface.GameComplete}) {
    AddButton(panel->get(), "ReplayButton", "Replay", true, [] { ReplayPanelButtons::ReplayLastTry(); });
    // This listener holds `this`, which works because the component outlives the scene's panels.
    AddButton(panel->get(), "ShareButton", "Share", false, [this] { ShareLastTry(); });
  }
}

std::string ReplayPanelButtons::SharedVideoPath(int level) {
  return engine::Files::Join(SharedFolder(), "level" + std::to_string(level) + "-replay.mp4");
}

std::string ReplayPanelButtons::SharedReplayPath(int level) {
  return engine::Files::Join(SharedFolder(), "level" + std::to_string(level) + ".replay");
}

// Refuses while another share runs or when no try is kept. If Play refuses because a viewing is
// still on, the result is false too, though the replay file has been handed to the writer by then.
bool ReplayPanelButtons::ShareLastTry() {
  const ReplayRecorder* recorder = ReplayRecorder::Find();
  if (video_ || !recorder || !recorder->last()) return false;
  const Replay& r = *recorder->last();
  // The replay itself: a friend plays it with --replay.
  engine::BackgroundWriter::Submit(SharedReplayPath(r.start.level), Encode(r));
  ReplayPlayback* p = ReplayPlayback::Play(r, ReplayPlayback::Mode::View);
  if (!p) return false;
  // Once the recorded frames run out, the clock goes on at 1/60 s a frame, so the video's tail is
  // evenly timed.
  p->SetSteadyTail(true);
  ReplayViewing::Install(true);  // no skip: the video shows the whole try
  // Kept for FinishSharing, which runs many frames later and builds both paths from it.
  shareLevel_ = r.start.level;
  video_ = std::make_unique<ReplayVideo>(SharedVideoPath(shareLevel_));
  return true;
}

// Needs video_ to be set. For level 7 it names level7-replay.mp4 when the video was made, else
// level7.replay.
void ReplayPanelButtons::FinishSharing() {
  std::string error;
  const bool made = video_->Finish(error);
  // Cleared before the share and the alert, so sharing() is already false when they run.
  video_.reset();
  const std::string videoPath = SharedVideoPath(shareLevel_), replayPath = SharedReplayPath(shareLevel_);
  const std::string where = made ? videoPath : replayPath;
  if (!made) engine::Log::Warning("Replay video not made (" + error + "); the replay file is shared instead");
  engine::Log::Info("Replay of level " + std::to_string(shareLevel_) + " shared: " + where);
  native::Share::Text("My run of level " + std::to_string(shareLevel_) + " in Trampoline Trooper: " + where,
                      [](native::ShareResult) {});
  native::Alerts::Show({made ? "Replay video saved" : "Replay saved",
                        (made ? "The video of your run is at " + videoPath + " and the replay at " + replayPath
                              : "The replay of your run is at " + replayPath + " (play it with trooper --replay)") +
                            ". The path is on the clipboard.",
                        "", nullptr, "Ok"});
}

bool ReplayPanelButtons::ReplayLastTry() {
  const ReplayRecorder* recorder = ReplayRecorder::Find();
  if (!recorder || !recorder->last()) {
    engine::Log::Warning("Replay: no try has been recorded yet");
    return false;
  }
  // Play gives null while another viewing is still running; that one then goes on undisturbed.
  if (!ReplayPlayback::Play(*recorder->last(), ReplayPlayback::Mode::View)) return false;
  ReplayViewing::Install(false);
  return true;
}

}  // namespace replay
