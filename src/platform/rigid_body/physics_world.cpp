#include "platform/rigid_body/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/base/same_math.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/box_sweep.h"
#include "platform/rigid_body/collider.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"

namespace netcord {

namespace {

// A solid within this distance of the ball counts as touching it (units): a resting ball stays
// in contact, and a contact just resolved is not found again.
constexpr float kTouchDistance = 0.0001f;
// A contact ends once the ball is farther than this from the box at the end of a step (units).
constexpr float kContactSkin = 0.001f;
// A ball resting on a surface keeps a rounding error of its cancelled speed and pull along the
// normal; below these it is not moving into the surface (units per second, per second²).
constexpr float kRestSpeed = 1e-4f;
constexpr float kRestAcceleration = 1e-3f;
// A box that jumps farther than this within one step was placed, not swung (units).
constexpr float kTeleportDistance = 10.0f;
// The same for a held ball: code carries it sideways with the paddle, but places it to serve.
constexpr float kPlacedBodyDistance = 2.0f;

template <typename T, size_t N>
bool Contains(const std::array<T, N>& items, int count, T item) {
  for (int i = 0; i < count; ++i) {
    if (items[i] == item) return true;
  }
  return false;
}

template <typename T, size_t N>
void Insert(std::array<T, N>& items, int& count, T item) {
  if (Contains(items, count, item)) return;
  if (count < static_cast<int>(N)) items[count++] = item;
}

template <typename T, size_t N>
void Erase(std::array<T, N>& items, int& count, T item) {
  for (int i = 0; i < count; ++i) {
    if (items[i] == item) {
      for (int j = i + 1; j < count; ++j) items[j - 1] = items[j];
      --count;
      return;
    }
  }
}

// glm::abs of one number, as glm computes it (minus zero stays).
inline float GlmAbs(float x) { return x >= 0.0f ? x : -x; }

// SphereCollider::worldRadius, written out (and inlined) for the body's every step.
[[gnu::always_inline]] inline float WorldRadius(const SphereCollider& sphere) {
  const Transform& t = sphere.transform();
  const glm::vec3 s = t.lossyScale();
  return sphere.radius * std::max(GlmAbs(s.x), std::max(GlmAbs(s.y), GlmAbs(s.z)));
}

// From the body's position to its sphere's centre, without working out the sphere's pose for one
// at its object's origin: the usual ball, for which it comes to nothing either way (as for the
// flight, which writes the same out in place).
glm::vec3 CenterOffset(const SphereCollider& sphere, const glm::vec3& position) {
  return sphere.center != glm::vec3(0.0f) ? sphere.worldCenter() - position : glm::vec3(0.0f);
}

// Inlined wherever it is asked (every box and body, every step), which the compiler does not do
// of itself.
[[gnu::always_inline]] inline bool Usable(const Component* c) {
  return c && c->enabled && !c->gameObject().isDestroyed() && c->gameObject().activeInHierarchy();
}

// Outward normals of the surfaces met during one step. Only the first `count` are ever read,
// so the rest are left unfilled: clearing them cost a good part of a step.
struct Normals {
  std::array<glm::vec3, PhysicsWorld::kMaxContactsPerStep + 1> items;
  int count = 0;
  void Add(const glm::vec3& n) {
    if (count < static_cast<int>(items.size())) items[count++] = n;
  }
};

// `u` with no part pointing into any of the surfaces (normals pointing out of them). A few
// rounds settle a crease between two surfaces; what still points in has nowhere to go.
glm::vec3 WithoutInward(glm::vec3 u, const Normals& surfaces) {
  const int count = surfaces.count;
  const glm::vec3* normals = surfaces.items.data();
  if (count == 0) return u;
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    for (int i = 0; i < count; ++i) {
      const float into = glm::dot(u, normals[i]);
      if (into < 0.0f) {
        u -= into * normals[i];
        changed = true;
      }
    }
    if (!changed) return u;
  }
  for (int i = 0; i < count; ++i) {
    if (glm::dot(u, normals[i]) < -kRestSpeed) return glm::vec3(0.0f);
  }
  return u;
}

inline glm::vec3 Arc(const glm::vec3& p, const glm::vec3& v, const glm::vec3& a, float t) {
  return p + v * t + a * (0.5f * t * t);
}

// The box around an arc over [0, duration], grown by `radius`.
void ArcBounds(const glm::vec3& p, const glm::vec3& v, const glm::vec3& a, float duration, float radius,
               glm::vec3& lo, glm::vec3& hi) {
  const glm::vec3 end = Arc(p, v, a, duration);
  lo = glm::min(p, end);
  hi = glm::max(p, end);
  for (int axis = 0; axis < 3; ++axis) {
    if (a[axis] == 0.0f) continue;
    const float t = -v[axis] / a[axis];
    if (t > 0.0f && t < duration) {
      const float turn = p[axis] + v[axis] * t + 0.5f * a[axis] * t * t;
      lo[axis] = std::min(lo[axis], turn);
      hi[axis] = std::max(hi[axis], turn);
    }
  }
  lo -= glm::vec3(radius);
  hi += glm::vec3(radius);
}

// A box around the same arc, a little larger than ArcBounds's and far cheaper: no part of the
// arc is farther from p along an axis than |v|·d + |a|·d²/2, and the margins cover the rounding
// of both. A box outside it is outside ArcBounds's too, so the exact bounds are only needed for
// the few boxes near the ball. Not-a-number rejects nothing.
void LooseArcBounds(const glm::vec3& p, const glm::vec3& v, const glm::vec3& a, float duration, float radius,
                    glm::vec3& lo, glm::vec3& hi) {
  const float halfSquare = 0.5f * duration * duration;
  const float r = std::abs(radius);
  for (int axis = 0; axis < 3; ++axis) {
    const float reach = (std::abs(v[axis]) * duration + std::abs(a[axis]) * halfSquare + r) * 1.001f +
                        (std::abs(p[axis]) * 4e-6f + 1e-6f);
    lo[axis] = p[axis] - reach;
    hi[axis] = p[axis] + reach;
  }
}

// Written out, as glm's any(lessThan) costs several times as much, and in the order that
// rejects soonest: a ball above the floor or the table, then short of or past a box along the
// table's length (a paddle, the net).
bool Outside(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
  return lo.y > boundsMax.y || hi.z < boundsMin.z || lo.z > boundsMax.z || hi.y < boundsMin.y ||
         hi.x < boundsMin.x || lo.x > boundsMax.x;
}

// The ball's box over what is left of a step, exact only when a box comes near: the loose one
// rejects most boxes at a fraction of the cost.
class ArcBox {
 public:
  ArcBox(const glm::vec3& p, const glm::vec3& v, const glm::vec3& a, float duration, float radius)
      : p_(p), v_(v), a_(a), duration_(duration), radius_(radius) {
    LooseArcBounds(p, v, a, duration, radius, looseMin, looseMax);
  }
  // What the exact bounds of ArcBounds reject, the loose ones first.
  bool Misses(const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
    return Outside(looseMin, looseMax, boundsMin, boundsMax) || MissesExactly(boundsMin, boundsMax);
  }
  bool MissesExactly(const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
    if (!exact_) {
      ArcBounds(p_, v_, a_, duration_, radius_, min_, max_);
      exact_ = true;
    }
    return Outside(min_, max_, boundsMin, boundsMax);
  }

