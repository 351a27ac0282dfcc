#pragma once
// The base of everything the 2D toolkit places on the screen: sprites, buttons, texts, containers.
//
// Units (the same on every object):
//   - Screen pixels are device pixels. `position()` is in screen pixels as the toolkit reports
//     it: x grows to the right from the left edge, y grows UPWARDS with 0 at the top edge, so an
//     object on the screen has y <= 0 (100 pixels below the top edge is y = -100).
//   - Sizes (`width()`, `height()`, `screenRect()`) are screen pixels as drawn, scale included.
//     `screenRect()` is the usual top-left rectangle: x right, y DOWN from the top edge.
//   - The placement operations (PixelsFrom..., PositionFrom...) take logical pixels (screen
//     pixels divided by the UI scale factor) or fractions of the parent's size.
//   - depth: smaller is nearer the viewer; equal depths draw in creation order.
//
// A parent carries its children when it moves; scale, colour and depth stay each object's own.
// Anchored placement is remembered: RefreshPosition() puts the object back at its anchor (after
// the parent moved or changed size), and a scale change does it too unless
// `autoRefreshPositionOnScaling` is off.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/toolkit/ui_easing.h"

namespace netcord {

class UiCanvas;
struct UiQuadSink;
using UiAnimationId = uint64_t;

enum class UiXAnchor { Left, Center, Right };
enum class UiYAnchor { Top, Center, Bottom };
enum class UiPrecision { Pixel, Percentage };
// What an object without a parent, or in a screen-sized container, is placed against: the
// screen inside its safe insets (touch targets and text, the default), or all of it (art that
// runs to the edges).
enum class UiFrame { Safe, Screen };

// Top-left rectangle in screen pixels (y down).
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Which point of the parent (or the screen) the object is placed at, which point of the object
// goes there, and the offset: rightwards and downwards, in logical pixels or as fractions of the
// parent's width and height.
struct UiAnchorInfo {
  UiXAnchor parentX = UiXAnchor::Left;
  UiYAnchor parentY = UiYAnchor::Top;
  UiXAnchor originX = UiXAnchor::Left;
  UiYAnchor originY = UiYAnchor::Top;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  UiPrecision precision = UiPrecision::Pixel;
  UiFrame frame = UiFrame::Safe;
};

class UiObject {
 public:
  explicit UiObject(UiCanvas& canvas);
  virtual ~UiObject();
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;

  UiCanvas& canvas() const { return *canvas_; }

  // --- transform
  const glm::vec2& localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec2 position);
  glm::vec2 position() const;  // the parents' positions added
  void SetPosition(glm::vec2 position);
  const glm::vec2& localScale() const { return localScale_; }
  void SetLocalScale(glm::vec2 scale);
  bool autoRefreshPositionOnScaling = true;

  UiObject* parent() const { return parent_; }
  // Keeps the local position: the object moves with the parent from now on.
  void SetParent(UiObject* parent);
  const std::vector<UiObject*>& children() const { return children_; }

