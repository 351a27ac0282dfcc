#pragma once
// Internal to the physics world: what it keeps of each box, shared by the step and the pass that
// sets the boxes' poses for it (collider_poses.cpp).

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rigid_body/physics_world.h"

namespace netcord {

class BoxCollider;

// Inlined wherever it is asked (every box and body, every step), which the compiler does not do
// of itself.
[[gnu::always_inline]] inline bool Usable(const Component* c) {
  return c && c->enabled && !c->gameObject().isDestroyed() && c->gameObject().activeInHierarchy();
}

// What a box's pose is made from: the position, rotation and scale it stands at, its own centre and size.
struct PoseInputs {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{0.0f};
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
};

struct PhysicsWorld::ColliderEntry {
  Collider* collider = nullptr;
  const BoxCollider* box = nullptr;  // the same collider
  // Usable when last looked at. A box that goes on standing is not looked at again (switching it
  // off or hiding it does not move it): what meets it checks that it still is.
  bool active = false;
  bool hasPrevious = false;
  glm::vec3 previousCenter{0.0f};  // where the last step left the box
  // This step: the box moves from previousCenter at velocity, turned by rotation.
  glm::vec3 center{0.0f};
  glm::vec3 velocity{0.0f};
  glm::mat3 rotation{1.0f};
  glm::vec3 halfExtents{0.0f};
  // Around the box's whole move; while the pose is not known, around where it may be.
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  // What the pose was computed from (the object's local values): a box whose object has not
  // moved keeps its pose.
  PoseInputs from;
  bool fromRoot = false;
  // The transform's write count when its values were last compared, and whether they could
  // be (no NaN; worked out when first needed): while the count stays, they still equal `from`.
  uint64_t fromWrites = 0;
  bool fromComparable = false;
  bool fromComparableKnown = false;
  glm::vec3 staticMin{0.0f};  // bounds of the box standing where it is
  glm::vec3 staticMax{0.0f};
  // velocity is zero, the bounds are the static ones and previousCenter is center: a box
  // that goes on standing has nothing to write.
  bool standing = false;
  // Standing, and `from` has no NaN: StillStanding may pass it over.
  bool quickCheck = false;
  // A box the ball is far from has its pose worked out only when something comes near it
  // (SettlePose), from `from` as it was at the step's start, exactly as it would have been then.
  bool poseKnown = true;
  // Where such a box stood at the last step, when its pose was not worked out then either.
  enum class Previous { Known, Afresh, Before } previous = Previous::Known;
  PoseInputs before;
  // Bounds on how far the box's centre lies from `from.position` and on its reach from its
  // centre along any axis, and the same offset bound for `before`.
  float offsetBound = 0.0f;
  float reachBound = 0.0f;
  float beforeOffsetBound = 0.0f;

  // A box whose pose is known, standing where it is for this step.
  void StandAtCenter() {
    previousCenter = center;
    velocity = glm::vec3(0.0f);
    boundsMin = staticMin;
    boundsMax = staticMax;
  }
};

}  // namespace netcord
