#pragma once
// A box collider: `center` and `size` in the object's own space, under its position, rotation
// and scale. Used for the table, the net, the floor and the paddles (solid or trigger).

#include "platform/rigid_body/collider.h"

namespace netcord {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}

  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // World pose of the box now: centre, rotation and half sizes (units).
  glm::vec3 worldCenter() const;
  glm::vec3 worldHalfExtents() const;

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

}  // namespace netcord
