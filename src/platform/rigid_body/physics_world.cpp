#include "platform/rigid_body/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/same_math.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/box_sweep.h"
#include "platform/rigid_body/collider.h"
#include "platform/rigid_body/collider_entry.h"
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
// A held ball that jumps farther than this within one step was placed, not carried: code carries
// it sideways with the paddle, but places it to serve (units).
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
