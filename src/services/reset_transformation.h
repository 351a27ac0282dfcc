#pragma once

#include "platform/engine/transform.h"

namespace netcord {

// Puts the object at the world origin with the identity local rotation and a local scale of 1.
void ResetTransformation(Transform& transform);

}  // namespace netcord
