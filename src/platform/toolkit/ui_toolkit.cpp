/*
 * Resolves sprite names against one atlas for a canvas: Frame finds the entry, DrawnSize scales it
 * to the screen, and AddSprite makes sprites tied to this toolkit.
 */
#include "platform/toolkit/ui_toolkit.h"

#include "platform/base/log.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"

namespace netcord {

UiToolkit::UiToolkit(UiCanvas& canvas, std::shared_ptr<const TextureAtlas> atlas)
    : canvas_(canvas), atlas_(std::move(atlas)) {}

const AtlasFrame* UiToolkit::Frame(std::string_view fileName) const {
  const AtlasFrame* frame = atlas_->Find(fileName);
  // The set compares string views directly, so only a name missing for the first time is copied
  // into a string.
  if (!frame && reported_.find(fileName) == reported_.end()) {
    reported_.emplace(fileName);
    Log::Error("Atlas {} has no sprite \"{}\"; it is left out", atlas_->name(), fileName);
  }
  return frame;
}

glm::vec2 UiToolkit::DrawnSize(const AtlasFrame* frame) const {
  if (!frame) return glm::vec2(0.0f);
  return glm::vec2(float(frame->sourceWidth), float(frame->sourceHeight)) * canvas_.pixelScale();
}

std::unique_ptr<UiSprite> UiToolkit::AddSprite(std::string_view fileName, float x, float y, int depth) {
  return std::make_unique<UiSprite>(*this, fileName, x, y, depth);
}

}  // namespace netcord
