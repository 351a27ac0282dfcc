/*
 * Keeps the UI's objects, buttons, animations, atlases and fonts, and turns them into touch events
 * and a draw list. A driver component calls Update once a frame: it lays out again if the screen
 * changed size, dispatches touches, then advances animations. BuildDrawList separately sorts the
 * visible objects by depth, collects their quads and merges them into batches by texture.
 * Callbacks may destroy objects or start animations midway, so touch captures are changed before a
 * button is called, and the animation lists are only compacted when no advance is under way. The
 * scale factor must be settled before the first atlas or font is read.
 */
#include "platform/toolkit/ui_canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/log.h"
#include "platform/toolkit/atlas_cache.h"
#include "platform/toolkit/bitmap_font.h"
#include "platform/toolkit/ui_animation.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_container.h"
#include "platform/toolkit/ui_object.h"

#ifndef NETCORD_UI_ASSET_DIR
#define NETCORD_UI_ASSET_DIR "assets/ui"
#endif

namespace netcord {

namespace {

// The mouse pointer shares the capture table with real fingers under this id.
constexpr int kPointerFinger = -1;

// Fonts read from an asset directory, shared by every canvas of the process: a headless match
// builds a new engine, and with it a new canvas, for every game. A parsed font is never changed.
// A failure is not kept: the next canvas tries again.
std::shared_ptr<const BitmapFont> SharedFont(const std::filesystem::path& directory, std::string_view name, int scale,
                                             std::string& error) {
  using Key = std::tuple<std::string, std::string, int>;
  static std::mutex lock;
  static auto* const fonts = new std::map<Key, std::shared_ptr<const BitmapFont>>();  // lives to the exit
  Key key(directory.string(), std::string(name), scale);
  {
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = fonts->find(key); it != fonts->end()) return it->second;
  }
  FontLoadResult loaded = BitmapFont::Load(directory, name, scale);
  if (!loaded.font) {
    error = loaded.error;
    return nullptr;
  }
  std::shared_ptr<const BitmapFont> font = std::move(loaded.font);
  std::lock_guard<std::mutex> guard(lock);
  // The file is read outside the lock, so two threads may load the same font at once. emplace
  // keeps whichever arrived first, and both callers get that one.
  return fonts->emplace(std::move(key), std::move(font)).first->second;
}

// Drives the canvas from the frame loop: touches and animations in the frame's Update.
class UiCanvasDriver : public Component {
 public:
  explicit UiCanvasDriver(UiCanvas& canvas) : canvas_(canvas) {}
  void Update() override { canvas_.Update(engine().input(), engine().deltaTime()); }

 private:
  UiCanvas& canvas_;
};

// The comparisons are strict, so boxes that merely share an edge, such as 0 to 10 and 10 to 20, do
// not overlap and need no batch of their own.
bool BoxesOverlap(glm::vec2 amin, glm::vec2 amax, glm::vec2 bmin, glm::vec2 bmax) {
  return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y;
}

}  // namespace

UiCanvas::UiCanvas(Engine& engine)
    : engine_(engine),
      assetDirectory_(DefaultAssetDirectory()),
      laidOutWidth_(engine.screen().width),
      laidOutHeight_(engine.screen().height) {
  GameObject& driver = engine_.CreateObject("UiCanvas");
  engine_.DontDestroyOnLoad(driver);
  driver.AddComponent<UiCanvasDriver>(*this);
}

UiCanvas::~UiCanvas() {
  // UI objects belong to scene components, which the engine frees before its systems.
  if (objectCount_ != 0) Log::Error("UI canvas goes with {} objects still on it", objectCount_);
  // Animations owned by their users can outlive the canvas, so their flag is cleared to keep them
  // from reporting that they still play. Null entries are slots vacated during an advance.
  for (UiAnimation* a : playing_) {
    if (a) a->playing_ = false;
  }
  playing_.clear();
}

std::filesystem::path UiCanvas::DefaultAssetDirectory() {
  if (const char* dir = std::getenv("NETCORD_UI_DIR"); dir && *dir) return dir;
  return NETCORD_UI_ASSET_DIR;
}

// The tighter of the two directions decides, so the layout fits both ways. The factor does not
// drop below 1, even on a screen smaller than the layout.
float UiCanvas::ScaleFactorForScreen(int width, int height) {
  const float fit = std::min(float(width) / kLayoutWidth, float(height) / kLogicalHeight);
  return std::max(fit, 1.0f);
}

