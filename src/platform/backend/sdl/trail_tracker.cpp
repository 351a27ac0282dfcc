/*
 * Keeps a ring of recent positions for each trail renderer. Sample finds or creates the ring,
 * wipes or trims it, then adds the new position, while EndFrame drops the rings not marked as seen
 * since the previous EndFrame. A reference from Sample holds only until a later call adds or
 * removes a trail.
 */
#include "platform/backend/sdl/trail_tracker.h"

#include <algorithm>

#include "platform/engine/renderer.h"

namespace netcord {

const TrailTracker::Trail& TrailTracker::Sample(const TrailRenderer& renderer, glm::vec3 position, double now) {
  Trail* trail = nullptr;
  for (Trail& t : trails_) {
    if (t.renderer == &renderer) trail = &t;
  }
  if (!trail) {
    trails_.push_back({});
    trail = &trails_.back();
    trail->renderer = &renderer;
    trail->clearCount = renderer.clearCount;
  }
  // The capacity test keeps this push from reallocating.
  if (std::find(seen_.begin(), seen_.end(), &renderer) == seen_.end() && seen_.size() < seen_.capacity()) {
    seen_.push_back(&renderer);
  }
  if (trail->clearCount != renderer.clearCount || renderer.time <= 0.0f) {
    trail->clearCount = renderer.clearCount;
    trail->count = 0;
  }
  // Points sit in time order, so trimming stops at the first fresh one.
  while (trail->count > 0 && now - trail->at(0).time > renderer.time) {
    trail->first = (trail->first + 1) % kMaxPoints;
    --trail->count;
  }
  if (renderer.emitting && renderer.time > 0.0f) {
    // A resting object adds no point, so its trail shortens as old points expire.
    bool moved = trail->count == 0 || glm::distance(trail->at(trail->count - 1).position, position) > 1e-4f;
    if (moved) {
      // When full, the oldest point gives way: first 95 wraps to 0.
      if (trail->count == kMaxPoints) {
        trail->first = (trail->first + 1) % kMaxPoints;
        --trail->count;
      }
      trail->points[static_cast<size_t>((trail->first + trail->count) % kMaxPoints)] = {position, now};
      ++trail->count;
    }
  }
  return *trail;
}

void TrailTracker::EndFrame() {
  std::erase_if(trails_, [&](const Trail& t) {
    return std::find(seen_.begin(), seen_.end(), t.renderer) == seen_.end();
  });
  seen_.clear();
}

void TrailTracker::Forget(const TrailRenderer& renderer) {
  std::erase_if(trails_, [&](const Trail& t) { return t.renderer == &renderer; });
}

}  // namespace netcord
