/*
 * Places the sphere in the world from its object's transform, worked out afresh on each call, and
 * intersects rays with it.
 */
#include "platform/rigid_body/sphere_collider.h"

#include <cmath>

#include "platform/engine/transform.h"

namespace netcord {

glm::vec3 SphereCollider::worldCenter() const {
  const Transform& t = transform();
  return t.position() + t.rotation() * (t.lossyScale() * center);
}

float SphereCollider::worldRadius() const {
  const glm::vec3 s = glm::abs(transform().lossyScale());
  return radius * std::max(s.x, std::max(s.y, s.z));
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const glm::vec3 c = worldCenter();
  const float r = worldRadius();
  const glm::vec3 m = ray.origin - c;
  const float b = glm::dot(m, ray.direction);
  const float k = glm::dot(m, m) - r * r;
  // Solves t² + 2bt + k = 0, which holds for a ray direction of length 1. From 5 units away, aimed
  // at the centre of a sphere of radius 1: b = -5, k = 24, disc = 1, distance 4.
  float distance;
  if (k <= 0.0f) {
    distance = 0.0f;  // starts inside
  } else {
    if (b > 0.0f) return false;
    const float disc = b * b - k;
    if (disc < 0.0f) return false;
    distance = -b - std::sqrt(disc);
  }
  if (distance > maxDistance) return false;
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  const glm::vec3 out = hit.point - c;
  const float length = glm::length(out);
  // A ray starting at the centre has no outward direction, so the normal faces back along it.
  hit.normal = length > 1e-7f ? out / length : -ray.direction;
  hit.collider = this;
  return true;
}

}  // namespace netcord
