#pragma once
// One textured quad of the overlay, as objects hand it to the canvas while it builds a frame.

#include <glm/glm.hpp>

#include <vector>

#include "platform/toolkit/ui_draw_list.h"

namespace netcord {

struct UiQuad {
  const UiImage* texture = nullptr;
  glm::vec2 corner[4];  // screen pixels, y down: top-left, top-right, bottom-right, bottom-left
  glm::vec2 uv[4];
  glm::u8vec4 color{255};
  glm::vec2 min{0.0f};  // bounding box
  glm::vec2 max{0.0f};
};

struct UiQuadSink {
  std::vector<UiQuad>* quads = nullptr;
  glm::vec2 pixelScale{1.0f};  // target pixels per screen pixel
  glm::vec2 target{0.0f};      // target size; quads wholly outside are dropped

  // Corners in screen pixels (y down), clockwise from the top-left.
  void Add(const UiImage* texture, const glm::vec2 (&corner)[4], const glm::vec2 (&uv)[4], const glm::vec4& color);
};

}  // namespace netcord