  // --- look
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  const glm::vec4& color() const { return color_; }
  virtual void SetColor(const glm::vec4& color) { color_ = color; }
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha) { SetColor({color_.r, color_.g, color_.b, alpha}); }
  bool hidden() const { return hidden_; }
  virtual void SetHidden(bool hidden) { hidden_ = hidden; }

  // --- size as drawn
  // The drawn rectangle relative to `position()`, in screen pixels (y down), scale included.
  virtual UiRect LocalRect() const { return {}; }
  // The words the object shows (a text's text, a sprite's caption), empty for none.
  virtual std::string_view shownText() const { return {}; }
  UiRect screenRect() const;
  float width() const { return screenRect().width; }
  float height() const { return screenRect().height; }

  // --- anchored placement (logical pixels; right and bottom offsets count inwards)
  void PixelsFromTopLeft(float top, float left);
  void PixelsFromTopRight(float top, float right);
  void PixelsFromBottomLeft(float bottom, float left);
  void PixelsFromBottomRight(float bottom, float right);
  void PixelsFromTop(float top, float fromCenterX = 0.0f);     // centred horizontally
  void PixelsFromBottom(float bottom, float fromCenterX = 0.0f);
  void PixelsFromLeft(float left, float fromCenterY = 0.0f);   // centred vertically
  void PixelsFromRight(float right, float fromCenterY = 0.0f);
  void PixelsFromCenter(float fromCenterY, float fromCenterX);  // positive: down, right
  // Fractions of the parent's (or the screen's) height and width.
  void PositionFromTopLeft(float fromTop, float fromLeft);
  void PositionFromTopRight(float fromTop, float fromRight);
  void PositionFromBottomLeft(float fromBottom, float fromLeft);
  void PositionFromBottomRight(float fromBottom, float fromRight);
  void PositionFromTop(float fromTop, float fromCenterX = 0.0f);
  void PositionFromBottom(float fromBottom, float fromCenterX = 0.0f);
  void PositionFromCenter(float fromCenterY, float fromCenterX);
  void PositionCenter() { PositionFromCenter(0.0f, 0.0f); }
  // Any combination of anchors.
  void SetAnchor(const UiAnchorInfo& anchor);
  const std::optional<UiAnchorInfo>& anchor() const { return anchor_; }
  void ClearAnchor() { anchor_.reset(); }
  // Puts an anchored object back at its anchor; does nothing for one placed by hand.
  virtual void RefreshPosition();
  // The rectangle (screen pixels, y down) this object's anchored children are placed in, for
  // `frame`: its own drawn rectangle here; a screen-sized container gives the safe part.
  virtual UiRect ChildFrame(UiFrame frame) const { return screenRect(); }

  // --- one-shot animations of the local position, scale, alpha or colour over `duration` game
  // seconds (they stand still while the game clock is stopped and end with the object). A new
  // animation of a property replaces a running one-shot of the same property.
  UiAnimationId PositionTo(float duration, glm::vec2 target, UiEasing easing = UiEasing::Linear,
                           std::function<void()> onComplete = {});
  UiAnimationId PositionFromTo(float duration, glm::vec2 from, glm::vec2 to, UiEasing easing = UiEasing::Linear,
                               std::function<void()> onComplete = {});
  UiAnimationId ScaleTo(float duration, glm::vec2 target, UiEasing easing = UiEasing::Linear,
                        std::function<void()> onComplete = {});
  UiAnimationId ScaleFromTo(float duration, glm::vec2 from, glm::vec2 to, UiEasing easing = UiEasing::Linear,
                            std::function<void()> onComplete = {});
  UiAnimationId AlphaTo(float duration, float target, UiEasing easing = UiEasing::Linear,
                        std::function<void()> onComplete = {});
  UiAnimationId AlphaFromTo(float duration, float from, float to, UiEasing easing = UiEasing::Linear,
                            std::function<void()> onComplete = {});
  UiAnimationId ColorTo(float duration, const glm::vec4& target, UiEasing easing = UiEasing::Linear,
                        std::function<void()> onComplete = {});

  // --- drawing (the canvas calls these)
  // Whether this object draws anything itself.
  bool isDrawable() const { return drawable_; }
  virtual void AppendQuads(UiQuadSink& sink) const {}
  uint64_t serial() const { return serial_; }

 protected:
  // Drawable objects (sprites, texts) are listed with the canvas for drawing.
  void RegisterDrawable();
  // The parent's rectangle (or the screen's) that anchors measure from.
  UiRect AnchorFrame(UiFrame frame = UiFrame::Safe) const;
  virtual void OnScaleChanged() {}
  // A child went away (destroyed or moved to another parent).
  virtual void ChildGone(UiObject& child) {}

 private:
  friend class UiCanvas;
  UiCanvas* canvas_;
  UiObject* parent_ = nullptr;
  std::vector<UiObject*> children_;
  glm::vec2 localPosition_{0.0f};
  glm::vec2 localScale_{1.0f};
  glm::vec4 color_{1.0f};
  int depth_ = 0;
  bool hidden_ = false;
  bool drawable_ = false;
  uint64_t serial_ = 0;
  size_t drawIndex_ = SIZE_MAX;
  size_t objectIndex_ = SIZE_MAX;
  std::optional<UiAnchorInfo> anchor_;
};

}  // namespace netcord
