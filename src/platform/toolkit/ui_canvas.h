#pragma once
// The 2D overlay of the game: the atlases and fonts of the UI, the UI scale factor, every sprite
// and text on the screen, their animations, the touch dispatch to buttons, and the frame's draw
// list. One per engine: `engine.System<UiCanvas>()`.
//
// Scale factor (the layout scale): screen pixels per logical pixel. It follows the screen's
// shorter side: a logical screen 360 pixels high (the height of a 1280 x 720 screen at 2), never
// narrower than 480 logical pixels (every screen of the game is laid out for 480 x 320), and
// never below 1. So menus fill the same share of a phone's height whatever its resolution.
// The atlas scale is the art's: 1, 2 or 4, the nearest of the packed sets at or above the
// layout scale (4 above it), and atlases and fonts are read at it (their @2x and @4x variants);
// each atlas pixel is drawn pixelScale() = scaleFactor / atlasScale screen pixels wide (1 where
// the two agree, as at 1280 x 720). Both are fixed when the first atlas or font is read.
// Where the art of one scale only is packed (a web page downloads its screen's alone), the
// environment variable NETCORD_UI_SCALE names it and is the atlas scale.
//
// Each frame (from a component on a persistent object "UiCanvas", in the frame's Update): when
// the screen changed size since the last layout, everything is laid out again (Relayout);
// then touches go to buttons, then playing animations advance by the frame's game time.
//
// Safe area: anchored placement measures from the screen inside its safe insets (ScreenShape:
// the device's insets, else a fixed margin), so touch targets and text stay clear of notches
// and rounded corners. Buttons take touches over at least MinTouchPixels() square, however
// small their art.
// The renderer then calls BuildDrawList(width, height) and draws its batches over the 3D scene.
//
// Assets come from one directory: SetAssetDirectory, else the environment variable
// NETCORD_UI_DIR, else the build's generated art (NETCORD_UI_ASSET_DIR, set at compile time).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/toolkit/ui_object.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_draw_list.h"
#include "platform/toolkit/ui_quad.h"
#include "platform/toolkit/ui_toolkit.h"

namespace netcord {

class BitmapFont;
class UiAnimation;
class UiButton;
class UiSprite;
using UiAnimationId = uint64_t;

class UiCanvas : public EngineSystem {
 public:
  static constexpr float kLayoutWidth = 480.0f;   // logical pixels every layout fits in
  static constexpr float kLayoutHeight = 320.0f;

  explicit UiCanvas(Engine& engine);
  ~UiCanvas() override;

  Engine& engine() const { return engine_; }

  // --- screen and scale
  static constexpr float kLogicalHeight = 360.0f;  // of a wide screen
  static float ScaleFactorForScreen(int width, int height);
  // The packed art for a layout scale (NETCORD_UI_SCALE where it is set).
  static int AtlasScaleFor(float scaleFactor);
  static int AtlasScaleForScreen(int width, int height) { return AtlasScaleFor(ScaleFactorForScreen(width, height)); }
  float scaleFactor();
  int atlasScale();
  // Screen pixels per atlas pixel: how large a sprite or a letter of the art is drawn.
  float pixelScale();
  // Before the first atlas is read (tests, tools); the atlas scale follows it.
  void SetScaleFactor(float factor);
  float screenWidth() const { return float(engine_.screen().width); }
  float screenHeight() const { return float(engine_.screen().height); }
  // Screen pixels kept free inside each edge, and the rectangle inside them (y down).
  ScreenInsets safeInsets() const;
  UiRect safeRect() const;
  // The safe rectangle or the whole screen.
  UiRect ScreenFrame(UiFrame frame) const;
  // The side of the smallest touch target at the screen's density, screen pixels.
  float MinTouchPixels() const;

  // --- layout
  // Lays every object out again for the screen's present size: screen-sized containers take
  // the new size, every anchored object goes back to its anchor (parents first), every
  // container runs its LayoutChildren (a layer's own re-layout), then onLayout is raised for
  // placements that anchors cannot express. Runs by itself when the screen changes size.
  void Relayout();
  Event<> onLayout;

