/*
 * Maps between world space, clip space and screen pixels measured from the top-left.
 * ScreenPointToRay and WorldToScreenPoint run in opposite directions through the same screen size,
 * aspect and half-angle tangent. The tangent, view matrix and last ray live in mutable members, so
 * these const calls write to the camera, and each value is recomputed when the inputs stored
 * beside it differ.
 */
#include "platform/engine/camera.h"

#include <bit>
#include <cmath>

#include "platform/base/same_math.h"
#include "platform/engine/engine.h"

namespace netcord {

float Camera::aspect() const {
  const Screen& s = engine().screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

float Camera::TanHalfFieldOfView() const {
  if (fieldOfView != cachedFieldOfView_) {
    cachedFieldOfView_ = fieldOfView;
    cachedTanHalf_ = SameMath::Tan(glm::radians(fieldOfView) * 0.5f);
  }
  return cachedTanHalf_;
}

glm::mat4 Camera::viewMatrix() const {
  const glm::quat rotation = transform().rotation();
  const glm::vec3 position = transform().position();
  if (!hasCachedView_ || rotation != cachedRotation_ || position != cachedPosition_) {
    glm::mat4 world = glm::mat4_cast(rotation);
    world[3] = glm::vec4(position, 1.0f);
    // The world matrix holds only rotation and position, so the object's scale never reaches the
    // view.
    cachedView_ = glm::inverse(world);
    cachedRotation_ = rotation;
    cachedPosition_ = position;
    hasCachedView_ = true;
  }
  return cachedView_;
}

glm::mat4 Camera::projectionMatrix() const {
  // Camera space is left-handed (+z into the screen); clip space wants -z in front, so the
  // usual perspective matrix is applied to (x, y, -z).
  float f = 1.0f / SameMath::Tan(glm::radians(fieldOfView) * 0.5f);
  float n = nearClip, fa = farClip;
  glm::mat4 p(0.0f);
  p[0][0] = f / aspect();
  p[1][1] = f;
  // With the w divide, depth n lands on -1 and depth fa on 1; equal planes would divide by zero.
  p[2][2] = (fa + n) / (fa - n);
  p[2][3] = 1.0f;
  p[3][2] = -2.0f * fa * n / (fa - n);
  return p;
}

bool Camera::Same(const RayInputs& a, const RayInputs& b) {
  // Comparing bits keeps 0.0 and -0.0 apart and lets an identical NaN match itself.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(a.screenPoint.x) == bits(b.screenPoint.x) && bits(a.screenPoint.y) == bits(b.screenPoint.y) &&
         a.width == b.width && a.height == b.height && bits(a.fieldOfView) == bits(b.fieldOfView) &&
         bits(a.nearClip) == bits(b.nearClip) && a.writes == b.writes;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  const Screen& s = engine().screen();
  // A finger held still over a still camera: the same figures give the same ray.
  const RayInputs inputs{screenPoint, s.width, s.height, fieldOfView, nearClip, transform().writeCount()};
  // Moving a parent need not change this transform's own write count, so a parented camera
  // recomputes every ray.
  const bool keepable = transform().parent() == nullptr;
  if (keepable && hasCachedRay_ && Same(inputs, cachedRayInputs_)) return cachedRay_;
  float w = static_cast<float>(s.width > 0 ? s.width : 1);
  float h = static_cast<float>(s.height > 0 ? s.height : 1);
  float ndcX = screenPoint.x / w * 2.0f - 1.0f;
  float ndcY = 1.0f - screenPoint.y / h * 2.0f;
  float tanHalf = TanHalfFieldOfView();
  // At 60 degrees on 1280x720, the right edge's middle gives about (1.026, 0, 1), and the centre
  // gives (0, 0, 1).
  glm::vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
  glm::vec3 dir = glm::normalize(transform().rotation() * local);
  const Ray ray{transform().position() + dir * nearClip, dir};
  hasCachedRay_ = keepable;
  cachedRayInputs_ = inputs;
  cachedRay_ = ray;
  return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 local = glm::vec3(viewMatrix() * glm::vec4(world, 1.0f));
  const Screen& s = engine().screen();
  float tanHalf = TanHalfFieldOfView();
  // At or behind the camera plane the divide is meaningless, so x and y are zero and callers must
  // check z.
  if (local.z <= 1e-6f) return {0.0f, 0.0f, local.z};
  float ndcX = local.x / (local.z * tanHalf * aspect());
  float ndcY = local.y / (local.z * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(s.width), (1.0f - ndcY) * 0.5f * static_cast<float>(s.height),
          local.z};
}

}  // namespace netcord
