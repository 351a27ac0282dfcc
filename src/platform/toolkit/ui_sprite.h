#pragma once
// A sprite of an atlas on the screen. Its origin (the point `position()` names and about which it
// scales) is its top-left corner until Centerize() moves it to the centre.

#include <memory>
#include <string>
#include <string_view>

#include "platform/toolkit/ui_caption.h"
#include "platform/toolkit/ui_object.h"

namespace netcord {

struct AtlasFrame;
class UiToolkit;

class UiSprite : public UiObject {
 public:
  // Top-left corner at (x, y) screen pixels from the screen's top-left corner. A file name the
  // atlas lacks gives an empty sprite (logged once) that draws nothing and measures 0 x 0.
  UiSprite(UiToolkit& toolkit, std::string_view fileName, float x = 0.0f, float y = 0.0f, int depth = 1);
  UiSprite(UiToolkit& toolkit, const AtlasFrame* frame, float x = 0.0f, float y = 0.0f, int depth = 1);
  static std::unique_ptr<UiSprite> Create(UiToolkit& toolkit, std::string_view fileName, float x = 0.0f,
                                          float y = 0.0f, int depth = 1) {
    return std::make_unique<UiSprite>(toolkit, fileName, x, y, depth);
  }

  ~UiSprite() override;

  UiToolkit& toolkit() const { return *toolkit_; }
  const AtlasFrame* frame() const { return frame_; }
  // Shows another sprite of the same atlas (a button's highlighted frame).
  void SetFrame(const AtlasFrame* frame) { frame_ = frame; }

  // Size as drawn at scale 1, screen pixels: the atlas's source size times the canvas's
  // pixelScale().
  float unscaledWidth() const;
  float unscaledHeight() const;
  // Size in the atlas, atlas pixels (the source size).
  float sourceWidth() const;
  float sourceHeight() const;

  // The origin in atlas pixels from the sprite's top-left corner.
  glm::vec2 origin() const { return origin_; }
  // Moves the origin to the centre; the sprite stays where it is on the screen.
  void Centerize();
  bool centered() const { return centered_; }
  // Scales the sprite so that it is drawn w x h screen pixels. A negative width mirrors it: it
  // then extends to the left of its origin.
  void SetSize(float width, float height);

  // Draws only the part of the sprite from its left and top edges up to these fractions of its
  // width and height (a progress bar's fill); layouts still measure the whole sprite.
  void SetClip(float fractionX, float fractionY = 1.0f);

  // Words drawn on the sprite (see UiCaption); none by default.
  void SetCaption(std::unique_ptr<UiCaption> caption);
  const UiCaption* caption() const { return caption_.get(); }
  std::string_view shownText() const override;

  UiRect LocalRect() const override;
  void AppendQuads(UiQuadSink& sink) const override;

 private:
  float pixelScale() const;
  UiToolkit* toolkit_;
  const AtlasFrame* frame_;
  glm::vec2 origin_{0.0f};
  glm::vec2 clip_{1.0f};
  bool centered_ = false;
  std::unique_ptr<UiCaption> caption_;
};

}  // namespace netcord