  // --- assets
  static std::filesystem::path DefaultAssetDirectory();
  const std::filesystem::path& assetDirectory() const { return assetDirectory_; }
  void SetAssetDirectory(std::filesystem::path directory) { assetDirectory_ = std::move(directory); }
  // Starts decoding these atlases of the default asset directory, at the scale of a screen of
  // this size, on worker threads: the first canvas that needs one waits only for what is left.
  static void PrefetchAtlases(const std::vector<std::string>& names, int screenWidth, int screenHeight);
  // A canvas that is never drawn (a headless match) reads only what layouts need: sprite
  // rectangles and image sizes, not the images' pixels (for the atlases read from then on).
  void SetDrawn(bool drawn);
  bool drawn() const { return drawn_; }
  // The atlas of this name, read on first use. An atlas that cannot be read is logged once and
  // stands in as an atlas without sprites, so the screen comes up without its art.
  UiToolkit& Toolkit(std::string_view atlasName);
  // An atlas that did not come from the asset directory (a downloaded one); replaces one of the
  // same name. Sprites of the replaced atlas stay drawable: it is kept until the last of them goes.
  UiToolkit& AddToolkit(std::unique_ptr<TextureAtlas> atlas);
  // The bitmap font of this name at the scale factor, read on first use; nullptr (logged once)
  // when it cannot be read.
  const BitmapFont* Font(std::string_view fontName);
  // A font that did not come from the asset directory; replaces one of the same name.
  const BitmapFont& AddFont(std::unique_ptr<BitmapFont> font);

  // --- per frame
  // Touches, then animations; `gameSeconds` is the frame's scaled time.
  void Update(const Input& input, float gameSeconds);
  void DispatchTouch(int fingerId, TouchPhase phase, glm::vec2 screenPoint);
  void AdvanceAnimations(float gameSeconds);

  // The overlay of this frame for a target of width x height pixels (the screen's size, or the
  // drawable's when it differs: positions are scaled to it).
  const UiDrawList& BuildDrawList(int width, int height);
  const UiDrawList& drawList() const { return drawList_; }
  // The words on the screen now: every text and caption that is drawn (shown, not transparent,
  // on the screen), in drawing order of creation.
  std::vector<std::string> TextsOnScreen() const;
  // The first sprite drawn from the frame of this name, or else the first text or caption that
  // reads exactly so, that is on the screen now (shown, not transparent); buttons included;
  // nullptr when there is none.
  const UiObject* OnScreen(std::string_view spriteOrText) const;
  // Called for every sprite as it is made, to give the sprites whose art leaves room for words
  // their caption (the game's table of them); none in a bare toolkit.
  std::function<void(UiSprite&)> captioner;

  // The button a touch would reach at this point now, or nullptr.
  UiButton* ButtonAt(glm::vec2 screenPoint) const;
  // Every button on the canvas, hidden and disabled ones included, in creation order.
  const std::vector<UiButton*>& buttons() const { return buttons_; }

  // --- animations
  UiAnimationId RunAnimation(std::unique_ptr<UiAnimation> animation);
  void StopAnimation(UiAnimationId id);
  bool IsAnimationRunning(UiAnimationId id) const;
  int playingAnimationCount() const;

  // --- bookkeeping of objects (UiObject, UiButton and UiAnimation call these)
  void Register(UiObject& object);
  void Unregister(UiObject& object);
  void RegisterDrawable(UiObject& object);
  void RegisterButton(UiButton& button);
  void UnregisterButton(UiButton& button);
  void StartAnimation(UiAnimation& animation);
  void StopAnimation(UiAnimation& animation);
  size_t objectCount() const { return objectCount_; }

 private:
  struct Capture {
    int fingerId;
    UiButton* button;
  };
  struct BatchBuild {
    const UiImage* texture = nullptr;
    std::vector<uint32_t> quads;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
  };

  void Forget(UiObject& object);
  void RelayoutTree(UiObject& object);
  void BatchQuads();

  Engine& engine_;
  float scaleFactor_ = 0.0f;  // 0 until first asked
  int atlasScale_ = 0;
  bool drawn_ = true;
  std::filesystem::path assetDirectory_;
  std::map<std::string, std::unique_ptr<UiToolkit>, std::less<>> toolkits_;
  std::map<std::string, std::shared_ptr<const BitmapFont>, std::less<>> fonts_;
  std::vector<std::unique_ptr<UiToolkit>> replacedToolkits_;  // freed once their sprites are gone

  size_t objectCount_ = 0;
  std::vector<UiObject*> objects_;
  int laidOutWidth_ = 0;  // the screen size of the last layout
  int laidOutHeight_ = 0;
  uint64_t nextSerial_ = 1;
  std::vector<UiObject*> drawables_;
  std::vector<UiButton*> buttons_;
  std::vector<Capture> captures_;

  std::vector<UiAnimation*> playing_;
  std::vector<std::unique_ptr<UiAnimation>> oneShots_;
  UiAnimationId nextAnimationId_ = 1;
  int advancing_ = 0;

  // Frame scratch, kept between frames so that drawing does not allocate once warm.
  std::vector<UiObject*> sorted_;
  std::vector<UiQuad> quads_;
  std::vector<BatchBuild> batches_;
  size_t batchCount_ = 0;
  UiDrawList drawList_;
};

}  // namespace netcord
