/*
 * Forwards a component's requests to its object and engine, with the component itself as the owner
 * of its routines. The object must be attached before these calls, since its pointer is used
 * unchecked.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace netcord {

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled && !gameObject_->isDestroyed() && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  // An id of 0 means the routine was not started.
  if (gameObject_->isDestroyed()) return 0;
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllRoutines() { engine().routines().StopOwner(this); }

}  // namespace netcord
