#pragma once
// A body the physics world moves: the ball. Between contacts it flies exactly under constant
// acceleration (gravity when useGravity, plus `acceleration`), position advanced by
// v·dt + ½·a·dt² each fixed step; contacts are found at their time inside the step. Its shape is
// the SphereCollider on the same object (without one it flies through everything).
//
// A kinematic body is moved by code: it neither falls nor bounces, but still enters triggers.
// `angularVelocity` only turns the object for the eye (radians per second, at most
// maxAngularVelocity).
//
// For the renderer: previousPosition and currentPosition are where the last two fixed steps left
// the body; InterpolatedPosition blends them by the game clock's interpolation fraction.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"

namespace netcord {

class Rigidbody : public Component {
 public:
  glm::vec3 velocity{0.0f};         // units per second
  glm::vec3 angularVelocity{0.0f};  // radians per second
  // Added to gravity every fixed step, whatever the mass (units per second²): the ball's spin.
  glm::vec3 acceleration{0.0f};
  bool isKinematic = false;
  bool useGravity = true;
  float maxAngularVelocity = 7.0f;  // radians per second

  const glm::vec3& previousPosition() const { return previousPosition_; }
  const glm::vec3& currentPosition() const { return currentPosition_; }
  // `alpha` in [0, 1]: 0 is the step before the last, 1 the last. A body that code has moved
  // since the last step is drawn where it stands.
  glm::vec3 InterpolatedPosition(float alpha) const;
  glm::quat InterpolatedRotation(float alpha) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 previousPosition_{0.0f};
  glm::vec3 currentPosition_{0.0f};
  glm::quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat currentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace netcord
