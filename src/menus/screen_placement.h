#pragma once
// Placing by hand, in screen pixels, for screens whose layout measures sprites as drawn.

#include <glm/glm.hpp>

#include "platform/toolkit/ui_object.h"

namespace netcord {

// Moves `object` so that the top-left corner of its drawn rectangle is at (x, y) screen pixels
// from the screen's top-left corner (y down), whatever its origin; any anchor is dropped, so a
// later layout of its container leaves it where it is.
inline void MoveTopLeftTo(UiObject& object, float x, float y) {
  object.ClearAnchor();
  const UiRect r = object.screenRect();
  object.SetPosition(object.position() + glm::vec2(x - r.x, -(y - r.y)));
}

}  // namespace netcord
