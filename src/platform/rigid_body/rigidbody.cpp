/*
 * Joins a body to the physics world for its lifetime and blends the poses of its last two steps
 * for drawing.
 */
#include "platform/rigid_body/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/rigid_body/physics_world.h"

namespace netcord {

void Rigidbody::Awake() { engine().System<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDestroy() {
  if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

glm::vec3 Rigidbody::InterpolatedPosition(float alpha) const {
  const glm::vec3 now = transform().position();
  // Exact comparison: once code has moved the body, blending would draw it somewhere between two
  // places it has left.
  if (now != currentPosition_) return now;
  return glm::mix(previousPosition_, currentPosition_, alpha);
}

glm::quat Rigidbody::InterpolatedRotation(float alpha) const {
  const glm::quat now = transform().rotation();
  if (now != currentRotation_) return now;
  return glm::slerp(previousRotation_, currentRotation_, alpha);
}

}  // namespace netcord