int UiCanvas::AtlasScaleFor(float scaleFactor) {
  // Art packed at one scale only (a web page downloads just its screen's) says which it is.
  if (const char* packed = std::getenv("NETCORD_UI_SCALE")) {
    const std::string_view factor(packed);
    if (factor == "1" || factor == "2" || factor == "4") return factor[0] - '0';
  }
  // A hair of tolerance: 720 / 360 is 2 and stays on the 2x art.
  constexpr float kSlack = 1.0001f;
  // Factors between two art scales take the larger art, which is then drawn reduced: 3 picks the
  // 4x art. Above 4, the 4x art is enlarged.
  if (scaleFactor <= 1.0f * kSlack) return 1;
  if (scaleFactor <= 2.0f * kSlack) return 2;
  return 4;
}

// Zero means not yet decided. The first call fixes the factor and the atlas scale together from
// the current screen; a later Relayout does not change them, so atlases already read keep
// matching.
float UiCanvas::scaleFactor() {
  if (scaleFactor_ == 0.0f) {
    scaleFactor_ = ScaleFactorForScreen(engine_.screen().width, engine_.screen().height);
    atlasScale_ = AtlasScaleFor(scaleFactor_);
  }
  return scaleFactor_;
}

int UiCanvas::atlasScale() {
  // Called for its side effect: it fills in atlasScale_ on first use.
  scaleFactor();
  return atlasScale_;
}

// The size of one art pixel on screen: a factor of 3 with 4x art gives 0.75.
float UiCanvas::pixelScale() { return scaleFactor() / float(atlasScale()); }

void UiCanvas::PrefetchAtlases(const std::vector<std::string>& names, int screenWidth, int screenHeight) {
  AtlasCache::Prefetch(DefaultAssetDirectory(), names, AtlasScaleForScreen(screenWidth, screenHeight));
}

// Affects only atlases read afterwards; a toolkit that already exists keeps the image it was made
// with.
void UiCanvas::SetDrawn(bool drawn) { drawn_ = drawn; }

void UiCanvas::SetScaleFactor(float factor) {
  assert(factor > 0.0f);
  if (!toolkits_.empty() || !fonts_.empty()) {
    Log::Warning("UI scale factor stays {}: atlases are already read", scaleFactor());
    return;
  }
  scaleFactor_ = factor;
  atlasScale_ = AtlasScaleFor(factor);
}

UiToolkit& UiCanvas::Toolkit(std::string_view atlasName) {
  if (auto it = toolkits_.find(atlasName); it != toolkits_.end()) return *it->second;
  AtlasCache::Result read = AtlasCache::Get(assetDirectory_, atlasName, atlasScale(), drawn_);
  std::shared_ptr<const TextureAtlas> atlas = std::move(read.atlas);
  if (!atlas) {
    Log::Error("UI atlas {} could not be read ({}); its sprites are left out", atlasName, read.error);
    // An unreadable atlas is stored as an empty one, so callers still get a valid toolkit, and the
    // error is logged once per name instead of at each request.
    atlas = TextureAtlas::Empty(std::string(atlasName), atlasScale());
  }
  auto toolkit = std::make_unique<UiToolkit>(*this, std::move(atlas));
  UiToolkit& ref = *toolkit;
  toolkits_.emplace(std::string(atlasName), std::move(toolkit));
  return ref;
}

UiToolkit& UiCanvas::AddToolkit(std::unique_ptr<TextureAtlas> atlas) {
  assert(atlas);
  std::string name = atlas->name();
  auto toolkit = std::make_unique<UiToolkit>(*this, std::move(atlas));
  UiToolkit& ref = *toolkit;
  // Replaced toolkits are kept only for the sprites still using them; those whose sprites are gone
  // are freed here, at the next addition.
  std::erase_if(replacedToolkits_, [](const std::unique_ptr<UiToolkit>& old) { return old->liveSprites() == 0; });
  if (auto it = toolkits_.find(name); it != toolkits_.end()) {
    // The old toolkit is parked if sprites still use it; otherwise the assignment below destroys
    // it, and references to it from earlier calls end there.
    if (it->second->liveSprites() > 0) replacedToolkits_.push_back(std::move(it->second));
    it->second = std::move(toolkit);
  } else {
    toolkits_.emplace(std::move(name), std::move(toolkit));
  }
  return ref;
}

