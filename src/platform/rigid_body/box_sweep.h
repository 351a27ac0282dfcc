#pragma once
// Internal to the physics world: a sphere centre flying an arc q(τ) = q0 + v·τ + ½·a·τ², given in
// a box's own frame (box centred at the origin, half sizes `halfExtents`), against that box.
// A sphere of radius r touches the box when the centre's distance to the box is r.

#include <glm/glm.hpp>

namespace netcord {

struct BoxSweep {
  enum class Kind { None, StartsTouching, Hit };
  struct Result {
    Kind kind = Kind::None;
    float time = 0.0f;         // τ of the contact within [0, duration]
    glm::vec3 normal{0.0f};    // outward normal of the box at the contact (box frame)
    float startDistance = 0.0f;  // StartsTouching: sphere surface to box at τ = 0, negative inside
  };

  // Distance from q to the box surface; negative inside.
  static float SignedDistance(const glm::vec3& q, const glm::vec3& halfExtents);
  // Outward normal of the box surface nearest to q.
  static glm::vec3 SurfaceNormal(const glm::vec3& q, const glm::vec3& halfExtents);

  // The first contact of the sphere with the box during [0, duration]. When the sphere starts
  // within `touchDistance` of the box (or inside it), the result is StartsTouching.
  static Result Sweep(const glm::vec3& q0, const glm::vec3& v, const glm::vec3& a, const glm::vec3& halfExtents,
                      float radius, float duration, float touchDistance);

  // The ray from `origin` along the unit vector `direction` against the box: the distance of the
  // first hit in [0, maxDistance] (0 when it starts inside), or a negative value for a miss.
  static float CastRay(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& halfExtents, float maxDistance,
                   glm::vec3& normal);
};

}  // namespace netcord
