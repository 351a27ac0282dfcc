/*
 * Builds a set of full-screen layers once, in Start, and from then on only switches which of them
 * is visible. The atlas pages come first, then the pages handed in from outside, then the showcase
 * and the dialog's page, and ShowPage relies on the dialog's page being last. Buttons and keys
 * both turn pages through ShowPage, which wraps the index. Update also drives the progress bar
 * through a pointer that stays null until the showcase is built.
 */
#include "ui/ui_gallery.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_progress_bar.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_zoom_button.h"

namespace netcord {

namespace {
constexpr const char* kAtlasNames[] = {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts"};
// Cells are laid out between a top strip kept for the heading and a bottom strip kept for the
// arrows and page number. Larger depths lie further back: the backdrop is at 20, a card at 6, its
// sprite at 5, its name at 4 and the arrows at -5.
constexpr float kCellWidth = 104.0f;  // logical pixels
constexpr float kCellHeight = 76.0f;
constexpr float kTop = 34.0f;
constexpr float kBottom = 40.0f;
constexpr int kPageDepth = 5;
}  // namespace

// Adds to pages_ and titles_ together, so one index serves both. The title is moved only after the
// heading has been made from it. The returned reference survives later additions, because the
// vector holds pointers to the layers.
LayerBase& UiGallery::NewPage(UiText& titles, std::string title) {
  auto page = std::make_unique<LayerBase>(engine().System<UiCanvas>());
  auto heading = titles.AddTextInstance(title, 0, 0, 1.0f, 0, glm::vec4(1.0f), UiTextAlignMode::Left,
                                        UiTextVerticalAlignMode::Top);
  heading->PixelsFromTopLeft(8.0f, 10.0f);
  page->addChild(std::move(heading));
  titles_.push_back(std::move(title));
  pages_.push_back(std::move(page));
  return *pages_.back();
}

void UiGallery::BuildAtlasPages(UiToolkit& atlas, UiText& names, UiText& titles) {
  UiCanvas& canvas = engine().System<UiCanvas>();
  // Grid and anchor offsets are in logical pixels, while sizes given to or read from sprites and
  // texts are in screen pixels, hence the multiplying and dividing by s.
  const float s = float(canvas.scaleFactor());
  const float logicalWidth = canvas.screenWidth() / s, logicalHeight = canvas.screenHeight() / s;
  // A 480 x 320 logical screen gives int(464 / 104) = 4 columns and int(246 / 76) = 3 rows, so 12
  // cells a page and a left margin of 32. The minimum of 1 keeps perPage from being zero, as it is
  // a divisor below.
  const int columns = std::max(1, int((logicalWidth - 16.0f) / kCellWidth));
  const int rows = std::max(1, int((logicalHeight - kTop - kBottom) / kCellHeight));
  const int perPage = columns * rows;
  const float left = (logicalWidth - float(columns) * kCellWidth) * 0.5f;
  UiToolkit& cells = canvas.Toolkit("Atlas-Fonts");

  std::vector<const AtlasFrame*> frames;
  for (const auto& [name, frame] : atlas.atlas().frames()) frames.push_back(&frame);
  // Rounds up: 25 frames at 12 a page make (25 + 11) / 12 = 3 pages. An atlas without frames still
  // gets one page, whose title says 0 sprites.
  const int pageCount = std::max(1, int((frames.size() + size_t(perPage) - 1) / size_t(perPage)));
  for (int p = 0; p < pageCount; ++p) {
    LayerBase& page = NewPage(titles, atlas.name() + " at " + std::to_string(int(s)) + "x (" +
                                          std::to_string(p + 1) + "/" + std::to_string(pageCount) + ", " +
                                          std::to_string(frames.size()) + " sprites)");
    page.BeginUpdates();
    for (int i = 0; i < perPage; ++i) {
      const size_t index = size_t(p * perPage + i);
      if (index >= frames.size()) break;
      const AtlasFrame& frame = *frames[index];
      // Centre of the cell, filled row by row. With 4 columns and a left margin of 32, i = 5 is
      // column 1 of row 1: cx = 32 + 1.5 x 104 = 188, cy = 34 + 1.5 x 76 = 148.
      const float cx = left + (float(i % columns) + 0.5f) * kCellWidth;
      const float cy = kTop + (float(i / columns) + 0.5f) * kCellHeight;
      // A faint card behind each sprite, so that white art shows too.
      UiSprite& card = page.Own(cells.AddSprite("flag-panel.png", 0, 0, kPageDepth + 1));
      card.SetSize((kCellWidth - 6.0f) * s, (kCellHeight - 6.0f) * s);
      card.SetColor({1.0f, 1.0f, 1.0f, 0.10f});
      card.PixelsFromTopLeft(cy - kCellHeight * 0.5f + 3.0f, cx - kCellWidth * 0.5f + 3.0f);
      UiSprite& sprite = page.Own(std::make_unique<UiSprite>(atlas, &frame, 0, 0, kPageDepth));
      const float roomW = (kCellWidth - 12.0f) * s, roomH = (kCellHeight - 26.0f) * s;
      // Shrinks large art to the room and never enlarges small art. One factor serves both axes,
      // so proportions hold: at 1x the room is 92 x 50, and a 184 x 50 sprite gets 0.5.
      const float fit = std::min({1.0f, roomW / std::max(1.0f, sprite.unscaledWidth()),
                                  roomH / std::max(1.0f, sprite.unscaledHeight())});
      sprite.SetLocalScale({fit, fit});
      // The offset is taken from the screen's centre, and the 8 pixels lift the sprite to leave
      // space for its name.
      sprite.PixelsFromCenter(cy - 8.0f - logicalHeight * 0.5f, cx - logicalWidth * 0.5f);
      auto label = names.AddTextInstance(frame.name, 0, 0, 1.0f, kPageDepth - 1, glm::vec4(0.85f, 0.9f, 1.0f, 1.0f),
                                         UiTextAlignMode::Center, UiTextVerticalAlignMode::Bottom);
      const float textWidth = label->width();
      // Must come before the placement, which reads the label's width and height again to centre
      // it and set its bottom edge.
      if (textWidth > (kCellWidth - 8.0f) * s) label->SetTextScale((kCellWidth - 8.0f) * s / textWidth);
      label->PixelsFromTopLeft(cy + kCellHeight * 0.5f - 5.0f - label->height() / s, cx - label->width() / s * 0.5f);
      page.addChild(std::move(label));
    }
    page.EndUpdates();
  }
}

void UiGallery::BuildShowcase(UiToolkit& sprites, UiToolkit& sprites2, UiToolkit& fonts, UiText& titles) {
  UiCanvas& canvas = engine().System<UiCanvas>();
  const float s = float(canvas.scaleFactor());
  LayerBase& page = NewPage(titles, "Fonts, buttons and a bar at " + std::to_string(int(s)) + "x");
  page.BeginUpdates();
  const char* fontNames[] = {"futura-14", "futura-19", "futura-25", "futura-32"};
  float y = 36.0f;
  for (const char* name : fontNames) {
    UiText font(fonts, name, std::string(name) + ".png");
    auto text = font.AddTextInstance(std::string(name) + ": Score: +400  Coins: +25  Level 3 Amateur", 0, 0, 1.0f, 0);
    text->PixelsFromTopLeft(y, 10.0f);
    y += text->height() / s + 2.0f;
    page.addChild(std::move(text));
  }
  UiText wrapped(fonts, "futura-14", "futura-14.png");
  wrapped.SetWrapMode(UiTextLineWrapMode::MinimumLength);
  wrapped.SetLineWrapWidth(200.0f);
  auto paragraph = wrapped.AddTextInstance(
      "If you like this game, please Rate It! More ratings means more New Features!", 0, 0, 1.0f, 0,
      glm::vec4(1.0f, 0.85f, 0.4f, 1.0f), UiTextAlignMode::Center, UiTextVerticalAlignMode::Top);
  paragraph->PixelsFromTopLeft(y + 4.0f, 10.0f);
  page.addChild(std::move(paragraph));

  // A row of the game's buttons, live: press them to see them grow.
  const char* buttons[] = {"play-button.png", "restart-button.png", "menu-button.png", "pause-button.png"};
  float x = 14.0f;
  for (const char* name : buttons) {
    UiButton& button = page.Own(TqZoomButton::create(sprites2, name, name, 0, 0, 1));
    button.PixelsFromBottomLeft(kBottom + 8.0f, x);
    x += button.width() / s + 8.0f;
  }
  UiSprite& back = page.Own(sprites2.AddSprite("progress-back.png", 0, 0, 1));
  back.PixelsFromBottomRight(kBottom + 24.0f, 14.0f);
  bar_ = &page.Own(UiProgressBar::Create(sprites2, "progress-fill.png", 0, 0, 0));
  // Needs the back sprite already anchored, since the bar copies its position, one screen pixel in
  // on each axis.
  bar_->SetPosition(back.position() + glm::vec2(1.0f, -1.0f));
  bar_->SetValue(0.6f);
  UiSprite& star = page.Own(sprites.AddSprite("small-star.png", 0, 0, 0));
  star.PixelsFromBottomRight(kBottom + 44.0f, 14.0f);
  page.EndUpdates();

  // The message box on a page of its own, where the game shows it.
  NewPage(titles, "The message dialog at " + std::to_string(int(s)) + "x");
  // The dialog is held by dialog_ and is not a child of the page just made, so hiding that page
  // does not hide it; ShowPage switches it separately.
  dialog_ = std::make_unique<DialogLayer>(canvas);
  dialog_->Init(fonts, sprites, std::nullopt, DialogLayer::Style::YesNo);
  dialog_->SetText("Like Our Facebook page and win Free coins. We post all our Free games and updates there!");
  dialog_->SetHidden(true);
}

void UiGallery::Start() {
  UiCanvas& canvas = engine().System<UiCanvas>();
  UiToolkit& sprites = canvas.Toolkit("Atlas-Sprites");
  UiToolkit& sprites2 = canvas.Toolkit("Atlas-Sprites2");
  UiToolkit& fonts = canvas.Toolkit("Atlas-Fonts");
  UiText titles(fonts, "futura-19", "futura-19.png");
  UiText names(fonts, "futura-14", "futura-14.png");

  backdrop_ = sprites2.AddSprite("menu-background.png", 0, 0, 20);
  // Each axis takes the larger of screen and art, so the backdrop covers the screen even where the
  // art is smaller.
  backdrop_->SetSize(std::max(canvas.screenWidth(), backdrop_->unscaledWidth()),
                     std::max(canvas.screenHeight(), backdrop_->unscaledHeight()));
  backdrop_->SetColor({0.55f, 0.55f, 0.6f, 1.0f});

  for (const char* name : kAtlasNames) BuildAtlasPages(canvas.Toolkit(name), names, titles);
  for (const GalleryPage& extra : extraPages_) extra.build(engine(), NewPage(titles, extra.title));
  BuildShowcase(sprites, sprites2, fonts, titles);

  // Kept out of pages_, so the arrows and page number stay visible whichever page is shown.
  chrome_ = std::make_unique<LayerBase>(canvas);
  UiButton& previous = chrome_->Own(TqZoomButton::create(sprites2, "back-arrow.png", "back-arrow.png", 0, 0, -5));
  previous.PixelsFromBottomLeft(6.0f, 6.0f);
  previous.onTouchUpInside.Subscribe([this](UiButton&) { ShowPage(page_ - 1); });
  UiButton& next = chrome_->Own(TqZoomButton::create(sprites2, "back-arrow.png", "back-arrow.png", 0, 0, -5));
  // The mirroring survives a press because TqZoomButton grows from the current scale: (-1, 1) goes
  // to (-1.3, 1.3) and back.
  next.SetLocalScale({-1.0f, 1.0f});  // the back arrow turned round
  next.PixelsFromBottomRight(6.0f, 6.0f);
  next.onTouchUpInside.Subscribe([this](UiButton&) { ShowPage(page_ + 1); });
  pageLabel_ = &chrome_->addChild(names.AddTextInstance("", 0, 0, 1.0f, -5, glm::vec4(1.0f), UiTextAlignMode::Center,
                                                        UiTextVerticalAlignMode::Bottom));
  // Comes after everything is built: it hides the other pages, fills the label and brings the
  // first page asked for into range.
  ShowPage(page_);
}

void UiGallery::ShowPage(int page) {
  if (pages_.empty()) return;
  const int count = int(pages_.size());
  // The remainder of a negative number is negative in C++, so count is added before a second
  // remainder. With 7 pages, -1 becomes 6 and 7 becomes 0.
  page_ = ((page % count) + count) % count;
  for (int i = 0; i < count; ++i) pages_[size_t(i)]->SetHidden(i != page_);
  if (dialog_) dialog_->SetHidden(page_ != count - 1);
  if (pageLabel_) {
    UiCanvas& canvas = engine().System<UiCanvas>();
    pageLabel_->SetText(std::to_string(page_ + 1) + " / " + std::to_string(count));
    pageLabel_->PixelsFromBottom(12.0f, 0.0f);
    (void)canvas;
  }
}

void UiGallery::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Return)) ShowPage(page_ + 1);
  // The bar on the last page fills and empties, cut to its value.
  time_ += engine().deltaTime();
  // The sine is shifted into 0 to 1, and one full cycle takes 2 pi / 1.5, about 4.2 game seconds.
  if (bar_) bar_->SetValue(0.5f + 0.5f * std::sin(time_ * 1.5f));
}

void RegisterGalleryScene(Engine& engine, int firstPage, std::vector<GalleryPage> extraPages) {
  // Captures by value because the scene is built after this call has returned, when its parameters
  // are gone.
  engine.RegisterScene(UiGallery::kSceneName, [firstPage, extraPages](Engine& e) {
    e.CreateObject("Gallery").AddComponent<UiGallery>(firstPage, extraPages);
  });
}

}  // namespace netcord