const BitmapFont* UiCanvas::Font(std::string_view fontName) {
  if (auto it = fonts_.find(fontName); it != fonts_.end()) return it->second.get();
  std::string error;
  std::shared_ptr<const BitmapFont> font = SharedFont(assetDirectory_, fontName, atlasScale(), error);
  if (!font) Log::Error("UI font {} could not be read ({}); its texts are left out", fontName, error);
  const BitmapFont* result = font.get();
  // A failed load is stored as null, so this canvas reports it once and does not read the file
  // again, although SharedFont itself would retry.
  fonts_.emplace(std::string(fontName), std::move(font));
  return result;
}

const BitmapFont& UiCanvas::AddFont(std::unique_ptr<BitmapFont> font) {
  assert(font);
  const BitmapFont& ref = *font;
  const std::string name = font->name();
  // A font of the same name is replaced. Pointers that Font gave out for it stay valid only while
  // something else holds the old font, as the process-wide map does for those read from disk.
  fonts_.insert_or_assign(name, std::shared_ptr<const BitmapFont>(std::move(font)));
  return ref;
}

// --- objects

void UiCanvas::Register(UiObject& object) {
  ++objectCount_;
  // Serials record creation order. The object list cannot, because removal moves its last entry
  // into the gap.
  object.serial_ = nextSerial_++;
  object.objectIndex_ = objects_.size();
  objects_.push_back(&object);
}

void UiCanvas::Unregister(UiObject& object) {
  if (object.objectIndex_ != SIZE_MAX) {
    const size_t index = object.objectIndex_;
    // Removal in constant time: taking B out of A, B, C, D leaves A, D, C. When the object is
    // itself the last, it is written over itself, so its index must be set to SIZE_MAX only after
    // the moved entry's index is updated.
    objects_[index] = objects_.back();
    objects_[index]->objectIndex_ = index;
    objects_.pop_back();
    object.objectIndex_ = SIZE_MAX;
  }
  if (object.drawIndex_ != SIZE_MAX) {
    const size_t index = object.drawIndex_;
    drawables_[index] = drawables_.back();
    drawables_[index]->drawIndex_ = index;
    drawables_.pop_back();
    object.drawIndex_ = SIZE_MAX;
  }
  Forget(object);
  --objectCount_;
}

void UiCanvas::RegisterDrawable(UiObject& object) {
  object.drawIndex_ = drawables_.size();
  drawables_.push_back(&object);
}

void UiCanvas::RegisterButton(UiButton& button) { buttons_.push_back(&button); }

void UiCanvas::UnregisterButton(UiButton& button) {
  std::erase(buttons_, &button);
  // Drops the fingers held by this button, so that their later moves and ends do not reach a
  // destroyed object.
  std::erase_if(captures_, [&](const Capture& c) { return c.button == &button; });
}

void UiCanvas::Forget(UiObject& object) {
  for (UiAnimation*& a : playing_) {
    // Slots are set to null instead of erased, because AdvanceAnimations may be walking the list
    // by index. With playing_ cleared, a one-shot left in place during an advance is freed when
    // that advance ends.
    if (a && a->target_ == &object) {
      a->playing_ = false;
      a = nullptr;
    }
  }
  if (advancing_ == 0) {
    std::erase(playing_, nullptr);
    std::erase_if(oneShots_, [&](const std::unique_ptr<UiAnimation>& a) { return a->target_ == &object; });
  }
}

// --- animations

void UiCanvas::StartAnimation(UiAnimation& animation) {
  // An id is given once and kept over replays; zero means none yet.
  if (animation.id_ == 0) animation.id_ = nextAnimationId_++;
  playing_.push_back(&animation);
}

void UiCanvas::StopAnimation(UiAnimation& animation) {
  for (UiAnimation*& a : playing_) {
    if (a == &animation) a = nullptr;
  }
  if (advancing_ == 0) std::erase(playing_, nullptr);
}

UiAnimationId UiCanvas::RunAnimation(std::unique_ptr<UiAnimation> animation) {
  for (auto& other : oneShots_) {
    // Two one-shots on the same property of the same target would overwrite each other each frame,
    // so the newer one wins. Only one-shots are compared; an animation kept by its user is not
    // stopped here.
    if (other->playing_ && other->target_ == animation->target_ && other->property_ == animation->property_) {
      other->Stop();
    }
  }
  // During an advance, finished one-shots stay until its end, since the one being processed may be
  // among them.
  if (advancing_ == 0) std::erase_if(oneShots_, [](const std::unique_ptr<UiAnimation>& a) { return !a->playing_; });
  animation->ownedByCanvas_ = true;
  animation->id_ = nextAnimationId_++;
  const UiAnimationId id = animation->id_;
  UiAnimation& ref = *animation;
  oneShots_.push_back(std::move(animation));
  ref.Play();
  return id;
}

