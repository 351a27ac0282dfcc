/*
 * Resets a transform's placement in three steps.
 */
#include "services/reset_transformation.h"

namespace netcord {

void ResetTransformation(Transform& transform) {
  transform.SetPosition(glm::vec3(0.0f));
  // glm::quat takes w first, so this is no rotation.
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.SetLocalScale(glm::vec3(1.0f));
}

}  // namespace netcord
