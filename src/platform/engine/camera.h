#pragma once
// A perspective camera looking along its object's forward axis.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

#include "platform/engine/component.h"

namespace netcord {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  float aspect() const;
  // World to camera space: camera at the origin looking along +z, x to the right, y up.
  glm::mat4 viewMatrix() const;
  // Camera space to clip space (OpenGL's clip cube), for the screen's aspect.
  glm::mat4 projectionMatrix() const;
  // The ray from the camera through a screen point (screen pixels, origin top-left).
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // Screen pixels (origin top-left) of a world point; z is the depth along the view axis.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

 private:
  // Asked for many times a step (the paddle's ray, the autopilot's aim) while the camera moves
  // at most once: the tangent and the view matrix are kept for the inputs they were made from,
  // and the very same figures come back while those inputs stay the same.
  float TanHalfFieldOfView() const;
  mutable float cachedFieldOfView_ = -1.0f;
  mutable float cachedTanHalf_ = 0.0f;
  mutable bool hasCachedView_ = false;
  mutable glm::quat cachedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 cachedPosition_{0.0f};
  mutable glm::mat4 cachedView_{1.0f};
  // The last ray and what it was made from (the camera's transform by its write count: an
  // object without a parent has not moved while that stays).
  struct RayInputs {
    glm::vec2 screenPoint{0.0f};
    int width = 0, height = 0;
    float fieldOfView = 0.0f, nearClip = 0.0f;
    uint64_t writes = 0;
  };
  static bool Same(const RayInputs& a, const RayInputs& b);
  mutable bool hasCachedRay_ = false;
  mutable RayInputs cachedRayInputs_;
  mutable Ray cachedRay_;
};

}  // namespace netcord