void UiCanvas::StopAnimation(UiAnimationId id) {
  for (auto& a : oneShots_) {
    if (a->id_ == id) a->Stop();
  }
  for (UiAnimation* a : playing_) {
    if (a && a->id_ == id) a->Stop();
  }
  if (advancing_ == 0) std::erase_if(oneShots_, [](const std::unique_ptr<UiAnimation>& a) { return !a->playing_; });
}

bool UiCanvas::IsAnimationRunning(UiAnimationId id) const {
  return std::any_of(playing_.begin(), playing_.end(), [&](const UiAnimation* a) { return a && a->id_ == id; });
}

int UiCanvas::playingAnimationCount() const {
  return int(std::count_if(playing_.begin(), playing_.end(), [](const UiAnimation* a) { return a != nullptr; }));
}

void UiCanvas::AdvanceAnimations(float gameSeconds) {
  ++advancing_;
  // The count is taken once, so animations started by callbacks wait for the next frame. Indexing,
  // unlike iterators, survives the list growing in the meantime.
  const size_t count = playing_.size();
  for (size_t i = 0; i < count; ++i) {
    UiAnimation* a = playing_[i];
    if (!a) continue;
    if (a->Advance(gameSeconds)) {
      // The flag and the slot are cleared before the callback, so it can replay the same
      // animation: that adds a new entry, which this pass does not touch.
      a->playing_ = false;
      playing_[i] = nullptr;
      if (a->onComplete) {
        // A copy: the callback may destroy the animation's owner.
        std::function<void()> done = a->onComplete;
        done();
      }
    }
  }
  // Only the outermost advance compacts the lists; a nested one would shift the entries that the
  // outer loop is still indexing.
  if (--advancing_ == 0) {
    std::erase(playing_, nullptr);
    std::erase_if(oneShots_, [](const std::unique_ptr<UiAnimation>& a) { return !a->playing_; });
  }
}

// --- screen and layout

ScreenInsets UiCanvas::safeInsets() const {
  const Screen& screen = engine_.screen();
  return ScreenShape::SafeInsets(screen.width, screen.height, screen.deviceInsets);
}

UiRect UiCanvas::safeRect() const {
  const ScreenInsets in = safeInsets();
  // The clamp keeps the size from going negative when the insets add up to more than the screen.
  return {in.left, in.top, std::max(screenWidth() - in.left - in.right, 0.0f),
          std::max(screenHeight() - in.top - in.bottom, 0.0f)};
}

UiRect UiCanvas::ScreenFrame(UiFrame frame) const {
  if (frame == UiFrame::Safe) return safeRect();
  return {0.0f, 0.0f, screenWidth(), screenHeight()};
}

float UiCanvas::MinTouchPixels() const { return ScreenShape::MinTouchPixels(engine_.screen().dpi); }

void UiCanvas::Relayout() {
  // The new size is recorded first, so the next Update does not take the same change for another
  // one.
  laidOutWidth_ = engine_.screen().width;
  laidOutHeight_ = engine_.screen().height;
  // Roots in creation order, so that objects placed against others see them placed first.
  std::vector<UiObject*> roots;
  for (UiObject* o : objects_) {
    if (!o->parent()) roots.push_back(o);
  }
  std::sort(roots.begin(), roots.end(), [](const UiObject* a, const UiObject* b) { return a->serial() < b->serial(); });
  for (UiObject* root : roots) RelayoutTree(*root);
  onLayout.Raise();
}

void UiCanvas::RelayoutTree(UiObject& object) {
  auto* container = dynamic_cast<UiContainer*>(&object);
  // The order matters: a container gets its size before it is positioned, its children are
  // refreshed against that result, and its own layout comes last, when theirs is done.
  if (container && container->fillsScreen()) container->SetSize(screenWidth(), screenHeight());
  object.RefreshPosition();
  // A copy: a layer's own layout may add or move children.
  const std::vector<UiObject*> children = object.children();
  for (UiObject* child : children) RelayoutTree(*child);
  if (container) container->LayoutChildren();
}

// --- touches

