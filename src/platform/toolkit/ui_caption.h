#pragma once
// Words drawn on a sprite: a button's label, a banner's message. The art leaves a box free for
// them (given in fractions of the sprite's size); the words are centred in it on one line,
// shrink until they fit, and take two or more lines first when one line would have to shrink
// much. They scale, move, fade and hide with their sprite, so a zoom button's label grows with
// it and a message unfolds with its banner.

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "platform/toolkit/ui_object.h"
#include "platform/toolkit/ui_text.h"

namespace netcord {

struct UiQuadSink;

struct UiCaptionStyle {
  UiRect box{0.0f, 0.0f, 1.0f, 1.0f};  // fractions of the sprite's width and height
  glm::vec4 color{1.0f};
  glm::vec4 outline{0.0f};  // drawn around the letters when its alpha is above 0
  float outlinePixels = 1.5f;  // logical pixels
  UiTextAlignMode align = UiTextAlignMode::Center;
  float maxScale = 1.0f;  // above 1 the words grow to fill the box's height (a banner)
};

class UiCaption {
 public:
  UiCaption(const UiText& font, std::string text, UiCaptionStyle style);

  const std::string& text() const { return text_; }
  // Lays the words out for a sprite of this source size (atlas pixels).
  void Fit(float spriteWidth, float spriteHeight);
  // The scale the words were shrunk to (1: their natural size) and their number of lines.
  float fittedScale() const { return scale_; }
  int lines() const { return layout_.lines; }
  // The drawn letters' rectangle in the sprite's source (atlas) pixels.
  UiRect inkRect() const;

  // Appends the letters; `toScreen` takes a point in the sprite's source pixels to the screen.
  void AppendQuads(UiQuadSink& sink, const std::function<glm::vec2(glm::vec2)>& toScreen,
                   const glm::vec4& tint) const;

 private:
  void Append(UiQuadSink& sink, glm::vec2 shift, const glm::vec4& color,
              const std::function<glm::vec2(glm::vec2)>& toScreen) const;

  UiText font_;
  std::string text_;
  UiCaptionStyle style_;
  UiTextLayout layout_;
  float scale_ = 1.0f;
  glm::vec2 offset_{0.0f};  // of the layout's top-left corner, source pixels
  glm::vec2 fittedFor_{-1.0f};
};

}  // namespace netcord