  glm::vec3 looseMin, looseMax;

 private:
  glm::vec3 p_, v_, a_;
  float duration_, radius_;
  glm::vec3 min_{0.0f}, max_{0.0f};
  bool exact_ = false;
};

}  // namespace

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

struct PhysicsWorld::BodyEntry {
  Rigidbody* body = nullptr;
  SphereCollider* sphere = nullptr;
  bool initialised = false;
  std::array<const Collider*, kMaxTracked> touching{};  // solids in contact at the last step's end
  int touchingCount = 0;
  std::array<const Collider*, kMaxTracked> inside{};  // triggers overlapped at the last step's end
  int insideCount = 0;
  // Scratch of the step being taken.
  std::array<const Collider*, kMaxTracked> contacted{};
  int contactedCount = 0;
  std::array<const Collider*, kMaxTracked> entered{};
  int enteredCount = 0;
};

struct PhysicsWorld::Event {
  Collider* other = nullptr;
  bool trigger = false;
  Collision collision;  // as the body sees it
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  colliders_.reserve(32);
  spheres_.reserve(4);
  bodies_.reserve(4);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Rigidbody& body) {
  if (stepping_) {
    pendingBodies_.push_back(&body);
    pending_ = true;
    return;
  }
  for (const BodyEntry& entry : bodies_) {
    if (entry.body == &body) return;
  }
  BodyEntry entry;
  entry.body = &body;
  bodies_.push_back(entry);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  std::erase(pendingBodies_, &body);
  for (BodyEntry& entry : bodies_) {
    if (entry.body == &body) {
      entry.body = nullptr;
      removedDuringStep_ = pending_ = true;
    }
  }
  if (!stepping_) MergePending();
}

