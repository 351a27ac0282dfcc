/*
 * Builds a world-space box by carrying all eight corners of the local box through the transform,
 * so a turned object still gets an enclosing axis-aligned box.
 */
#include "platform/engine/renderer.h"

#include "platform/engine/game_object.h"

namespace netcord {

Bounds Renderer::bounds() const {
  glm::mat4 m = transform().localToWorld();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 gives (1, -1, 1).
    glm::vec3 corner = localBounds.center + localBounds.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1,
                                                                            i & 4 ? 1 : -1);
    glm::vec3 w(m * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace netcord
