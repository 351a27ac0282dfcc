#pragma once
// A container of sprites in absolute layout: its members keep the placement they were given and
// move with the container. Hiding the container hides every member. Between BeginUpdates and
// EndUpdates adding members does not lay the container out; EndUpdates does it once.
// The container tracks sprites (buttons and bars included) and nested containers; texts are
// parented to it by their owner (see LayerBase).

#include <memory>
#include <vector>

#include "platform/toolkit/ui_object.h"

namespace netcord {

class UiSprite;

class UiContainer : public UiObject {
 public:
  // As large as the screen, at the top-left corner.
  explicit UiContainer(UiCanvas& canvas);
  ~UiContainer() override;

  void AddChild(UiSprite& sprite);
  void AddChild(UiContainer& container);
  // Adds and keeps the object alive as long as the container.
  template <typename T>
  T& Own(std::unique_ptr<T> object) {
    T& ref = *object;
    AddChild(ref);
    owned_.push_back(std::move(object));
    return ref;
  }
  void RemoveChild(UiObject& child);
  const std::vector<UiObject*>& members() const { return members_; }

  void SetHidden(bool hidden) override;

  void BeginUpdates();
  void EndUpdates();
  bool updating() const { return updates_ > 0; }
  // Absolute layout: every anchored member is put back at its anchor.
  virtual void LayoutChildren();

  // Screen pixels. A container of another size than the screen's stops following the screen.
  void SetSize(float width, float height);
  // Made as large as the screen and kept so when the screen changes size (UiCanvas::Relayout);
  // its members are placed inside the screen's safe insets.
  bool fillsScreen() const { return fillsScreen_; }
  UiRect ChildFrame(UiFrame frame) const override;
  glm::vec2 size() const { return size_; }
  UiRect LocalRect() const override { return {0.0f, 0.0f, size_.x, size_.y}; }

 protected:
  void ChildGone(UiObject& child) override;
  // Destroys every member the container owns (newest first); members it only tracks stay.
  void DropOwned();

 private:
  void Track(UiObject& child);

  std::vector<UiObject*> members_;
  std::vector<std::unique_ptr<UiObject>> owned_;
  glm::vec2 size_{0.0f};
  bool fillsScreen_ = true;
  int updates_ = 0;
};

}  // namespace netcord
