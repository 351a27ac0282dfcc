#pragma once
// A fingerprint of the ball's flight: the bit patterns of its position after every fixed step,
// hashed (FNV-1a). Two runs of a match with the same hash moved the ball through the same
// points at the same steps. Systems step in the order they were made, so it makes the physics
// world first if there is none yet: it always reads the ball after the step has moved it, and
// two engines give the same hash for the same flight whoever asked for which system first.

#include <cstdint>

#include "platform/engine/engine.h"

namespace netcord {

class BallPathHash : public EngineSystem {
 public:
  explicit BallPathHash(Engine& engine);

  void FixedStep(float dt) override;
  void ObjectDestroyed(GameObject& object) override;

  // Starts a new fingerprint, as a fresh engine does: for a match reached after other scenes.
  void Restart() {
    hash_ = kEmpty;
    steps_ = 0;
  }

  uint64_t hash() const { return hash_; }
  long steps() const { return steps_; }  // fixed steps with a ball in the scene

 private:
  Engine& engine_;
  GameObject* ball_ = nullptr;
  long sceneLoad_ = -1;
  static constexpr uint64_t kEmpty = 0xcbf29ce484222325ULL;  // FNV-1a's offset basis
  uint64_t hash_ = kEmpty;
  long steps_ = 0;
};

}  // namespace netcord
