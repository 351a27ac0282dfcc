/*
 * Folds the ball's position into a running hash in each fixed step that has a ball, looking the
 * ball up once per scene load and dropping the pointer when it is destroyed.
 */
#include "replay/ball_path_hash.h"

#include <cstring>

#include "platform/rigid_body/physics_world.h"

namespace netcord {

BallPathHash::BallPathHash(Engine& engine) : engine_(engine) { engine_.System<PhysicsWorld>(); }

void BallPathHash::FixedStep(float) {
  if (sceneLoad_ != engine_.sceneLoadCount()) {
    sceneLoad_ = engine_.sceneLoadCount();
    ball_ = engine_.Find("Ball");
  }
  if (!ball_) return;
  const glm::vec3 p = ball_->transform().position();
  uint32_t bits[3];
  std::memcpy(bits, &p.x, sizeof(float));
  std::memcpy(bits + 1, &p.y, sizeof(float));
  std::memcpy(bits + 2, &p.z, sizeof(float));
  for (uint32_t b : bits) {
    // Low byte first whatever the machine's byte order: 1.0f, 0x3f800000, goes in as 00, 00, 80,
    // 3f.
    for (int i = 0; i < 4; ++i) {
      hash_ ^= (b >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ULL;
    }
  }
  ++steps_;
}

void BallPathHash::ObjectDestroyed(GameObject& object) {
  if (&object == ball_) ball_ = nullptr;
}

}  // namespace netcord
