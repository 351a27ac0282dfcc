#pragma once
// A sphere collider: the ball's shape. `center` is in the object's own space; the radius is
// scaled by the largest of the object's scale factors.

#include "platform/rigid_body/collider.h"

namespace netcord {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}

  glm::vec3 center{0.0f};
  float radius = 0.5f;

  glm::vec3 worldCenter() const;
  float worldRadius() const;

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

}  // namespace netcord
