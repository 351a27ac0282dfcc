/*
 * Places objects in a tree, resolves their anchors to positions and starts their property
 * animations. Positions are stored relative to the parent with y up, while rectangles and frames
 * have y down, so the sign of y flips wherever the two meet. The anchor helpers all build one
 * UiAnchorInfo and end in RefreshPosition, which can be run again whenever the frame or the
 * object's size changes. Animation helpers hand their work to the canvas, which also has to
 * outlive the object because the destructor unregisters there.
 */
#include "platform/toolkit/ui_object.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/ui_animation.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_quad.h"

namespace netcord {

namespace {

float Fraction(UiXAnchor a) { return a == UiXAnchor::Left ? 0.0f : a == UiXAnchor::Center ? 0.5f : 1.0f; }
float Fraction(UiYAnchor a) { return a == UiYAnchor::Top ? 0.0f : a == UiYAnchor::Center ? 0.5f : 1.0f; }

// The same point is used on the parent and on the object, so a right anchor lines up right edge
// with right edge. Offsets are in x, y order with y down.
UiAnchorInfo Make(UiXAnchor x, UiYAnchor y, float offsetX, float offsetY, UiPrecision precision) {
  UiAnchorInfo info;
  info.parentX = info.originX = x;
  info.parentY = info.originY = y;
  info.offsetX = offsetX;
  info.offsetY = offsetY;
  info.precision = precision;
  return info;
}

glm::u8vec4 ToBytes(const glm::vec4& c) {
  // Clamping comes first because a value outside 0..1, such as an overshooting eased one, would
  // wrap in the byte. 0.5 becomes 128.
  auto b = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

// Scales the corners to target pixels and drops quads that cannot show, so the list holds only
// quads whose bounds have an area and overlap the target.
void UiQuadSink::Add(const UiImage* texture, const glm::vec2 (&corner)[4], const glm::vec2 (&uv)[4],
                     const glm::vec4& color) {
  UiQuad quad;
  quad.texture = texture;
  // The bounds start inverted so that the first corner sets both of them.
  quad.min = glm::vec2(1e30f);
  quad.max = glm::vec2(-1e30f);
  for (int i = 0; i < 4; ++i) {
    quad.corner[i] = corner[i] * pixelScale;
    quad.uv[i] = uv[i];
    quad.min = glm::min(quad.min, quad.corner[i]);
    quad.max = glm::max(quad.max, quad.corner[i]);
  }
  if (quad.max.x <= 0.0f || quad.max.y <= 0.0f || quad.min.x >= target.x || quad.min.y >= target.y) return;
  // An object scaled to zero on one axis ends here.
  if (quad.max.x - quad.min.x <= 0.0f || quad.max.y - quad.min.y <= 0.0f) return;
  quad.color = ToBytes(color);
  quads->push_back(quad);
}

UiObject::UiObject(UiCanvas& canvas) : canvas_(&canvas) { canvas_->Register(*this); }

UiObject::~UiObject() {
  // Children are detached, not destroyed; their local positions then count as screen positions.
  for (UiObject* child : children_) child->parent_ = nullptr;
  children_.clear();
  if (parent_) {
    UiObject* parent = parent_;
    std::erase(parent->children_, this);
    // The derived parts of this object are already gone, so ChildGone may use it only as an
    // address to look up.
    parent->ChildGone(*this);
    parent_ = nullptr;
  }
  if (canvas_) canvas_->Unregister(*this);
}

void UiObject::RegisterDrawable() {
  // The flag makes repeated calls harmless: the canvas gets the object once.
  if (!drawable_ && canvas_) {
    drawable_ = true;
    canvas_->RegisterDrawable(*this);
  }
}

void UiObject::SetLocalPosition(glm::vec2 position) { localPosition_ = position; }

glm::vec2 UiObject::position() const {
  glm::vec2 p = localPosition_;
  // Only positions add up along the chain; a parent's scale does not move its children.
  for (const UiObject* o = parent_; o; o = o->parent_) p += o->localPosition_;
  return p;
}

void UiObject::SetPosition(glm::vec2 position) {
  // The inverse of position(): with the parent at (100, -50), a position of (130, -80) is stored
  // as (30, -30).
  localPosition_ = parent_ ? position - parent_->position() : position;
}

void UiObject::SetLocalScale(glm::vec2 scale) {
  if (scale == localScale_) return;
  localScale_ = scale;
  // The anchor is resolved against LocalRect, so a rectangle that changes with the scale needs
  // placing again to stay on its anchor.
  if (anchor_ && autoRefreshPositionOnScaling) RefreshPosition();
  OnScaleChanged();
}

// The local position is kept, so an object moves on the screen when its new parent stands
// elsewhere. A descendant must not be passed, since position() follows the links until null.
void UiObject::SetParent(UiObject* parent) {
  if (parent == parent_ || parent == this) return;
  if (parent_) {
    std::erase(parent_->children_, this);
    // The old parent is told while parent_ still points to it, which lets a container drop the
    // object from its own list.
    parent_->ChildGone(*this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

UiRect UiObject::screenRect() const {
  const glm::vec2 p = position();
  UiRect r = LocalRect();
  r.x += p.x;
  r.y += -p.y;
  return r;
}

UiRect UiObject::AnchorFrame(UiFrame frame) const {
  if (parent_) return parent_->ChildFrame(frame);
  return canvas_->ScreenFrame(frame);
}

void UiObject::SetAnchor(const UiAnchorInfo& anchor) {
  anchor_ = anchor;
  // The anchor is resolved at once and also kept, so later layouts can repeat the placement.
  RefreshPosition();
}

// Finds the anchor point in the frame, then moves the object so that its own origin point lands
// there. For a 960 x 640 frame at the origin, scale factor 2, a 100 x 50 object with its local
// rectangle at 0, 0 and PixelsFromBottomRight(10, 20): the offsets are -40 and -20, the point is
// (920, 620), and the position becomes (820, -570). Without an anchor the position is left alone.
void UiObject::RefreshPosition() {
  if (!anchor_) return;
  const UiAnchorInfo& a = *anchor_;
  const UiRect frame = AnchorFrame(a.frame);
  const float s = float(canvas_->scaleFactor());
  const float ox = a.precision == UiPrecision::Pixel ? a.offsetX * s : a.offsetX * frame.width;
  const float oy = a.precision == UiPrecision::Pixel ? a.offsetY * s : a.offsetY * frame.height;
  const float px = frame.x + Fraction(a.parentX) * frame.width + ox;
  const float py = frame.y + Fraction(a.parentY) * frame.height + oy;
  const UiRect local = LocalRect();
  const float qx = local.x + Fraction(a.originX) * local.width;
  const float qy = local.y + Fraction(a.originY) * local.height;
  // SetPosition takes off the parent's position, since the frame is in screen coordinates.
  SetPosition({px - qx, -(py - qy)});
}

void UiObject::PixelsFromTopLeft(float top, float left) {
  SetAnchor(Make(UiXAnchor::Left, UiYAnchor::Top, left, top, UiPrecision::Pixel));
}
void UiObject::PixelsFromTopRight(float top, float right) {
  // Distances from the right or bottom edge are negated so that positive values lead inward.
  SetAnchor(Make(UiXAnchor::Right, UiYAnchor::Top, -right, top, UiPrecision::Pixel));
}
void UiObject::PixelsFromBottomLeft(float bottom, float left) {
  SetAnchor(Make(UiXAnchor::Left, UiYAnchor::Bottom, left, -bottom, UiPrecision::Pixel));
}
void UiObject::PixelsFromBottomRight(float bottom, float right) {
  SetAnchor(Make(UiXAnchor::Right, UiYAnchor::Bottom, -right, -bottom, UiPrecision::Pixel));
}
void UiObject::PixelsFromTop(float top, float fromCenterX) {
  UiAnchorInfo a = Make(UiXAnchor::Center, UiYAnchor::Top, fromCenterX, top, UiPrecision::Pixel);
  SetAnchor(a);
}
void UiObject::PixelsFromBottom(float bottom, float fromCenterX) {
  SetAnchor(Make(UiXAnchor::Center, UiYAnchor::Bottom, fromCenterX, -bottom, UiPrecision::Pixel));
}
void UiObject::PixelsFromLeft(float left, float fromCenterY) {
  // A positive fromCenterY moves the object down.
  SetAnchor(Make(UiXAnchor::Left, UiYAnchor::Center, left, fromCenterY, UiPrecision::Pixel));
}
void UiObject::PixelsFromRight(float right, float fromCenterY) {
  SetAnchor(Make(UiXAnchor::Right, UiYAnchor::Center, -right, fromCenterY, UiPrecision::Pixel));
}
void UiObject::PixelsFromCenter(float fromCenterY, float fromCenterX) {
  SetAnchor(Make(UiXAnchor::Center, UiYAnchor::Center, fromCenterX, fromCenterY, UiPrecision::Pixel));
}
// Offsets here are shares of the frame, not pixels: (0.25, 0.5) in a 960 x 640 frame is 160 down
// and 480 across.
void UiObject::PositionFromTopLeft(float fromTop, float fromLeft) {
  SetAnchor(Make(UiXAnchor::Left, UiYAnchor::Top, fromLeft, fromTop, UiPrecision::Percentage));
}
void UiObject::PositionFromTopRight(float fromTop, float fromRight) {
  SetAnchor(Make(UiXAnchor::Right, UiYAnchor::Top, -fromRight, fromTop, UiPrecision::Percentage));
}
void UiObject::PositionFromBottomLeft(float fromBottom, float fromLeft) {
  SetAnchor(Make(UiXAnchor::Left, UiYAnchor::Bottom, fromLeft, -fromBottom, UiPrecision::Percentage));
}
void UiObject::PositionFromBottomRight(float fromBottom, float fromRight) {
  SetAnchor(Make(UiXAnchor::Right, UiYAnchor::Bottom, -fromRight, -fromBottom, UiPrecision::Percentage));
}
void UiObject::PositionFromTop(float fromTop, float fromCenterX) {
  SetAnchor(Make(UiXAnchor::Center, UiYAnchor::Top, fromCenterX, fromTop, UiPrecision::Percentage));
}
void UiObject::PositionFromBottom(float fromBottom, float fromCenterX) {
  SetAnchor(Make(UiXAnchor::Center, UiYAnchor::Bottom, fromCenterX, -fromBottom, UiPrecision::Percentage));
}
void UiObject::PositionFromCenter(float fromCenterY, float fromCenterX) {
  SetAnchor(Make(UiXAnchor::Center, UiYAnchor::Center, fromCenterX, fromCenterY, UiPrecision::Percentage));
}

}  // namespace netcord

namespace netcord {

namespace {

UiAnimationId Run(UiObject& object, UiAnimatedProperty property, glm::vec4 from, glm::vec4 to, float duration,
                  UiEasing easing, std::function<void()> onComplete) {
  auto animation = std::make_unique<UiAnimation>(object, property, from, to, duration, easing);
  // Set before the animation is handed over, because ownership passes to the canvas and only the
  // id comes back.
  animation->onComplete = std::move(onComplete);
  return object.canvas().RunAnimation(std::move(animation));
}

}  // namespace

UiAnimationId UiObject::PositionTo(float duration, glm::vec2 target, UiEasing easing, std::function<void()> done) {
  // The start is the value at the time of the call. Both ends are local positions, so y is up and
  // the parent's position is not included.
  return PositionFromTo(duration, localPosition_, target, easing, std::move(done));
}
UiAnimationId UiObject::PositionFromTo(float duration, glm::vec2 from, glm::vec2 to, UiEasing easing,
                                       std::function<void()> done) {
  return Run(*this, UiAnimatedProperty::Position, {from, 0, 0}, {to, 0, 0}, duration, easing, std::move(done));
}
UiAnimationId UiObject::ScaleTo(float duration, glm::vec2 target, UiEasing easing, std::function<void()> done) {
  return ScaleFromTo(duration, localScale_, target, easing, std::move(done));
}
UiAnimationId UiObject::ScaleFromTo(float duration, glm::vec2 from, glm::vec2 to, UiEasing easing,
                                    std::function<void()> done) {
  return Run(*this, UiAnimatedProperty::Scale, {from, 1, 0}, {to, 1, 0}, duration, easing, std::move(done));
}
UiAnimationId UiObject::AlphaTo(float duration, float target, UiEasing easing, std::function<void()> done) {
  return AlphaFromTo(duration, color_.a, target, easing, std::move(done));
}
UiAnimationId UiObject::AlphaFromTo(float duration, float from, float to, UiEasing easing,
                                    std::function<void()> done) {
  // The alpha travels in the first component, not in the fourth, where color_ keeps it.
  return Run(*this, UiAnimatedProperty::Alpha, {from, 0, 0, 0}, {to, 0, 0, 0}, duration, easing, std::move(done));
}
UiAnimationId UiObject::ColorTo(float duration, const glm::vec4& target, UiEasing easing,
                                std::function<void()> done) {
  // The whole color is passed, so the target's alpha counts as well.
  return Run(*this, UiAnimatedProperty::Color, color_, target, duration, easing, std::move(done));
}

}  // namespace netcord
