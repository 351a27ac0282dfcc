#pragma once
// Draws a UiDrawList into an RGBA image on the CPU, the way the GL renderer does (straight alpha
// blending, bilinear sampling): screenshots of UI screens for tools and tests without a GPU.

#include "platform/toolkit/ui_draw_list.h"

namespace netcord {

class UiSoftwareRenderer {
 public:
  // Blends the list over `target` (which keeps its size).
  static void Draw(const UiDrawList& list, UiImage& target);
  // An opaque image of one colour.
  static UiImage Blank(int width, int height, glm::u8vec4 color);
};

}  // namespace netcord
