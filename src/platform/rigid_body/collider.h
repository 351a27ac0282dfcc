#pragma once
// The shape of an object for the physics world. Boxes are the obstacles and trigger volumes
// (static, or kinematic: moved by code, the world sweeps the ball against their motion); a sphere
// on an object with a Rigidbody is that body's shape. A trigger only reports the ball entering it
// (OnTriggerEnter on the components of both objects); a solid collider bounces it and reports
// OnCollisionEnter to both. Colliders join the object's engine's PhysicsWorld when added.
//
// Raycast tests a ray against this one collider, wherever its object stands right now (not where
// the last fixed step saw it). A ray that starts inside the shape hits it at distance 0.

#include <glm/glm.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/rigid_body/physic_material.h"

namespace netcord {

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the surface at the hit, pointing out of the shape
  float distance = 0.0f;   // along the ray, units
  const Collider* collider = nullptr;
};

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere };

  bool isTrigger = false;
  PhysicMaterial material;

  Shape shape() const { return shape_; }
  // `ray.direction` must be a unit vector; hits farther than maxDistance are misses.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

  void Awake() override;
  void OnDestroy() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  Shape shape_;
};

}  // namespace netcord
