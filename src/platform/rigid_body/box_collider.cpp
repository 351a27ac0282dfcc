/*
 * Derives the box's world pose from its object's transform at each call, and tests rays by turning
 * them into the box's own frame, where its faces line up with the axes.
 */
#include "platform/rigid_body/box_collider.h"

#include "platform/engine/transform.h"
#include "platform/rigid_body/box_sweep.h"

namespace netcord {

glm::vec3 BoxCollider::worldCenter() const {
  const Transform& t = transform();
  return t.position() + t.rotation() * (t.lossyScale() * center);
}

// abs keeps mirrored scales usable: scale -2 with size 3 gives half size 3.
glm::vec3 BoxCollider::worldHalfExtents() const { return glm::abs(transform().lossyScale() * size) * 0.5f; }

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const glm::quat rotation = transform().rotation();
  const glm::quat inverse = glm::conjugate(rotation);
  const glm::vec3 origin = inverse * (ray.origin - worldCenter());
  const glm::vec3 direction = inverse * ray.direction;
  glm::vec3 normal;
  const float distance = BoxSweep::CastRay(origin, direction, worldHalfExtents(), maxDistance, normal);
  if (distance < 0.0f) return false;
  // Rotation preserves length, so the distance also holds along the world ray.
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  hit.normal = rotation * normal;
  hit.collider = this;
  return true;
}

}  // namespace netcord
