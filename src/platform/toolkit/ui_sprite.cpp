/*
 * Measures one atlas image and turns it into a textured quad, with optional words on top. Source
 * pixels are the working unit: LocalRect() and AppendQuads() both measure from origin_ and
 * multiply by local scale times pixelScale(), so layout and drawing agree. The clip affects only
 * the image's quad, not the measured size. A null frame measures 0 x 0 and draws nothing.
 */
#include "platform/toolkit/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_quad.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

UiSprite::UiSprite(UiToolkit& toolkit, std::string_view fileName, float x, float y, int depth)
    : UiSprite(toolkit, toolkit.Frame(fileName), x, y, depth) {}

UiSprite::UiSprite(UiToolkit& toolkit, const AtlasFrame* frame, float x, float y, int depth)
    : UiObject(toolkit.canvas()), toolkit_(&toolkit), frame_(frame) {
  // The by-name constructor delegates here, so each sprite is counted once and the destructor
  // takes that one away.
  ++toolkit_->liveSprites_;
  SetDepth(depth);
  SetLocalPosition({x, -y});
  RegisterDrawable();
  // Runs last, when frame, depth and position are set. A derived class is not constructed yet, so
  // virtual calls from the captioner reach UiSprite's versions.
  if (frame_ && toolkit.canvas().captioner) toolkit.canvas().captioner(*this);
}

void UiSprite::SetCaption(std::unique_ptr<UiCaption> caption) {
  caption_ = std::move(caption);
  if (caption_ && frame_) caption_->Fit(float(frame_->sourceWidth), float(frame_->sourceHeight));
}

std::string_view UiSprite::shownText() const { return caption_ ? std::string_view(caption_->text()) : std::string_view(); }

UiSprite::~UiSprite() { --toolkit_->liveSprites_; }

float UiSprite::pixelScale() const { return toolkit_->canvas().pixelScale(); }
float UiSprite::sourceWidth() const { return frame_ ? float(frame_->sourceWidth) : 0.0f; }
float UiSprite::sourceHeight() const { return frame_ ? float(frame_->sourceHeight) : 0.0f; }
float UiSprite::unscaledWidth() const { return sourceWidth() * pixelScale(); }
float UiSprite::unscaledHeight() const { return sourceHeight() * pixelScale(); }

void UiSprite::Centerize() {
  if (centered_) return;
  const glm::vec2 newOrigin(sourceWidth() * 0.5f, sourceHeight() * 0.5f);
  // Screen pixels: a 100 x 40 source at scale 1 and pixelScale() 2 gives a shift of (100, 40), so
  // the position changes by (+100, -40).
  const glm::vec2 shift = (newOrigin - origin_) * localScale() * pixelScale();
  origin_ = newOrigin;
  centered_ = true;
  // The same drawn rectangle: the named point moves right and down (y is up).
  SetLocalPosition(localPosition() + glm::vec2(shift.x, -shift.y));
}

void UiSprite::SetSize(float width, float height) {
  const float w = unscaledWidth(), h = unscaledHeight();
  // An empty sprite keeps its scale; dividing by its zero size would give infinity or
  // not-a-number.
  if (w <= 0.0f || h <= 0.0f) return;
  SetLocalScale({width / w, height / h});
}

void UiSprite::SetClip(float fractionX, float fractionY) {
  clip_ = {std::clamp(fractionX, 0.0f, 1.0f), std::clamp(fractionY, 0.0f, 1.0f)};
}

UiRect UiSprite::LocalRect() const {
  const glm::vec2 s = localScale() * pixelScale();
  const float x0 = -origin_.x * s.x, x1 = (sourceWidth() - origin_.x) * s.x;
  const float y0 = -origin_.y * s.y, y1 = (sourceHeight() - origin_.y) * s.y;
  // A mirrored sprite has x1 < x0: with x0 = 0 and x1 = -50 the rectangle starts at -50 and is 50
  // wide.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void UiSprite::AppendQuads(UiQuadSink& sink) const {
  if (!frame_) return;
  const AtlasFrame& f = *frame_;
  const glm::vec2 p = position();
  const glm::vec2 s = localScale() * pixelScale();
  auto corner = [&](float x, float y) {
    return glm::vec2(p.x + (x - origin_.x) * s.x, -p.y + (y - origin_.y) * s.y);
  };
  // The drawn part in source pixels: the stored (trimmed) part, cut by the clip.
  const float sx0 = float(f.trimX), sy0 = float(f.trimY);
  // With source width 100, trimX 10, trimWidth 60 and clip 0.4, this is min(70, 40) = 40, so u1 =
  // 30 / 60 = 0.5.
  const float sx1 = std::min(float(f.trimX + f.trimWidth), clip_.x * float(f.sourceWidth));
  const float sy1 = std::min(float(f.trimY + f.trimHeight), clip_.y * float(f.sourceHeight));
  if (sx1 > sx0 && sy1 > sy0) {
    const float u0 = 0.0f, v0 = 0.0f;
    const float u1 = (sx1 - sx0) / float(f.trimWidth), v1 = (sy1 - sy0) / float(f.trimHeight);
    const glm::vec2 corners[4] = {corner(sx0, sy0), corner(sx1, sy0), corner(sx1, sy1), corner(sx0, sy1)};
    const glm::vec2 uvs[4] = {f.UvAt(u0, v0), f.UvAt(u1, v0), f.UvAt(u1, v1), f.UvAt(u0, v1)};
    sink.Add(&toolkit_->atlas().image(), corners, uvs, color());
  }
  // Outside the test above, so the caption is drawn whole even when the clip leaves nothing of the
  // image.
  if (caption_) caption_->AppendQuads(sink, [&](glm::vec2 q) { return corner(q.x, q.y); }, color());
}

}  // namespace netcord
