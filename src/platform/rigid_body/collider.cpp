/*
 * Adds the collider to its engine's PhysicsWorld on Awake and removes it on OnDestroy if one is
 * found.
 */
#include "platform/rigid_body/collider.h"

#include "platform/engine/engine.h"
#include "platform/rigid_body/physics_world.h"

namespace netcord {

void Collider::Awake() { engine().System<PhysicsWorld>().Add(*this); }

void Collider::OnDestroy() {
  if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace netcord