void PhysicsWorld::Add(Collider& collider) {
  if (stepping_) {
    pendingColliders_.push_back(&collider);
    pending_ = true;
    return;
  }
  if (collider.shape() == Collider::Shape::Sphere) {
    // Only ever a body's shape: kept apart from the boxes every step goes through.
    auto* sphere = static_cast<SphereCollider*>(&collider);
    if (std::find(spheres_.begin(), spheres_.end(), sphere) == spheres_.end()) spheres_.push_back(sphere);
    return;
  }
  for (const ColliderEntry& entry : colliders_) {
    if (entry.collider == &collider) return;
  }
  ColliderEntry entry;
  entry.collider = &collider;
  entry.box = static_cast<const BoxCollider*>(&collider);
  colliders_.push_back(entry);
}

void PhysicsWorld::Remove(Collider& collider) {
  std::erase(pendingColliders_, &collider);
  std::erase(spheres_, &collider);
  for (ColliderEntry& entry : colliders_) {
    if (entry.collider == &collider) {
      entry.collider = nullptr;
      entry.box = nullptr;
      entry.active = false;
      entry.standing = entry.quickCheck = false;
      removedDuringStep_ = pending_ = true;
    }
  }
  for (BodyEntry& body : bodies_) {
    if (body.sphere == &collider) body.sphere = nullptr;
    Erase(body.touching, body.touchingCount, static_cast<const Collider*>(&collider));
    Erase(body.inside, body.insideCount, static_cast<const Collider*>(&collider));
    Erase(body.contacted, body.contactedCount, static_cast<const Collider*>(&collider));
    Erase(body.entered, body.enteredCount, static_cast<const Collider*>(&collider));
  }
  if (!stepping_) MergePending();
}

void PhysicsWorld::ObjectDestroyed(GameObject& object) {
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<Collider*>(component.get())) Remove(*collider);
    if (auto* body = dynamic_cast<Rigidbody*>(component.get())) Remove(*body);
  }
}

void PhysicsWorld::MergePending() {
  pending_ = false;
  if (removedDuringStep_) {
    std::erase_if(colliders_, [](const ColliderEntry& e) { return e.collider == nullptr; });
    std::erase_if(bodies_, [](const BodyEntry& e) { return e.body == nullptr; });
    removedDuringStep_ = false;
  }
  if (!pendingColliders_.empty() || !pendingBodies_.empty()) {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    colliders.swap(pendingColliders_);
    bodies.swap(pendingBodies_);
    for (Collider* c : colliders) Add(*c);
    for (Rigidbody* b : bodies) Add(*b);
  }
}

