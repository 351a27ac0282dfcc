#pragma once
// A box given by two corners; Clamp pulls a point into it one coordinate at a time.
// Used for the human paddle's swing-speed limits and the camera's bounds.

#include <glm/glm.hpp>

namespace netcord {

struct Vector3Range {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // Each coordinate into [min, max]; where min > max on an axis, max wins.
  glm::vec3 Clamp(const glm::vec3& position) const { return glm::min(glm::max(position, min), max); }
};

}  // namespace netcord
