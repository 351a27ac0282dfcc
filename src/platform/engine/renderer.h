#pragma once
// What an object looks like, as far as the game is concerned: whether it is drawn, its colour
// and its bounds. The backend's renderer reads these; the game never draws anything itself.

#include <glm/glm.hpp>

#include <string>

#include "platform/engine/component.h"

namespace netcord {

// An axis-aligned box in world units.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half sizes
  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
};

class Renderer : public Component {
 public:
  // Which of the backend's meshes draws this object ("table", "ball", "paddle", ...).
  std::string mesh;
  // The mesh's box in the object's own space, before its transform.
  Bounds localBounds;
  glm::vec4 color{1.0f};  // rgba, alpha 1 is opaque
  // Drawn mirrored across the object's own x axis (a paddle in the left hand); its box is not.
  bool mirrored = false;

  // The object's box in world space: the local box under the object's transform.
  Bounds bounds() const;
};

// A fading line behind a moving object. `time` is how long (game seconds) a point stays on it;
// `emitting` false stops new points, Clear() wipes it.
class TrailRenderer : public Component {
 public:
  float time = 0.5f;
  bool emitting = true;
  float width = 0.2f;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};
  long clearCount = 0;  // bumped by Clear(); the backend drops its points when it changes
  void Clear() { ++clearCount; }
};

}  // namespace netcord
