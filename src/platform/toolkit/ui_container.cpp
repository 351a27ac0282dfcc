/*
 * Keeps a list of member objects placed relative to the container and lays them out again as
 * members arrive or a batch of updates ends. Parent links in UiObject carry the movement, while
 * members_ drives layout and hiding; ChildGone keeps the two in step when a member leaves or dies.
 */
#include "platform/toolkit/ui_container.h"

#include <algorithm>

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"

namespace netcord {

UiContainer::UiContainer(UiCanvas& canvas) : UiObject(canvas) {
  size_ = {canvas.screenWidth(), canvas.screenHeight()};
}

UiContainer::~UiContainer() { DropOwned(); }

void UiContainer::DropOwned() {
  // Newest first, each while the container can still be told.
  while (!owned_.empty()) owned_.pop_back();
}

void UiContainer::SetSize(float width, float height) {
  size_ = {width, height};
  fillsScreen_ = width == canvas().screenWidth() && height == canvas().screenHeight();
}

UiRect UiContainer::ChildFrame(UiFrame frame) const {
  if (!fillsScreen_) return screenRect();
  // The screen's frame, carried along when the container moves (a panel sliding in).
  UiRect r = canvas().ScreenFrame(frame);
  // A container moved 100 pixels to the left has x = -100 here, so its members' frame shifts by
  // the same amount.
  const UiRect mine = screenRect();
  r.x += mine.x;
  r.y += mine.y;
  return r;
}

void UiContainer::AddChild(UiSprite& sprite) { Track(sprite); }
void UiContainer::AddChild(UiContainer& container) { Track(container); }

void UiContainer::Track(UiObject& child) {
  if (&child == this) return;
  child.SetParent(this);
  // Adding a member twice keeps one entry.
  if (std::find(members_.begin(), members_.end(), &child) == members_.end()) members_.push_back(&child);
  if (!updating()) LayoutChildren();
}

void UiContainer::RemoveChild(UiObject& child) {
  if (child.parent() == this) child.SetParent(nullptr);
  std::erase(members_, &child);
}

void UiContainer::ChildGone(UiObject& child) { std::erase(members_, &child); }

void UiContainer::SetHidden(bool hidden) {
  UiObject::SetHidden(hidden);
  // Showing the container also shows members that were hidden one by one before.
  for (UiObject* member : members_) member->SetHidden(hidden);
}

void UiContainer::BeginUpdates() { ++updates_; }

void UiContainer::EndUpdates() {
  // An unmatched call is ignored; with nested pairs only the outermost one lays out.
  if (updates_ == 0) return;
  if (--updates_ == 0) LayoutChildren();
}

void UiContainer::LayoutChildren() {
  for (UiObject* member : members_) member->RefreshPosition();
}

}  // namespace netcord
