#pragma once
// Where each drawn object stood at the last fixed steps, so that the renderer can draw it
// between two physics states at any frame rate. Stepped with the fixed steps like the physics
// world; whether it runs before or after the world's step, Interpolated() picks the right pair.

#include <glm/glm.hpp>

#include <vector>

#include "platform/engine/engine.h"

namespace netcord {

class MotionHistory : public EngineSystem {
 public:
  // A jump longer than this within one fixed step (units) is a placement, not motion.
  static constexpr float kTeleportDistance = 2.5f;

  explicit MotionHistory(Engine& engine);
  void FixedStep(float dt) override;
  void ObjectDestroyed(GameObject& object) override;

  // The object's position blended `alpha` [0, 1] of a fixed step past the state before the
  // last step; the transform's position for an object without history.
  glm::vec3 Interpolated(const GameObject& object, float alpha) const;

 private:
  struct Entry {
    const GameObject* object = nullptr;
    glm::vec3 previous{0.0f};
    glm::vec3 last{0.0f};
    long steps = 0;
  };
  Engine& engine_;
  std::vector<Entry> entries_;
};

}  // namespace netcord
