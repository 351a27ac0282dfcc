#pragma once
// What a component is told when its object starts touching another.

#include <glm/glm.hpp>

namespace netcord {

class GameObject;

struct Collision {
  GameObject* other = nullptr;
  // Velocity of this object relative to the other at the moment of contact (units per second).
  glm::vec3 relativeVelocity{0.0f};
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

}  // namespace netcord