const SphereCollider* PhysicsWorld::UsableSphere(BodyEntry& entry) const {
  if (!entry.sphere || !Usable(entry.sphere)) {
    entry.sphere = FindSphere(entry.body->gameObject());
    if (!entry.sphere || !Usable(entry.sphere)) return nullptr;
  }
  return entry.sphere;
}

SphereCollider* PhysicsWorld::FindSphere(const GameObject& object) const {
  for (SphereCollider* sphere : spheres_) {
    if (&sphere->gameObject() == &object) return sphere;
  }
  return nullptr;
}

namespace {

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

void PhysicsWorld::FixedStep(float dt) {
  if (!(dt > 0.0f)) return;
  if (HasPending()) MergePending();
  stepping_ = true;
  ++stepCount_;
  UpdateColliderPoses(dt);
  // Index loop: callbacks may add bodies, which join after the step.
  const size_t count = bodies_.size();
  for (size_t i = 0; i < count; ++i) {
    BodyEntry& entry = bodies_[i];
    if (!Usable(entry.body)) {
      entry.initialised = false;
      entry.touchingCount = entry.insideCount = 0;
      continue;
    }
    const SphereCollider* sphere = UsableSphere(entry);
    entry.contactedCount = entry.enteredCount = 0;
    if (entry.body->isKinematic) {
      StepKinematicBody(entry, sphere, dt);
    } else {
      StepBody(entry, sphere, dt);
    }
    if (entry.body) EndContacts(entry, dt);
  }
  stepping_ = false;
  if (HasPending()) MergePending();
}

// One body's flight through a step: the sphere's centre, its velocity and acceleration, the time
// of the step already flown, and the surfaces met on the way.
struct PhysicsWorld::Flight {
  glm::vec3 p{0.0f};       // the sphere's centre
  glm::vec3 v{0.0f};
  glm::vec3 a{0.0f};
  float t = 0.0f;          // of the step, flown
  const SphereCollider* sphere = nullptr;  // usable at the step's start, or none
  float radius = 0.0f;
  glm::vec3 offset{0.0f};  // from the body's position to the sphere's centre
  // Surfaces the ball rests or slides on during this step: neither its velocity nor its
  // acceleration may point into them. Every contact of the step, for the budget's last resort.
  Normals rest;
  Normals contacts;
  // Solids the ball starts the sub-step touching and leaves: not met again until the next contact.
  std::array<const Collider*, kMaxTracked> separating;
  int separatingCount = 0;

