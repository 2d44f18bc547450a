/*
 * Flattens the end state of the active scene into one byte string, hashes it with SHA-256 and
 * hands back the 32 raw bytes, which HashHex turns into text. Values are appended as raw memory,
 * so the digest compares exact bits, not nearly equal numbers. The order of the appends is part of
 * the result: moving, adding or dropping one changes the digest.
 */
#include "gameplay/replay/StateHash.h"

#include <cstdio>
#include <cstring>

#include "engine/Crypto.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelRun.h"
#include "physics/Rigidbody.h"

namespace replay {

namespace {

void Put(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
// Relies on the vector's first three floats lying side by side; even -0 against 0 gives other
// bytes.
void PutVec(std::string& out, const engine::Vec3& v) { Put(out, &v, sizeof(float) * 3); }

}  // namespace

std::array<std::uint8_t, 32> StateHash() {
  using TolvarInteractive::Ludora::GameController::GameManager;
  using TolvarInteractive::Ludora::GameController::LevelRun;
  std::string bytes;
  bytes.reserve(1 << 16);
  engine::World& world = engine::World::Get();
  // Only the gameplay scene's own objects: the process's helpers differ between runs.
  world.ForEachObject([&](engine::GameObject& o) {
    if (!o.activeInHierarchy() || o.scene() != &world.activeScene()) return;
    // Nothing is sorted here, so two runs agree only if the world visits their objects in the same
    // order.
    bytes += o.name();
    PutVec(bytes, o.position());
    const engine::Quat q = o.rotation();
    Put(bytes, &q, sizeof(float) * 4);
    if (const auto* body = o.GetComponent<engine::Rigidbody>()) {
      PutVec(bytes, body->velocity());
      PutVec(bytes, body->angularVelocity());
    }
  });
  const GameManager& gm = GameManager::Instance();
  const std::int32_t session[] = {static_cast<std::int32_t>(gm.CurrentGameState), gm.Objectives, gm.ExtraSpawnCount};
  Put(bytes, session, sizeof(session));
  // Without a controller the clock adds no bytes at all, not a zero.
  if (const LUD_GameController* gc = gm.GC.get()) Put(bytes, &gc->LevelTime, sizeof(gc->LevelTime));
  const LevelRun& run = LevelRun::Current();
  const std::int32_t figures[] = {run.Flips, run.Landings, run.PerfectLandings, run.Falls, run.Won ? 1 : 0};
  Put(bytes, figures, sizeof(figures));
  const std::string hex = engine::Crypto::Sha256Hex(bytes);
  std::array<std::uint8_t, 32> out{};
  // Two hex digits make one byte: "a3" gives 163. The second bound stops at the end of a short
  // string and leaves the remaining bytes zero.
  for (std::size_t i = 0; i < out.size() && 2 * i + 1 < hex.size(); ++i)
    out[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

std::string HashHex(const std::array<std::uint8_t, 32>& hash) {
  std::string out;
  char two[3];
  for (std::uint8_t b : hash) {
    // The padding keeps 5 as "05", so 32 bytes make 64 characters; the buffer's third char holds
    // the terminator.
    std::snprintf(two, sizeof(two), "%02x", b);
    out += two;
  }
  return out;
}

}  // namespace replay
