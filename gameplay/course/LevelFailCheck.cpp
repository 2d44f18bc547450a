#include "gameplay/course/LevelFailCheck.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

void LevelFailCheck::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  engine::Rigidbody* body = collision.rigidbody();
  if (!other || !body) return;
  if (!other->CompareTag("Player") && !other->CompareTag("soldier")) return;
  // A body part's controller sits on the body's object, the character's root.
  playerref = body->gameObject().GetComponent<PlayerHandle>();
  // Empty when the body's object has no PlayerHandle; the hit then has no effect beyond clearing
  // playerref.
  if (PlayerHandle* player = playerref.get()) player->Crash(CrashKind::Ground);
}
