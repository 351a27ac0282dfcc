#pragma once
// One atlas as a scene uses it: "Atlas-Sprites", "Atlas-Sprites2" or "Atlas-Fonts", found by name
// through the canvas (UiCanvas::Toolkit). Sprites, buttons and fonts are made from it.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/toolkit/texture_atlas.h"

namespace netcord {

class UiCanvas;
class UiSprite;

class UiToolkit {
 public:
  // Atlases read from the asset directory are shared by every canvas of the process (they never
  // change once read); one added by hand belongs to its toolkit alone.
  UiToolkit(UiCanvas& canvas, std::shared_ptr<const TextureAtlas> atlas);

  UiCanvas& canvas() const { return canvas_; }
  const TextureAtlas& atlas() const { return *atlas_; }
  const std::string& name() const { return atlas_->name(); }
  // The sprite of this file name; logs once per missing name and returns nullptr.
  const AtlasFrame* Frame(std::string_view fileName) const;
  bool Has(std::string_view fileName) const { return atlas_->Find(fileName) != nullptr; }
  // A sprite's size as drawn at scale 1, screen pixels (its atlas size times the canvas's
  // pixel scale); 0 x 0 for a missing frame.
  glm::vec2 DrawnSize(const AtlasFrame* frame) const;
  glm::vec2 DrawnSize(std::string_view fileName) const { return DrawnSize(Frame(fileName)); }

  // A sprite with its top-left corner at (x, y) screen pixels from the screen's top-left corner.
  std::unique_ptr<UiSprite> AddSprite(std::string_view fileName, float x = 0.0f, float y = 0.0f, int depth = 1);

  // Sprites (buttons too) drawn from this atlas that are still alive; the canvas keeps a replaced
  // toolkit until this reaches 0.
  int liveSprites() const { return liveSprites_; }

 private:
  friend class UiSprite;
  int liveSprites_ = 0;

 public:

 private:
  UiCanvas& canvas_;
  std::shared_ptr<const TextureAtlas> atlas_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace netcord
