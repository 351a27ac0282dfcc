/*
 * Moves one property of an object from one value to another over time. Play writes the first value
 * and enters the animation in the canvas's list; the canvas then calls Advance, which turns
 * elapsed time into a fraction for Apply, until it returns true. Stop, also run by the destructor,
 * takes it off that list.
 */
#include "platform/toolkit/ui_animation.h"

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_object.h"

namespace netcord {

UiAnimation::UiAnimation(UiObject& target, UiAnimatedProperty property, glm::vec4 fromValue, glm::vec4 toValue,
                         float seconds, UiEasing curve)
    : from(fromValue), to(toValue), duration(seconds), easing(curve), target_(&target), property_(property) {}

UiAnimation::~UiAnimation() { Stop(); }

void UiAnimation::Play() {
  elapsed_ = 0.0f;
  Apply(0.0f);
  // A restart is already in the canvas's list, and a second entry would advance it twice a frame.
  if (!playing_) {
    playing_ = true;
    target_->canvas().StartAnimation(*this);
  }
}

void UiAnimation::Stop() {
  // The canvas clears playing_ when the target or the canvas itself goes, so this return also
  // keeps Stop from following a dead target_.
  if (!playing_) return;
  playing_ = false;
  target_->canvas().StopAnimation(*this);
}

glm::vec4 UiAnimation::CurrentValue() const {
  switch (property_) {
    case UiAnimatedProperty::Position:
      return {target_->localPosition(), 0.0f, 0.0f};
    case UiAnimatedProperty::Scale:
      return {target_->localScale(), 1.0f, 0.0f};
    case UiAnimatedProperty::Alpha:
      return {target_->alpha(), 0.0f, 0.0f, 0.0f};
    case UiAnimatedProperty::Color:
      return target_->color();
  }
  return {};
}

void UiAnimation::Apply(float t) {
  // With no duration the end value is written at once, even by Play.
  const float k = duration > 0.0f ? Ease(easing, t) : 1.0f;
  const glm::vec4 v = from + (to - from) * k;
  switch (property_) {
    case UiAnimatedProperty::Position:
      target_->SetLocalPosition({v.x, v.y});
      break;
    case UiAnimatedProperty::Scale:
      target_->SetLocalScale({v.x, v.y});
      break;
    case UiAnimatedProperty::Alpha:
      target_->SetAlpha(v.x);
      break;
    case UiAnimatedProperty::Color:
      target_->SetColor(v);
      break;
  }
}

bool UiAnimation::Advance(float dt) {
  elapsed_ += dt;
  // Testing the duration first avoids dividing by zero. A late frame, say 0.52 s into 0.5 s,
  // applies exactly 1 and does not overshoot.
  const bool done = duration <= 0.0f || elapsed_ >= duration;
  Apply(done ? 1.0f : elapsed_ / duration);
  return done;
}

}  // namespace netcord
