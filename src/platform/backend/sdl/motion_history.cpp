#include "platform/backend/sdl/motion_history.h"

#include "platform/engine/renderer.h"
#include "platform/rigid_body/rigidbody.h"

namespace netcord {

MotionHistory::MotionHistory(Engine& engine) : engine_(engine) { entries_.reserve(64); }

void MotionHistory::FixedStep(float) {
  for (const auto& object : engine_.objects()) {
    // Physics bodies keep their own last two states.
    if (object->isDestroyed() || !object->GetComponent<Renderer>() || object->GetComponent<Rigidbody>()) continue;
    const glm::vec3 p = object->transform().position();
    Entry* entry = nullptr;
    for (Entry& e : entries_) {
      if (e.object == object.get()) entry = &e;
    }
    if (!entry) {
      entries_.push_back({object.get(), p, p, 0});
      entry = &entries_.back();
    }
    entry->previous = entry->steps > 0 ? entry->last : p;
    entry->last = p;
    ++entry->steps;
  }
}

void MotionHistory::ObjectDestroyed(GameObject& object) {
  std::erase_if(entries_, [&](const Entry& e) { return e.object == &object; });
}

glm::vec3 MotionHistory::Interpolated(const GameObject& object, float alpha) const {
  const glm::vec3 now = object.transform().position();
  for (const Entry& e : entries_) {
    if (e.object != &object) continue;
    // Recorded after the object moved in the last step: blend the last two records.
    // Recorded before it moved: blend the last record and where it stands now.
    glm::vec3 from = e.last, to = now;
    if (glm::distance(now, e.last) < 1e-5f) {
      from = e.previous;
      to = e.last;
    }
    if (glm::distance(from, to) > kTeleportDistance) return now;
    return glm::mix(from, to, alpha);
  }
  return now;
}

}  // namespace netcord