void UiCanvas::Update(const Input& input, float gameSeconds) {
  // Layout comes before the touches, so that hits are tested against the rectangles of the new
  // screen size.
  if (engine_.screen().width != laidOutWidth_ || engine_.screen().height != laidOutHeight_) Relayout();
  // The pointer is read only when there are no touches, so a finger that is also reported as the
  // pointer is not dispatched twice.
  if (!input.touches.empty()) {
    for (const Touch& touch : input.touches) DispatchTouch(touch.fingerId, touch.phase, touch.position);
  } else {
    if (input.pointerPressed) {
      DispatchTouch(kPointerFinger, TouchPhase::Began, input.pointerPosition);
    } else if (input.pointerDown) {
      DispatchTouch(kPointerFinger, TouchPhase::Moved, input.pointerPosition);
    }
    // Tested apart from the press: a click that starts and ends within one frame sends both Began
    // and Ended.
    if (input.pointerReleased) DispatchTouch(kPointerFinger, TouchPhase::Ended, input.pointerPosition);
  }
  AdvanceAnimations(gameSeconds);
}

UiButton* UiCanvas::ButtonAt(glm::vec2 screenPoint) const {
  // A button drawn under the finger wins over one whose touch area only reaches it; among
  // those, the nearest wins, so two small neighbours split the room between them.
  UiButton* best = nullptr;
  bool bestDrawn = false;
  float bestDistance = 0.0f;
  for (UiButton* b : buttons_) {
    if (!b->acceptsTouches() || !b->HitTest(screenPoint)) continue;
    const UiRect drawn = b->screenRect();
    const bool onArt = drawn.Contains(screenPoint);
    const glm::vec2 d = screenPoint - drawn.center();
    const float distance = d.x * d.x + d.y * d.y;
    bool better;
    if (!best) {
      better = true;
    } else if (onArt != bestDrawn) {
      better = onArt;
    } else if (b->depth() != best->depth()) {
      better = b->depth() < best->depth();
    } else if (onArt) {
      better = b->serial() > best->serial();
    } else {
      better = distance < bestDistance;
    }
    if (better) {
      best = b;
      bestDrawn = onArt;
      bestDistance = distance;
    }
  }
  return best;
}

void UiCanvas::DispatchTouch(int fingerId, TouchPhase phase, glm::vec2 screenPoint) {
  auto captured = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.fingerId == fingerId; });
  switch (phase) {
    case TouchPhase::Began: {
      if (captured != captures_.end()) {
        // The end of the last touch of this finger never came: close it without a click.
        UiButton* old = captured->button;
        // The capture is removed before the call because the handler may destroy buttons, which
        // edits the same list.
        captures_.erase(captured);
        old->OnTouchEnded(screenPoint, false);
      }
      if (UiButton* button = ButtonAt(screenPoint)) {
        // Recorded before the call: if the handler destroys the button, UnregisterButton finds the
        // capture and removes it.
        captures_.push_back({fingerId, button});
        button->OnTouchBegan(screenPoint);
      }
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // The finger stays with the button it began on; sliding onto another does not press that
      // one.
      if (captured != captures_.end()) captured->button->OnTouchMoved(screenPoint);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (captured != captures_.end()) {
        UiButton* button = captured->button;
        captures_.erase(captured);
        // A cancelled touch, or a button disabled or hidden in the meantime, ends without counting
        // as inside.
        const bool inside = phase == TouchPhase::Ended && button->acceptsTouches() && button->HitTest(screenPoint);
        button->OnTouchEnded(screenPoint, inside);
      }
      break;
  }
}

// --- drawing

std::vector<std::string> UiCanvas::TextsOnScreen() const {
  std::vector<std::string> texts;
  const UiRect screen{0.0f, 0.0f, screenWidth(), screenHeight()};
  for (const UiObject* d : drawables_) {
    if (d->hidden() || d->color().a <= 0.0f || d->shownText().empty()) continue;
    const UiRect r = d->screenRect();
    if (r.right() <= screen.x || r.x >= screen.right() || r.bottom() <= screen.y || r.y >= screen.bottom()) continue;
    texts.emplace_back(d->shownText());
  }
  return texts;
}

const UiObject* UiCanvas::OnScreen(std::string_view spriteOrText) const {
  const UiRect screen{0.0f, 0.0f, screenWidth(), screenHeight()};
  const UiObject* text = nullptr;
  for (const UiObject* d : drawables_) {
    if (d->hidden() || d->color().a <= 0.0f) continue;
    const UiRect r = d->screenRect();
    if (r.right() <= screen.x || r.x >= screen.right() || r.bottom() <= screen.y || r.y >= screen.bottom()) continue;
    const auto* sprite = dynamic_cast<const UiSprite*>(d);
    // A sprite whose frame has this name is returned at once, while a matching text is only
    // remembered, so a sprite wins even if the text comes earlier in the list.
    if (sprite && sprite->frame() && sprite->frame()->name == spriteOrText) return sprite;
    if (!text && d->shownText() == spriteOrText) text = d;
  }
  return text;
}

