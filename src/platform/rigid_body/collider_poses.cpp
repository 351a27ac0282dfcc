// The pass at the start of every step that sets each box's pose for it.
#include "platform/rigid_body/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/transform.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/collider_entry.h"

namespace netcord {

namespace {

// A box that jumps farther than this within one step was placed, not swung (units).
constexpr float kTeleportDistance = 10.0f;

bool SameValues(const Transform& t, const BoxCollider& box, const PoseInputs& from) {
  return t.localPosition() == from.position && t.localRotation() == from.rotation && t.localScale() == from.scale &&
         box.center == from.center && box.size == from.size;
}

bool Comparable(const PoseInputs& in) {
  return in.position == in.position && in.rotation == in.rotation && in.scale == in.scale &&
         in.center == in.center && in.size == in.size;
}

// The same bits: then the same numbers too, when neither is not-a-number. Cheaper than
// comparing them as numbers, which every standing box does every step.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }

// The box's centre, turn and half sizes, as the world sees them, from what they are made of.
glm::vec3 CenterOf(const PoseInputs& in, const glm::mat3& rotation) {
  return in.position + rotation * (in.scale * in.center);
}

glm::vec3 ReachOf(const glm::mat3& m, const glm::vec3& e) {
  return glm::vec3(std::abs(m[0][0]) * e.x + std::abs(m[1][0]) * e.y + std::abs(m[2][0]) * e.z,
                   std::abs(m[0][1]) * e.x + std::abs(m[1][1]) * e.y + std::abs(m[2][1]) * e.z,
                   std::abs(m[0][2]) * e.x + std::abs(m[1][2]) * e.y + std::abs(m[2][2]) * e.z);
}

// Where a box's pose may be left unknown: the bounds below hold for it. Far from the origin
// rounding grows, and a rotation far from unit length stretches the box.
constexpr float kLazyExtent = 1000.0f;
// A rotation matrix made from a quaternion of squared length n has rows no longer than
// n + |1 - n|; with n within 0.001 of 1, and the rounding, within 1.002. The margin covers it.
constexpr float kBoundMargin = 1.01f;
constexpr float kBoundSlack = 0.01f;  // rounding of centres and bounds within kLazyExtent

bool WithinLazyExtent(const glm::vec3& p) {
  return std::abs(p.x) < kLazyExtent && std::abs(p.y) < kLazyExtent && std::abs(p.z) < kLazyExtent;
}

}  // namespace

void PhysicsWorld::SettlePose(ColliderEntry& entry, const PoseInputs& in, float dt) const {
  entry.rotation = glm::mat3_cast(in.rotation);
  entry.center = CenterOf(in, entry.rotation);
  entry.halfExtents = glm::abs(in.scale * in.size) * 0.5f;
  const glm::vec3 reach = ReachOf(entry.rotation, entry.halfExtents);
  entry.staticMin = entry.center - reach;
  entry.staticMax = entry.center + reach;
  entry.poseKnown = true;
  if (entry.standing) {
    entry.StandAtCenter();
    return;
  }
  if (entry.previous == ColliderEntry::Previous::Before) {
    entry.previousCenter = CenterOf(entry.before, glm::mat3_cast(entry.before.rotation));
  }
  if (entry.previous == ColliderEntry::Previous::Afresh ||
      glm::length(entry.center - entry.previousCenter) > kTeleportDistance) {
    entry.previousCenter = entry.center;
  }
  entry.previous = ColliderEntry::Previous::Known;
  entry.velocity = (entry.center - entry.previousCenter) / dt;
  // World box around the oriented box over its whole move.
  entry.boundsMin = glm::min(entry.previousCenter, entry.center) - reach;
  entry.boundsMax = glm::max(entry.previousCenter, entry.center) + reach;
}

bool PhysicsWorld::LeavePoseUnknown(ColliderEntry& entry) const {
  // Written out: glm's quaternion dot product and vector abs cost several times as much.
  const PoseInputs& in = entry.from;
  const glm::quat& q = in.rotation;
  const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (!(std::abs(n - 1.0f) < 1e-3f) || !WithinLazyExtent(in.position)) return false;
  const glm::vec3 e = in.scale * in.size;  // twice the half sizes, signs aside
  const glm::vec3 c = in.scale * in.center;
  entry.reachBound = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z) * (0.5f * kBoundMargin);
  entry.offsetBound = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) * kBoundMargin;
  // Also rejects not-a-number.
  if (!(entry.reachBound + entry.offsetBound < kLazyExtent)) return false;
  // The box's centre this step, and the last step's, lie within these of their positions.
  glm::vec3 lo = in.position, hi = in.position;
  float offset = entry.offsetBound;
  if (entry.standing || entry.previous == ColliderEntry::Previous::Afresh) {
    // Only where it stands.
  } else if (entry.previous == ColliderEntry::Previous::Known) {
    lo = glm::min(lo, entry.previousCenter);
    hi = glm::max(hi, entry.previousCenter);
  } else {
    lo = glm::min(lo, entry.before.position);
    hi = glm::max(hi, entry.before.position);
    offset = std::max(offset, entry.beforeOffsetBound);
  }
  const float reach = entry.reachBound + offset + kBoundSlack;
  entry.boundsMin = lo - reach;
  entry.boundsMax = hi + reach;
  entry.poseKnown = false;
  return true;
}

