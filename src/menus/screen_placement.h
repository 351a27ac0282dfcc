#pragma once
// Placing by hand, in screen pixels, for screens whose layout measures sprites as drawn.
//
// Every menu screen lays out inside its layout rectangle: the screen within its safe insets (the
// device's, or the fixed margins where the platform gives none), carried along wherever the
// screen's layer stands (a screen parked beside the screen after a slide). Where the device
// reports no insets the rectangle is the whole screen, and the screens' rules hold to the pixel.
// Art that runs to the edges (the menu background) uses the whole screen instead.

#include <glm/glm.hpp>

#include "platform/toolkit/ui_container.h"
#include "platform/toolkit/ui_object.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

// Screen pixels, y down; its width and height are the W and H a screen's layout rules name.
inline UiRect LayoutRect(const UiContainer& layer) { return layer.ChildFrame(UiFrame::Safe); }

// Moves `object` so that the top-left corner of its drawn rectangle is at (x, y) screen pixels
// from the screen's top-left corner (y down), whatever its origin; any anchor is dropped, so a
// later layout of its container leaves it where it is.
inline void MoveTopLeftTo(UiObject& object, float x, float y) {
  object.ClearAnchor();
  const UiRect r = object.screenRect();
  object.SetPosition(object.position() + glm::vec2(x - r.x, -(y - r.y)));
}

// The same, (x, y) measured from the top-left corner of `frame` (a layout rectangle).
inline void MoveTopLeftTo(UiObject& object, const UiRect& frame, float x, float y) {
  MoveTopLeftTo(object, frame.x + x, frame.y + y);
}

// Puts `object` in the bottom-left corner of `frame`, `margin` screen pixels in from both edges
// (where every menu screen keeps its back arrow).
inline void MoveToBottomLeftCorner(UiObject& object, const UiRect& frame, float margin) {
  MoveTopLeftTo(object, frame, margin, frame.height - margin - object.height());
}

// A point given in screen pixels from the screen's top-left corner, as the layer's own
// coordinates (texts take their place in those).
inline glm::vec2 LocalPoint(const UiContainer& layer, float x, float y) {
  const UiRect r = layer.screenRect();
  return {x - r.x, y - r.y};
}

// A dark band over the menu's art behind a screen's rows (a table, a bracket, the podiums), so
// that the art's white lines never run through them: `rect` in screen pixels, y down; it stands
// just in front of the background and behind everything else of the screen.
inline constexpr int kBandDepth = 7;
inline UiSprite& AddShadeBand(UiContainer& layer, UiToolkit& sprites, const UiRect& rect) {
  UiSprite& band = layer.Own(sprites.AddSprite("shade.png", 0.0f, 0.0f, kBandDepth));
  band.SetColor({0.02f, 0.05f, 0.15f, 0.78f});
  band.SetSize(rect.width, rect.height);
  MoveTopLeftTo(band, rect.x, rect.y);
  return band;
}

}  // namespace netcord
