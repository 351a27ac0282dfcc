#pragma once
// Every screen, overlay and panel of the game: a full-screen container of sprites that also
// carries its texts, so that showing, hiding and re-laying out the layer reach the texts too.
// The container itself tracks only sprites; a text put on the layer any other way than
// addChild is not hidden with it.

#include <memory>
#include <vector>

#include "platform/engine/event.h"
#include "platform/toolkit/ui_container.h"
#include "platform/toolkit/ui_text_instance.h"

namespace netcord {

class UiSprite;

// Stretches a sprite over the whole screen (not only its safe part), a pixel beyond each edge:
// a shade that dims what is behind a dialog or an overlay. Call again on a new screen size.
void CoverTheScreen(UiSprite& sprite, UiCanvas& canvas);

class LayerBase : public UiContainer {
 public:
  // Plain clicks (back arrows, main-menu buttons) and clicks on one of many like buttons, with
  // the button's index (a flag index, a tournament type).
  using OnClickAction = Event<>;
  using OnClickActionWithTag = Event<int>;

  explicit LayerBase(UiCanvas& canvas);

  // Texts: each joins the layer (moves with it), `textChildren`, and is put back at its anchor.
  using UiContainer::AddChild;
  void addChild(UiTextInstance& text);
  template <typename... More>
  void addChild(UiTextInstance& first, More&... more) {
    addChild(first);
    (addChild(more), ...);
  }
  // A text the layer keeps alive as long as itself.
  UiTextInstance& addChild(std::unique_ptr<UiTextInstance> text);

  // Texts first, then the container and its sprites.
  void SetHidden(bool hidden) override;
  void layoutChildren();
  void LayoutChildren() override { layoutChildren(); }

  // Called by the menu when the layer becomes the active screen and when it is left.
  virtual void onEnter() {}
  virtual void onExit() {}

  std::vector<UiTextInstance*> textChildren;
  int tag = 0;

 protected:
  void ChildGone(UiObject& child) override;
  // Destroys the texts and members the layer owns, so that a screen built from its layout
  // rectangle can be built again for a new one.
  void DropContents();
  // True once after the layout rectangle has changed from the one last seen (false the first
  // time, which only records it).
  bool LayoutRectChanged();

 private:
  UiRect laidOutFor_{};
  bool laidOut_ = false;

  std::vector<std::unique_ptr<UiTextInstance>> ownedTexts_;
};

}  // namespace netcord
