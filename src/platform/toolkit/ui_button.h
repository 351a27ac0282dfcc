#pragma once
// A sprite that answers touches: a normal and a highlighted frame, and three events. The canvas
// hands a touch that begins over it (and over no nearer button) to OnTouchBegan and the end of
// that same touch to OnTouchEnded, wherever the finger then is.

#include <memory>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/toolkit/ui_sprite.h"

namespace netcord {

class UiButton : public UiSprite {
 public:
  // Top-left corner at (x, y) screen pixels; an empty highlighted name uses the normal frame.
  UiButton(UiToolkit& toolkit, std::string_view normal, std::string_view highlighted, float x = 0.0f,
           float y = 0.0f, int depth = 1);
  ~UiButton() override;
  static std::unique_ptr<UiButton> Create(UiToolkit& toolkit, std::string_view normal,
                                          std::string_view highlighted, float x = 0.0f, float y = 0.0f,
                                          int depth = 1) {
    return std::make_unique<UiButton>(toolkit, normal, highlighted, x, y, depth);
  }

  Event<UiButton&> onTouchDown;
  Event<UiButton&> onTouchUp;
  Event<UiButton&> onTouchUpInside;

  // A disabled button ignores touches.
  bool disabled = false;
  // Extra room around the drawn rectangle that still counts as the button, logical pixels.
  float touchMargin = 0.0f;
  // Free value of the owner: which of several like buttons this is (a flag index, say).
  int tag = 0;

  bool highlighted() const { return highlighted_; }
  const AtlasFrame* normalFrame() const { return normalFrame_; }
  const AtlasFrame* highlightedFrame() const { return highlightedFrame_; }
  void SetFrames(const AtlasFrame* normal, const AtlasFrame* highlighted);

  // The rectangle that takes touches (screen pixels, y down): the drawn one with touchMargin
  // around it, grown about its centre to at least the canvas's MinTouchPixels each way.
  UiRect TouchRect() const;
  // Whether a screen point (y down) touches the button.
  bool HitTest(glm::vec2 screenPoint) const;
  bool acceptsTouches() const { return !disabled && !hidden(); }

  // Touch handling; derived buttons extend these and call the base first.
  virtual void OnTouchBegan(glm::vec2 screenPoint);
  virtual void OnTouchMoved(glm::vec2 screenPoint);
  // `inside`: the touch ended over the button (not cancelled, not dragged off).
  virtual void OnTouchEnded(glm::vec2 screenPoint, bool inside);

 private:
  const AtlasFrame* normalFrame_;
  const AtlasFrame* highlightedFrame_;
  bool highlighted_ = false;
};

}  // namespace netcord