  void Fly(float duration) {
    p = Arc(p, v, a, duration);
    v += a * duration;
  }
};

// The first contact of what is left of a step: the entry of colliders_ met, or -1.
struct PhysicsWorld::FirstContact {
  int index = -1;
  BoxSweep::Result result;
};

void PhysicsWorld::StepBody(BodyEntry& entry, const SphereCollider* sphere, float dt) {
  Rigidbody& body = *entry.body;
  Transform& transform = body.transform();
  Flight flight = BeginFlight(entry, sphere);
  for (int contact = 0; flight.sphere && flight.t < dt; ++contact) {
    if (contact > kMaxContactsPerStep) {
      SlideOut(flight, dt);
      break;
    }
    const FirstContact first = FindFirstContact(entry, flight, dt);
    if (first.index < 0) {
      flight.Fly(dt - flight.t);
      flight.t = dt;
      break;
    }
    Event event;
    const bool report = MeetContact(entry, flight, first, event);
    const glm::vec3 written = flight.p - flight.offset;
    transform.SetPosition(written);
    body.velocity = flight.v;
    if (!report) continue;
    Dispatch(entry, event);
    // Callbacks may have changed anything about the body.
    if (!entry.body || !Usable(entry.body)) return;
    if (body.isKinematic) break;
    TakeBackFromCallbacks(body, flight, written);
  }
  if (!flight.sphere) flight.Fly(dt);
  EndFlight(body, flight, dt);
}

PhysicsWorld::Flight PhysicsWorld::BeginFlight(BodyEntry& entry, const SphereCollider* sphere) {
  Rigidbody& body = *entry.body;
  Transform& transform = body.transform();
  glm::vec3 position = transform.position();
  const glm::quat startRotation = transform.rotation();
  // Moved by code since the last step (placed, or first seen): start afresh from there.
  if (!entry.initialised || position != body.currentPosition_) {
    body.currentPosition_ = position;
    body.currentRotation_ = startRotation;
    entry.initialised = true;
  }
  body.previousPosition_ = position;
  body.previousRotation_ = startRotation;

  Flight flight;
  flight.sphere = sphere;
  flight.radius = sphere ? WorldRadius(*sphere) : 0.0f;
  flight.offset =
      sphere && sphere->center != glm::vec3(0.0f) ? sphere->worldCenter() - position : glm::vec3(0.0f);
  flight.p = position + flight.offset;
  flight.v = body.velocity;
  flight.a = Acceleration(body, flight);
  return flight;
}

glm::vec3 PhysicsWorld::Acceleration(const Rigidbody& body, const Flight& flight) const {
  const glm::vec3 a = body.acceleration + (body.useGravity ? gravity : glm::vec3(0.0f));
  return flight.rest.count == 0 ? a : WithoutInward(a, flight.rest);
}

void PhysicsWorld::SlideOut(Flight& flight, float dt) {
  // Out of contacts for this step (wedged, or grazing edges): rather than hold still, which
  // would repeat every step, slide for the rest of the step along every surface met, with
  // nothing pointing into them. A ball with nowhere to go keeps still because its motion
  // has nothing left, not because the search gave up; a small overlap is pushed out next step.
  flight.v = WithoutInward(flight.v, flight.contacts);
  flight.a = WithoutInward(flight.a, flight.contacts);
  flight.Fly(dt - flight.t);
  flight.t = dt;
}

PhysicsWorld::FirstContact PhysicsWorld::FindFirstContact(const BodyEntry& entry, Flight& flight, float dt) {
  const glm::vec3 p = flight.p, v = flight.v, a = flight.a;
  const float t = flight.t;
  const float radius = flight.radius;
  const float duration = dt - t;
  ArcBox arc(p, v, a, duration, radius);

  FirstContact first;
  first.result.time = duration;
  int nextSeparating = 0;
  std::array<const Collider*, kMaxTracked> nowSeparating;
  // Entries are neither added nor erased during a step.
  ColliderEntry* boxes = colliders_.data();
  const size_t count = colliders_.size();
  // Kept apart from the arc's box, so that they stay in registers through the loop.
  const glm::vec3 looseMin = arc.looseMin, looseMax = arc.looseMax;
  for (size_t k = 0; k < count; ++k) {
    ColliderEntry& box = boxes[k];
    // The bounds first: they are the entry's own, and most boxes are far from the ball.
    if (Outside(looseMin, looseMax, box.boundsMin, box.boundsMax)) continue;
    if (!box.active || !Usable(box.collider)) continue;
    if (arc.MissesExactly(box.boundsMin, box.boundsMax)) continue;
    if (!box.poseKnown) {
      SettlePose(box, box.from, dt);
      if (arc.Misses(box.boundsMin, box.boundsMax)) continue;
    }
    if (&box.collider->gameObject() == &entry.body->gameObject()) continue;
    const bool trigger = box.collider->isTrigger;
    if (trigger && (Contains(entry.inside, entry.insideCount, static_cast<const Collider*>(box.collider)) ||
                    Contains(entry.entered, entry.enteredCount, static_cast<const Collider*>(box.collider)))) {
      continue;
    }
    if (!trigger && Contains(flight.separating, flight.separatingCount, static_cast<const Collider*>(box.collider))) continue;
    // The arc as seen from the box: its own frame, its own motion taken out.
    const glm::mat3 toBox = glm::transpose(box.rotation);
    const glm::vec3 boxCenter = box.previousCenter + box.velocity * t;
    const glm::vec3 q0 = toBox * (p - boxCenter);
    const glm::vec3 qv = toBox * (v - box.velocity);
    const glm::vec3 qa = toBox * a;
    BoxSweep::Result r =
        BoxSweep::Sweep(q0, qv, qa, box.halfExtents, radius, duration, trigger ? 0.0f : kTouchDistance);
    if (r.kind == BoxSweep::Kind::None) continue;
    if (r.kind == BoxSweep::Kind::StartsTouching) {
      if (trigger) {
        if (r.startDistance > 0.0f) continue;
      } else {
        const glm::vec3 n = box.rotation * r.normal;
        const float vn = glm::dot(v - box.velocity, n);
        const float an = glm::dot(a, n);
        // Moving away (or along) and not pulled back within the step: let it go. What is left
        // of an acceleration taken off a surface is rounding, not a pull.
        const bool pulledBack = an < -kRestAcceleration && vn + an * duration < 0.0f;
        if (vn >= -kRestSpeed && !pulledBack) {
          if (nextSeparating < kMaxTracked) nowSeparating[nextSeparating++] = box.collider;
          continue;
        }
      }
      r.time = 0.0f;
    }
    if (first.index < 0 || r.time < first.result.time) {
      first.index = static_cast<int>(k);
      first.result = r;
    }
  }
  for (int s = 0; s < nextSeparating; ++s) Insert(flight.separating, flight.separatingCount, nowSeparating[s]);
  return first;
}

bool PhysicsWorld::MeetContact(BodyEntry& entry, Flight& flight, const FirstContact& first, Event& event) {
  // Fly to the contact.
  const BoxSweep::Result& bestResult = first.result;
  const float tc = bestResult.time;
  flight.Fly(tc);
  flight.t += tc;
  const ColliderEntry& box = colliders_[first.index];
  Collider* other = box.collider;
  const glm::vec3 n = box.rotation * bestResult.normal;
  const glm::vec3 boxVelocity = box.velocity;

  event.other = other;
  event.trigger = other->isTrigger;
  event.collision.other = &other->gameObject();
  event.collision.normal = n;
  event.collision.relativeVelocity = flight.v - boxVelocity;
  event.collision.point = flight.p - n * flight.radius;
  bool report = false;
  if (event.trigger) {
    Insert(entry.entered, entry.enteredCount, static_cast<const Collider*>(other));
    report = true;
  } else {
    if (bestResult.kind == BoxSweep::Kind::StartsTouching && bestResult.startDistance < 0.0f) {
      flight.p += n * (-bestResult.startDistance);  // pushed back out to the surface
    }
    Bounce(flight, n, boxVelocity, PhysicMaterial::CombinedBounciness(flight.sphere->material, other->material));
    const Collider* c = other;
    report = !Contains(entry.touching, entry.touchingCount, c) && !Contains(entry.contacted, entry.contactedCount, c);
    Insert(entry.contacted, entry.contactedCount, c);
    flight.separatingCount = 0;
  }
  flight.a = Acceleration(*entry.body, flight);
  return report;
}

void PhysicsWorld::Bounce(Flight& flight, const glm::vec3& n, const glm::vec3& boxVelocity, float e) const {
  // Reverse the speed along the normal times the bounciness; keep the speed along the
  // surface. Too slow to bounce: it comes to rest against the box and slides along it.
  // Only a speed into the box is taken away: one already leaving it (off a rounded edge,
  // whose normal leans outwards) keeps going.
  const glm::vec3 relative = flight.v - boxVelocity;
  const float vn = glm::dot(relative, n);
  if (vn < 0.0f && -vn >= bounceThreshold && e > 0.0f) {
    flight.v = relative - (1.0f + e) * vn * n + boxVelocity;
    flight.rest.count = 0;
  } else {
    flight.rest.Add(n);
    flight.v = WithoutInward(relative, flight.rest) + boxVelocity;
  }
  flight.contacts.Add(n);
}

void PhysicsWorld::TakeBackFromCallbacks(const Rigidbody& body, Flight& flight, const glm::vec3& written) const {
  const glm::vec3 now = body.transform().position();
  if (now != written) {
    flight.p = now + flight.offset;
    flight.rest.count = flight.contacts.count = 0;
    flight.separatingCount = 0;
  }
  flight.v = body.velocity;
  flight.a = Acceleration(body, flight);
}

void PhysicsWorld::EndFlight(Rigidbody& body, const Flight& flight, float dt) {
  Transform& transform = body.transform();
  // A callback that made the body kinematic holds it where it is.
  if (!body.isKinematic) {
    transform.SetPosition(flight.p - flight.offset);
    body.velocity = flight.v;
  }
  TurnBody(body, dt);
  body.currentPosition_ = transform.position();
  body.currentRotation_ = transform.rotation();
}

void PhysicsWorld::TurnBody(Rigidbody& body, float dt) const {
  // The visible turn.
  float spinRate = glm::length(body.angularVelocity);
  if (spinRate > body.maxAngularVelocity && spinRate > 0.0f) {
    body.angularVelocity *= body.maxAngularVelocity / spinRate;
    spinRate = body.maxAngularVelocity;
  }
  if (turnBodies && spinRate > 1e-6f) {
    Transform& transform = body.transform();
    const glm::quat turn = SameMath::AngleAxis(spinRate * dt, body.angularVelocity / spinRate);
    transform.SetRotation(turn * transform.rotation());
  }
}

void PhysicsWorld::StepKinematicBody(BodyEntry& entry, const SphereCollider* sphere, float dt) {
  Rigidbody& body = *entry.body;
  Transform& transform = body.transform();
  const glm::vec3 end = transform.position();
  if (!entry.initialised) {
    body.currentPosition_ = end;
    body.currentRotation_ = transform.rotation();
    entry.initialised = true;
  }
  glm::vec3 start = body.currentPosition_;
  if (glm::length(end - start) > kPlacedBodyDistance) start = end;
  body.previousPosition_ = body.currentPosition_;
  body.previousRotation_ = body.currentRotation_;
  body.currentPosition_ = end;
  body.currentRotation_ = transform.rotation();

  if (!sphere) return;
  const float radius = WorldRadius(*sphere);
  const glm::vec3 p0 = start + CenterOffset(*sphere, end);
  const glm::vec3 v = (end - start) / dt;
  const glm::vec3 a(0.0f);
  ArcBox arc(p0, v, a, dt, radius);

  // Every trigger the held ball enters during the step, in the order it meets them.
  for (int round = 0; round < kMaxContactsPerStep; ++round) {
    int best = -1;
    float bestTime = dt;
    for (size_t k = 0; k < colliders_.size(); ++k) {
      ColliderEntry& box = colliders_[k];
      if (!box.active) continue;
      if (arc.Misses(box.boundsMin, box.boundsMax)) continue;
      if (!Usable(box.collider)) continue;
      if (!box.poseKnown) {
        SettlePose(box, box.from, dt);
        if (arc.Misses(box.boundsMin, box.boundsMax)) continue;
      }
      if (!box.collider->isTrigger) continue;
      if (&box.collider->gameObject() == &body.gameObject()) continue;
      const Collider* c = box.collider;
      if (Contains(entry.inside, entry.insideCount, c) || Contains(entry.entered, entry.enteredCount, c)) continue;
      const glm::mat3 toBox = glm::transpose(box.rotation);
      const glm::vec3 q0 = toBox * (p0 - box.previousCenter);
      const glm::vec3 qv = toBox * (v - box.velocity);
      BoxSweep::Result r = BoxSweep::Sweep(q0, qv, glm::vec3(0.0f), box.halfExtents, radius, dt, 0.0f);
      if (r.kind == BoxSweep::Kind::None) continue;
      if (r.kind == BoxSweep::Kind::StartsTouching) {
        if (r.startDistance > 0.0f) continue;
        r.time = 0.0f;
      }
      if (best < 0 || r.time < bestTime) {
        best = static_cast<int>(k);
        bestTime = r.time;
      }
    }
    if (best < 0) return;
    Collider* other = colliders_[best].collider;
    Insert(entry.entered, entry.enteredCount, static_cast<const Collider*>(other));
    Event event;
    event.other = other;
    event.trigger = true;
    event.collision.other = &other->gameObject();
    Dispatch(entry, event);
    if (!entry.body || !Usable(entry.body)) return;
  }
}

void PhysicsWorld::EndContacts(BodyEntry& entry, float dt) {
  if (entry.touchingCount + entry.insideCount + entry.contactedCount + entry.enteredCount == 0) return;
  const SphereCollider* sphere = entry.sphere && Usable(entry.sphere) ? entry.sphere : nullptr;
  if (!sphere) {
    entry.touchingCount = entry.insideCount = entry.contactedCount = entry.enteredCount = 0;
    return;
  }
  const glm::vec3 c = sphere->worldCenter();
  const float radius = sphere->worldRadius();
  auto distance = [&](const Collider* collider) {
    for (ColliderEntry& box : colliders_) {
      if (box.collider != collider) continue;
      if (!box.active || !Usable(box.collider)) return 1e30f;
      if (!box.poseKnown) SettlePose(box, box.from, dt);
      const glm::vec3 q = glm::transpose(box.rotation) * (c - box.center);
      return BoxSweep::SignedDistance(q, box.halfExtents) - radius;
    }
    return 1e30f;
  };
  // Solids: still within the skin of the box. Only the first `count` entries of these lists
  // are ever read.
  std::array<const Collider*, kMaxTracked> kept;
  int keptCount = 0;
  for (int i = 0; i < entry.touchingCount; ++i) {
    if (distance(entry.touching[i]) <= kContactSkin) Insert(kept, keptCount, entry.touching[i]);
  }
  for (int i = 0; i < entry.contactedCount; ++i) {
    if (distance(entry.contacted[i]) <= kContactSkin) Insert(kept, keptCount, entry.contacted[i]);
  }
  std::copy_n(kept.begin(), keptCount, entry.touching.begin());
  entry.touchingCount = keptCount;
  // Triggers: still overlapping.
  keptCount = 0;
  for (int i = 0; i < entry.insideCount; ++i) {
    if (distance(entry.inside[i]) <= 0.0f) Insert(kept, keptCount, entry.inside[i]);
  }
  for (int i = 0; i < entry.enteredCount; ++i) {
    if (distance(entry.entered[i]) <= 0.0f) Insert(kept, keptCount, entry.entered[i]);
  }
  std::copy_n(kept.begin(), keptCount, entry.inside.begin());
  entry.insideCount = keptCount;
  entry.contactedCount = entry.enteredCount = 0;
}

void PhysicsWorld::Dispatch(BodyEntry& entry, const Event& event) {
  GameObject& self = entry.body->gameObject();
  GameObject& other = event.other->gameObject();
  Collision mirrored = event.collision;
  mirrored.other = &self;
  mirrored.relativeVelocity = -event.collision.relativeVelocity;
  mirrored.normal = -event.collision.normal;
  // Index loops: a callback may add components; those hear from the next contact on.
  auto tell = [&](GameObject& object, GameObject& otherObject, const Collision& collision) {
    const size_t count = object.components().size();
    for (size_t i = 0; i < count && !object.isDestroyed(); ++i) {
      Component& component = *object.components()[i];
      if (event.trigger) {
        component.OnTriggerEnter(otherObject);
      } else {
        component.OnCollisionEnter(collision);
      }
    }
  };
  tell(self, other, event.collision);
  // The body's callbacks may have destroyed the other object or removed its collider.
  if (!other.isDestroyed()) tell(other, self, mirrored);
}

}  // namespace netcord
