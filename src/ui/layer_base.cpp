/*
 * Keeps a layer's texts in step with its sprites. textChildren holds plain pointers to the texts
 * that joined, while ownedTexts_ holds those the layer must also destroy. Hiding and layout walk
 * textChildren before handing over to the container, and ChildGone takes a departing text off that
 * list.
 */
#include "ui/layer_base.h"

#include <algorithm>

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"

namespace netcord {

void CoverTheScreen(UiSprite& sprite, UiCanvas& canvas) {
  // An 800 by 600 screen gives 802 by 602, spanning -1 to 801 across.
  sprite.SetSize(canvas.screenWidth() + 2.0f, canvas.screenHeight() + 2.0f);
  sprite.SetPosition({-1.0f, 1.0f});  // top-left corner, y up
}

LayerBase::LayerBase(UiCanvas& canvas) : UiContainer(canvas) {}

void LayerBase::addChild(UiTextInstance& text) {
  text.SetParent(this);
  // Adding a text again re-parents it but leaves a single entry.
  if (std::find(textChildren.begin(), textChildren.end(), &text) == textChildren.end()) {
    textChildren.push_back(&text);
  }
  text.RefreshPosition();
}

UiTextInstance& LayerBase::addChild(std::unique_ptr<UiTextInstance> text) {
  UiTextInstance& ref = *text;
  // The move transfers ownership, not the text itself, so ref stays valid.
  ownedTexts_.push_back(std::move(text));
  addChild(ref);
  return ref;
}

void LayerBase::SetHidden(bool hidden) {
  for (UiTextInstance* text : textChildren) text->SetHidden(hidden);
  UiContainer::SetHidden(hidden);
}

void LayerBase::layoutChildren() {
  for (UiTextInstance* text : textChildren) text->RefreshPosition();
  UiContainer::LayoutChildren();
}

void LayerBase::DropContents() {
  ownedTexts_.clear();
  DropOwned();
}

bool LayerBase::LayoutRectChanged() {
  // Measured from the layer's own corner, so that a layer parked beside the screen reads the same.
  const UiRect r = canvas().ScreenFrame(UiFrame::Safe);
  const bool changed = laidOut_ && (r.x != laidOutFor_.x || r.y != laidOutFor_.y || r.width != laidOutFor_.width ||
                                    r.height != laidOutFor_.height);
  laidOut_ = true;
  laidOutFor_ = r;
  return changed;
}

void LayerBase::ChildGone(UiObject& child) {
  // Compares addresses only; a child that is no text matches nothing.
  std::erase_if(textChildren, [&](UiTextInstance* t) { return static_cast<UiObject*>(t) == &child; });
  UiContainer::ChildGone(child);
}

}  // namespace netcord
