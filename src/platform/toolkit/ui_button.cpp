/*
 * Gives a sprite its touch behaviour. The constructor enters the button in the canvas's list, and
 * the canvas then feeds it the touches it captures. highlighted_ and the shown frame change
 * together as the finger goes down, leaves, returns and lifts, while the events tell the owner
 * about the press and its end.
 */
#include "platform/toolkit/ui_button.h"

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

UiButton::UiButton(UiToolkit& toolkit, std::string_view normal, std::string_view highlighted, float x, float y,
                   int depth)
    : UiSprite(toolkit, normal, x, y, depth),
      normalFrame_(frame()),
      highlightedFrame_(highlighted.empty() || highlighted == normal ? frame() : toolkit.Frame(highlighted)) {
  // A highlighted name the atlas lacks falls back to the normal frame, so a press never blanks the
  // button.
  if (!highlightedFrame_) highlightedFrame_ = normalFrame_;
  canvas().RegisterButton(*this);
}

UiButton::~UiButton() { canvas().UnregisterButton(*this); }

void UiButton::SetFrames(const AtlasFrame* normal, const AtlasFrame* highlighted) {
  normalFrame_ = normal;
  highlightedFrame_ = highlighted ? highlighted : normal;
  SetFrame(highlighted_ ? highlightedFrame_ : normalFrame_);
}

UiRect UiButton::TouchRect() const {
  UiRect r = screenRect();
  // An empty rectangle stays empty, so HitTest refuses it; growing it would make an undrawn button
  // touchable.
  if (r.width <= 0.0f || r.height <= 0.0f) return r;
  // From logical to screen pixels: a margin of 5 at scale 2 adds 10 on each side.
  const float m = touchMargin * float(canvas().scaleFactor());
  r.x -= m;
  r.y -= m;
  r.width += 2.0f * m;
  r.height += 2.0f * m;
  // A fingertip is about as wide whatever the art: small buttons take touches around them.
  const float least = canvas().MinTouchPixels();
  // Half of the missing width goes to each side: 20 pixels at x 100 with a least of 48 become 86
  // to 134.
  if (r.width < least) {
    r.x -= (least - r.width) * 0.5f;
    r.width = least;
  }
  if (r.height < least) {
    r.y -= (least - r.height) * 0.5f;
    r.height = least;
  }
  return r;
}

bool UiButton::HitTest(glm::vec2 screenPoint) const {
  const UiRect r = TouchRect();
  return r.width > 0.0f && r.height > 0.0f && r.Contains(screenPoint);
}

void UiButton::OnTouchBegan(glm::vec2) {
  highlighted_ = true;
  SetFrame(highlightedFrame_);
  onTouchDown.Raise(*this);
}

void UiButton::OnTouchMoved(glm::vec2 screenPoint) {
  const bool inside = HitTest(screenPoint);
  if (inside != highlighted_) {
    highlighted_ = inside;
    SetFrame(inside ? highlightedFrame_ : normalFrame_);
  }
}

void UiButton::OnTouchEnded(glm::vec2, bool inside) {
  // The normal look is back before any handler runs, and onTouchUp comes before onTouchUpInside.
  highlighted_ = false;
  SetFrame(normalFrame_);
  onTouchUp.Raise(*this);
  if (inside) onTouchUpInside.Raise(*this);
}

}  // namespace netcord