// A box that stood at the last step and has not moved since: its transform unwritten (so still
// without a parent: taking one counts as a write), its centre and size the same bits (and no NaN
// among what its pose is made from). The full check below would find it standing and change
// nothing, but for whether it is still usable, which is asked where it is met.
bool PhysicsWorld::StillStanding(const ColliderEntry& entry) {
  if (!entry.quickCheck) return false;
  const BoxCollider& box = *entry.box;
  return box.transform().writeCount() == entry.fromWrites && SameBits(box.center, entry.from.center) &&
         SameBits(box.size, entry.from.size);
}

void PhysicsWorld::UpdateColliderPoses(float dt) {
  for (ColliderEntry& entry : colliders_) {
    if (StillStanding(entry)) continue;
    entry.quickCheck = false;
    entry.active = Usable(entry.collider);
    if (!entry.active) {
      entry.hasPrevious = false;
      entry.standing = false;
      entry.poseKnown = true;
      continue;
    }
    const Transform& t = entry.collider->transform();
    const bool root = t.parent() == nullptr;
    if (entry.hasPrevious && root && entry.fromRoot) {
      // Unwritten since compared, its values are `from`'s: equal unless one is not a number.
      bool same;
      if (t.writeCount() == entry.fromWrites) {
        if (!entry.fromComparableKnown) {
          entry.fromComparable = Comparable(entry.from);
          entry.fromComparableKnown = true;
        }
        const BoxCollider& box = *entry.box;
        same = entry.fromComparable &&
               ((SameBits(box.center, entry.from.center) && SameBits(box.size, entry.from.size)) ||
                (box.center == entry.from.center && box.size == entry.from.size));
      } else {
        same = SameValues(t, *entry.box, entry.from);
      }
      if (same) {
        // Standing still since the last step: same pose, same bounds.
        entry.fromWrites = t.writeCount();
        if (!entry.standing) {
          entry.standing = true;
          if (entry.poseKnown) {
            entry.StandAtCenter();
          } else if (!LeavePoseUnknown(entry)) {
            SettlePose(entry, entry.from, dt);
          }
        }
        entry.quickCheck = entry.fromComparableKnown && entry.fromComparable;
        continue;
      }
    }
    // Where the last step left it, for this step's velocity.
    if (!entry.hasPrevious) {
      entry.previous = ColliderEntry::Previous::Afresh;
    } else if (entry.poseKnown) {
      entry.previousCenter = entry.center;
      entry.previous = ColliderEntry::Previous::Known;
    } else {
      entry.before = entry.from;
      entry.beforeOffsetBound = entry.offsetBound;
      entry.previous = ColliderEntry::Previous::Before;
    }
    entry.standing = false;
    entry.hasPrevious = true;
    entry.fromRoot = root;
    entry.from.position = t.localPosition();
    entry.from.rotation = t.localRotation();
    entry.from.scale = t.localScale();
    entry.from.center = entry.box->center;
    entry.from.size = entry.box->size;
    entry.fromWrites = t.writeCount();
    entry.fromComparableKnown = false;
    if (root) {
      if (!LeavePoseUnknown(entry)) SettlePose(entry, entry.from, dt);
    } else {
      PoseInputs world;
      world.position = t.position();
      world.rotation = t.rotation();
      world.scale = t.lossyScale();
      world.center = entry.box->center;
      world.size = entry.box->size;
      SettlePose(entry, world, dt);
    }
  }
}

}  // namespace netcord
