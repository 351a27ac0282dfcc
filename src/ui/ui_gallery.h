#pragma once
// A scene that lays out every sprite of every atlas with its name, page by page, and a last page
// with the dialog, the buttons, a progress bar and the four fonts: for looking at the art at the
// screen's scale factor. Arrows (or Space and Return) turn the pages. Other subsystems can add
// pages of their own (the ad panel), placed after the atlas pages.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/toolkit/ui_text.h"
#include "ui/dialog_layer.h"
#include "ui/layer_base.h"
#include "ui/tq_zoom_button.h"

namespace netcord {

class UiProgressBar;

// A page added from outside: its title and what fills it (the page is a full-screen layer).
struct GalleryPage {
  std::string title;
  std::function<void(Engine&, LayerBase& page)> build;
};

class UiGallery : public Component {
 public:
  static constexpr const char* kSceneName = "gallery";

  explicit UiGallery(int firstPage = 0, std::vector<GalleryPage> extraPages = {})
      : extraPages_(std::move(extraPages)), page_(firstPage) {}

  void Start() override;
  void Update() override;

  int pageCount() const { return int(pages_.size()); }
  int page() const { return page_; }
  void ShowPage(int page);
  // What each page shows, for its title.
  const std::string& pageTitle(int page) const { return titles_[size_t(page)]; }

 private:
  void BuildAtlasPages(UiToolkit& atlas, UiText& names, UiText& titles);
  void BuildShowcase(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts, UiText& titles);
  LayerBase& NewPage(UiText& titles, std::string title);

  std::vector<GalleryPage> extraPages_;
  std::vector<std::unique_ptr<LayerBase>> pages_;
  std::vector<std::string> titles_;
  std::unique_ptr<LayerBase> chrome_;
  std::unique_ptr<UiSprite> backdrop_;
  std::unique_ptr<DialogLayer> dialog_;
  UiProgressBar* bar_ = nullptr;
  UiTextInstance* pageLabel_ = nullptr;
  float time_ = 0.0f;
  int page_ = 0;
};

// Registers the scene "gallery" (UiGallery::kSceneName).
void RegisterGalleryScene(Engine& engine, int firstPage = 0, std::vector<GalleryPage> extraPages = {});

}  // namespace netcord