const UiDrawList& UiCanvas::BuildDrawList(int width, int height) {
  // The list is a member that is refilled here, so a returned reference shows the new contents
  // after the next call.
  drawList_.Clear();
  sorted_.clear();
  for (UiObject* d : drawables_) {
    if (!d->hidden() && d->color().a > 0.0f) sorted_.push_back(d);
  }
  // Back to front: larger depth first; equal depths in creation order.
  std::sort(sorted_.begin(), sorted_.end(), [](const UiObject* a, const UiObject* b) {
    if (a->depth() != b->depth()) return a->depth() > b->depth();
    return a->serial() < b->serial();
  });
  quads_.clear();
  UiQuadSink sink;
  sink.quads = &quads_;
  // The floor of 1 avoids dividing by zero while the screen has no size.
  const float sw = std::max(1.0f, screenWidth()), sh = std::max(1.0f, screenHeight());
  sink.pixelScale = {float(width) / sw, float(height) / sh};
  sink.target = {float(width), float(height)};
  for (const UiObject* d : sorted_) d->AppendQuads(sink);
  BatchQuads();

  // batches_ may hold more entries than this frame uses; those beyond batchCount_ are left from
  // earlier frames and must not be drawn.
  for (size_t b = 0; b < batchCount_; ++b) {
    const BatchBuild& build = batches_[b];
    UiBatch batch;
    batch.texture = build.texture;
    batch.firstIndex = uint32_t(drawList_.indices.size());
    for (uint32_t qi : build.quads) {
      const UiQuad& q = quads_[qi];
      const uint32_t base = uint32_t(drawList_.vertices.size());
      for (int c = 0; c < 4; ++c) drawList_.vertices.push_back({q.corner[c], q.uv[c], q.color});
      // Two triangles share the diagonal between corners 0 and 2; the second quad of a list, with
      // base 4, gives 4, 5, 6 and 4, 6, 7.
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) drawList_.indices.push_back(base + k);
    }
    batch.indexCount = uint32_t(drawList_.indices.size()) - batch.firstIndex;
    drawList_.batches.push_back(batch);
  }
  return drawList_;
}

void UiCanvas::BatchQuads() {
  // A quad joins the latest batch of its texture unless a quad of another texture drawn after
  // that batch overlaps it: then the order on screen needs a new batch. Quads that do not
  // overlap may be drawn in any order, which lets most screens draw once per atlas.
  batchCount_ = 0;
  for (uint32_t qi = 0; qi < quads_.size(); ++qi) {
    const UiQuad& q = quads_[qi];
    size_t target = SIZE_MAX;
    // Walks back from the newest batch. Take quads of textures A, B and A, where B overlaps the
    // first: if the third overlaps B, it is blocked and opens a third batch; if not, it passes B
    // and joins the first, leaving two.
    for (size_t j = batchCount_; j-- > 0;) {
      BatchBuild& b = batches_[j];
      if (b.texture == q.texture) {
        target = j;
        break;
      }
      // The batch's bounding box is a cheap first test. It can cover empty space between quads, so
      // an overlap with it is confirmed quad by quad.
      if (!BoxesOverlap(b.min, b.max, q.min, q.max)) continue;
      bool blocked = false;
      for (uint32_t other : b.quads) {
        if (BoxesOverlap(quads_[other].min, quads_[other].max, q.min, q.max)) {
          blocked = true;
          break;
        }
      }
      if (blocked) break;
    }
    if (target == SIZE_MAX) {
      // Old entries are reused so that their quad lists keep their memory between frames; the
      // texture, list and bounds are therefore reset here.
      if (batchCount_ == batches_.size()) batches_.emplace_back();
      BatchBuild& fresh = batches_[batchCount_];
      fresh.texture = q.texture;
      fresh.quads.clear();
      fresh.min = q.min;
      fresh.max = q.max;
      target = batchCount_++;
    }
    BatchBuild& b = batches_[target];
    b.quads.push_back(qi);
    b.min = glm::min(b.min, q.min);
    b.max = glm::max(b.max, q.max);
  }
}

}  // namespace netcord
