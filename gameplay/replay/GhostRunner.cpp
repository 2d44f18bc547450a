/*
 * Shows the level's best recording as a tinted copy of the soldier running alongside the current
 * try. LateUpdate drives it: on a scene change it discards the old copy and may build a new one,
 * and in each frame with a copy it looks up the pose at the try's time and moves the copy there.
 * ReplayRecorder supplies both the recording and the clock. The copy hangs under an object that
 * outlives scene loads, so it has to be removed explicitly.
 */
#include "gameplay/replay/GhostRunner.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayNames.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace replay {

using TolvarInteractive::Ludora::GameController::GameManager;

namespace {

constexpr engine::Color kTint{0.62f, 0.8f, 1.0f, GhostRunner::kOpacity};

void Collect(const engine::GameObject& o, std::vector<const engine::GameObject*>& out) {
  if (!o.activeInHierarchy()) return;
  // Both components are required here because Build uses them without checking.
  if (o.GetComponent<render::MeshRenderer>() && o.GetComponent<render::MeshFilter>()) out.push_back(&o);
  for (const auto& c : o.children()) Collect(*c, out);
}

}  // namespace

GhostRunner* GhostRunner::Find() { return engine::FindObjectOfType<GhostRunner>(true); }

GhostRunner* GhostRunner::Install() {
  if (GhostRunner* existing = Find()) return existing;
  engine::GameObject* o = engine::CreateObject("GhostRunner");
  engine::DontDestroyOnLoad(o);
  return o->AddComponent<GhostRunner>();
}

bool GhostRunner::Enabled() {
  // A saved choice wins; without one, the ghost is on once any of levels 1 to 10 has a best
  // recording.
  if (engine::Preferences::HasKey(kSettingKey)) return engine::Preferences::GetInt(kSettingKey) != 0;
  const ReplayRecorder* recorder = ReplayRecorder::Find();
  if (!recorder) return false;
  for (int level = 1; level <= 10; ++level)
    if (recorder->best(level)) return true;
  return false;
}

void GhostRunner::SetEnabled(bool on) { engine::Preferences::SetInt(kSettingKey, on ? 1 : 0); }

bool GhostRunner::PoseAt(const Replay& r, double time, Pose& out) {
  const auto& poses = r.poses;
  if (poses.empty() || time > poses.back().time) return false;
  // The search needs the poses in ascending time order. It cannot yield the end, since times past
  // the last pose have already returned.
  auto after = std::lower_bound(poses.begin(), poses.end(), time,
                                [](const Pose& p, double t) { return p.time < t; });
  if (after == poses.begin()) return out = poses.front(), true;
  const Pose& a = *(after - 1);
  const Pose& b = *after;
  const float span = b.time - a.time;
  // With poses at 1.0 s and 1.5 s, a time of 1.2 s gives k = 0.2 / 0.5 = 0.4.
  const float k = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
  // The recording stores x, y, z, w, while the constructor takes w first.
  const engine::Quat qa(a.rotation[3], a.rotation[0], a.rotation[1], a.rotation[2]);
  const engine::Quat qb(b.rotation[3], b.rotation[0], b.rotation[1], b.rotation[2]);
  const engine::Quat q = glm::slerp(qa, qb, k);
  out.time = static_cast<float>(time);
  for (int i = 0; i < 3; ++i) out.position[i] = a.position[i] + (b.position[i] - a.position[i]) * k;
  out.rotation[0] = q.x;
  out.rotation[1] = q.y;
  out.rotation[2] = q.z;
  out.rotation[3] = q.w;
  return true;
}

void GhostRunner::LateUpdate() {
  engine::World& world = engine::World::Get();
  GameManager& gm = GameManager::Instance();
  const int handle = world.activeScene().handle();
  if (handle != sceneHandle_) {
    // Each gameplay scene (a hop included) gets a ghost of its own, built from its soldier.
    Remove();
    const LUD_GameController* gc = gm.GC.get();
    const engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
    if (world.activeScene().name() != kGamePlayScene) {
      sceneHandle_ = handle;
      return;
    }
    // The handle is not stored yet, so the next frame comes back here and tries again.
    if (!soldier) return;  // the controller starts later in the frame
    sceneHandle_ = handle;
    const ReplayRecorder* recorder = ReplayRecorder::Find();
    level_ = gm.CurrentLevel;
    // With the handle already stored, this is decided once per scene: switching the ghost on later
    // shows it from the next gameplay scene.
    if (gm.ReplayRun || !recorder || !recorder->best(level_) || recorder->best(level_)->poses.empty() || !Enabled())
      return;
    Build(*soldier);
  }
  engine::GameObject* g = ghost_.get();
  if (!g) return;
  if (!Enabled()) {  // switched off during the try
    Remove();
    return;
  }
  const ReplayRecorder* recorder = ReplayRecorder::Find();
  const Replay* best = recorder ? recorder->best(level_) : nullptr;
  Pose pose;
  const double t = recorder ? recorder->tryTime() : -1;
  // The ghost is hidden while the try's time is negative and once the recording has run out.
  const bool shown = best && t >= 0 && PoseAt(*best, t, pose);
  if (g->activeSelf() != shown) g->SetActive(shown);
  if (!shown) return;
  g->SetPositionAndRotation({pose.position[0], pose.position[1], pose.position[2]},
                            engine::Quat(pose.rotation[3], pose.rotation[0], pose.rotation[1], pose.rotation[2]));
}

void GhostRunner::Build(const engine::GameObject& soldier) {
  engine::GameObject* root = engine::CreateObject("Ghost", &gameObject());
  root->SetLocalScale(soldier.lossyScale());
  std::vector<const engine::GameObject*> parts;
  Collect(soldier, parts);
  const engine::Quat inverse = glm::inverse(soldier.rotation());
  const engine::Vec3 rootScale = soldier.lossyScale();
  for (const engine::GameObject* part : parts) {
    engine::GameObject* copy = engine::CreateObject(part->name(), root);
    // Parts at any depth become direct children of the root, placed relative to the soldier, so
    // moving the root carries them all in the posture they have now.
    copy->SetLocalPosition(soldier.InverseTransformPoint(part->position()));
    copy->SetLocalRotation(inverse * part->rotation());
    // A part of world scale 3 on a soldier of scale 2 gets 1.5, which the root's scale of 2 turns
    // back into 3.
    copy->SetLocalScale(part->lossyScale() / rootScale);
    copy->AddComponent<render::MeshFilter>()->sharedMesh = part->GetComponent<render::MeshFilter>()->sharedMesh;
    auto* r = copy->AddComponent<render::MeshRenderer>();
    const render::MeshRenderer* original = part->GetComponent<render::MeshRenderer>();
    // Half plain tint, half tint times the part's own colour: a black part still gets red 0.31,
    // and a white one the full 0.62.
    r->color = engine::Color(kTint.r * original->color.r * 0.5f + kTint.r * 0.5f,
                             kTint.g * original->color.g * 0.5f + kTint.g * 0.5f,
                             kTint.b * original->color.b * 0.5f + kTint.b * 0.5f, kTint.a);
    r->castShadows = false;
    r->receiveShadows = false;
  }
  ghost_ = root;
  root->SetActive(false);
}

void GhostRunner::Remove() {
  if (engine::GameObject* g = ghost_.get()) engine::Destroy(g);
  ghost_ = nullptr;
}

}  // namespace replay
